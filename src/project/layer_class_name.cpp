// The name of the layer class of a class split over binding units.
#include "project/layer_class_name.h"

#include <cstring>

#include "project/sanitized_name.h"

namespace vexa {

namespace {

const char kUnitSeparator[] = "__";

}  // namespace

String layerClassName(const String& className, const String& bindingUnitName) {
  String name(className);
  name += kUnitSeparator;
  name += sanitizedName(bindingUnitName);
  return name;
}

String classOfLayerClassName(const String& name) {
  const char* separator = strstr(name.Text(), kUnitSeparator);
  if (!separator || separator == name.Text()) return String();
  return String(name.Text(), static_cast<uint32_t>(separator - name.Text()));
}

}  // namespace vexa
