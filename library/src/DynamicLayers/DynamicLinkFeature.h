// DynamicLinkFeature: loads the binding unit of a dynamiclink feature from
// its shared library while the program runs.
//
// The library of the unit U (U its identifier: the unit's name with "." as
// "_") is libU.so; it exports the C function U_CreateLayer, which makes the
// unit's product-line object. Load looks for libU.so in these folders, in
// this order, and loads the first one that exists:
//   1. the folder of the program itself (/proc/self/exe);
//   2. the folder the program gave with SetSearchFolder, if any;
//   3. each folder of the environment variable VEXA_UNIT_PATH (folders
//      separated by ":"; only absolute folders are used).
// The library is opened by its full path, so dlopen never looks anywhere
// else (not in LD_LIBRARY_PATH, the run path or the system folders), and
// a unit identifier that is not a plain C identifier is refused, so a
// name never reaches outside these folders.
//
// Every failure — an identifier that is refused, no libU.so in any of the
// folders, a file that dlopen cannot load (not a shared library, or one
// whose symbols do not resolve), no entry U_CreateLayer, or an entry that
// makes no object — prints one line on standard error naming the file and
// dlerror's text and gives null; the caller decides what follows (the
// programs of the examples exit with 1).
//
// A library that loaded stays loaded: the unit's code runs as long as the
// program holds objects with its layers. Link the program with -rdynamic,
// so that the library shares the program's run-time classes (the
// registry of Feature::AddAdapter, the final object being made).
#ifndef VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H
#define VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Feature.h"

class DynamicLinkFeature {
public:
  // The folder looked into after the program's own; null or "" for none.
  static void SetSearchFolder(const char* folder) { GivenFolder() = folder ? folder : ""; }

  // The folders Load looks into, in order.
  static std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    std::string program = ProgramFolder();
    if (!program.empty()) folders.push_back(program);
    if (!GivenFolder().empty()) folders.push_back(GivenFolder());
    if (const char* path = std::getenv("VEXA_UNIT_PATH")) {
      std::string list = path;
      std::size_t start = 0;
      while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
        else if (!folder.empty())
          std::fprintf(stderr, "DynamicLinkFeature: VEXA_UNIT_PATH: '%s' is not an absolute folder; not used\n",
                       folder.c_str());
        start = end + 1;
      }
    }
    return folders;
  }

  // The object of the binding unit `unit` from libunit.so; null (and a
  // line on standard error) when it cannot be loaded.
  static Feature* Load(const char* unit) {
    if (!IsIdentifier(unit)) {
      std::fprintf(stderr, "DynamicLinkFeature: '%s' is not the identifier of a binding unit; nothing loaded\n",
                   unit ? unit : "(null)");
      return nullptr;
    }
    std::string file = std::string("lib") + unit + ".so";
    std::vector<std::string> folders = SearchFolders();
    std::string path;
    for (const std::string& folder : folders) {
      std::string candidate = folder + "/" + file;
      if (access(candidate.c_str(), F_OK) == 0) {
        path = candidate;
        break;
      }
    }
    if (path.empty()) {
      std::string searched;
      for (const std::string& folder : folders) searched += (searched.empty() ? "" : ", ") + folder;
      // dlopen's own words for the first candidate (none when no folder
      // is known at all).
      std::string first = folders.empty() ? "./" + file : folders[0] + "/" + file;
      dlerror();
      void* none = dlopen(first.c_str(), RTLD_NOW | RTLD_LOCAL);
      const char* error = dlerror();
      if (none) dlclose(none);
      std::fprintf(stderr, "DynamicLinkFeature: cannot load binding unit %s: %s is in none of the folders %s (%s)\n",
                   unit, file.c_str(), searched.empty() ? "(none)" : searched.c_str(),
                   error ? error : "no such file");
      return nullptr;
    }
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = dlerror();
      std::fprintf(stderr, "DynamicLinkFeature: cannot load %s: %s\n", path.c_str(), error ? error : "unknown error");
      return nullptr;
    }
    std::string entry = std::string(unit) + "_CreateLayer";
    dlerror();
    void* symbol = dlsym(handle, entry.c_str());
    const char* error = dlerror();
    if (error || !symbol) {
      std::fprintf(stderr, "DynamicLinkFeature: %s has no entry %s: %s\n", path.c_str(), entry.c_str(),
                   error ? error : "the entry is null");
      dlclose(handle);
      return nullptr;
    }
    Feature* object = reinterpret_cast<Feature* (*)()>(symbol)();
    if (!object) std::fprintf(stderr, "DynamicLinkFeature: %s in %s made no object\n", entry.c_str(), path.c_str());
    return object;
  }

private:
  // A plain C identifier: a letter or "_", then letters, digits and "_".
  static bool IsIdentifier(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    for (const char* c = name; *c; ++c) {
      bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_';
      bool digit = *c >= '0' && *c <= '9';
      if (!letter && !(digit && c != name)) return false;
    }
    return true;
  }

  static std::string& GivenFolder() {
    static std::string folder;
    return folder;
  }

  // The folder of the running program; empty when the system does not
  // tell it.
  static std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
  }
};

#endif  // VEXA_DYNAMIC_LAYERS_DYNAMIC_LINK_FEATURE_H
