// DynamicLinkFeature: loads the binding unit of a dynamiclink feature from
// its shared library while the program runs. The library of the unit U is
// libU.so (found as dlopen finds libraries: LD_LIBRARY_PATH, the run path,
// the system folders); it exports U_CreateLayer, which makes the unit's
// product-line object. A unit that cannot be loaded gives null and a line
// on standard error.
#ifndef VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H
#define VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "Feature.h"

class DynamicLinkFeature {
public:
  static Feature* Load(const char* unit) {
    std::string library = std::string("lib") + unit + ".so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
      std::fprintf(stderr, "cannot load binding unit %s: %s\n", unit, dlerror());
      return nullptr;
    }
    std::string entry = std::string(unit) + "_CreateLayer";
    void* symbol = dlsym(handle, entry.c_str());
    if (!symbol) {
      std::fprintf(stderr, "binding unit %s: no %s in %s\n", unit, entry.c_str(), library.c_str());
      return nullptr;
    }
    // The library stays loaded: the unit's code runs as long as the
    // program holds objects with its layers.
    return reinterpret_cast<Feature* (*)()>(symbol)();
  }
};

#endif  // VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H
