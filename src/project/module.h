// Module: one ModuleSources (the header and source of one class) within one
// feature, linked to its ComposedClass and to the module of the same class
// registered just before it. Exactly one Module exists per ModuleSources.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class ClassNode;
class Feature;
class ModuleSources;
struct ComposedClass;

struct Module {
  Module(ModuleSources* sources, Feature* feature);

  ModuleSources* sources;
  Feature* feature;
  String className;                       // the module name of its sources
  ComposedClass* composedClass = nullptr;  // set by addModule
  Module* previous = nullptr;              // same class, registered just before
  Feature* addedTo = nullptr;              // the feature whose addUnit took it last

  // Front end (set by parseModule, see module_parser.h).
  bool parsed = false;
  ClassNode* mainClass = nullptr;  // the module's class in its header model
  int32_t classCount = 0;
  String mainClassName;            // the main class's name, "NULL" without one (set by parseModule)
  bool mixinApplied = false;       // this module applies another as a mixin
  String mixinOrigin;              // the applied module's name
  bool appliedAsMixin = false;     // applied as a mixin somewhere
  int32_t linesOfCode = 0;
  // The size and modification time of the module's header-like (0) and
  // source-like (1) file, read for all modules at once when the first parse
  // decision needs them (output/change_detection); unread until then.
  struct FileStatus {
    enum class State : int8_t { kNone, kRead, kUnreadable };  // kNone: no such file of the module
    State state = State::kNone;
    int64_t size = 0;
    FileTime time;
    FileTime changeTime;  // of the file's status: set by the system on every write, never given back
  };
  FileStatus files[2];
  bool filesRead = false;

  // The Module of sources, or null. Process-wide.
  static Module* find(const ModuleSources* sources);
  // The Module of sources; made for feature and remembered when new.
  static Module* obtain(ModuleSources* sources, Feature* feature);
  // Forgets and deletes the Module of sources (when its owner goes).
  static void release(Module* module);
};

}  // namespace vexa
