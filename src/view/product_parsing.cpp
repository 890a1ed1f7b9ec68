// Product parsing: every module parsed, every class's functions linked.
#include "view/product_parsing.h"

#include "codegen/function_matching.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/module_parser.h"
#include "project/project.h"

namespace vexa {

bool parseProductModules(Project& project) {
  for (auto& entry : project.classes) {
    ComposedClass& composed = *entry.value;
    // By index: a mixin application joins the modules while they are parsed.
    for (int32_t i = 0; i < composed.modules.Count(); ++i) {
      Module& module = *composed.modules[i];
      if (!module.parsed && !parseModule(module)) return false;
    }
  }
  for (auto& entry : project.classes) linkFunctions(*entry.value);
  return true;
}

}  // namespace vexa
