// ComposedClass: all modules of one class name, in composition (equation)
// order, as registered by the features; the project's `classes` map holds
// them by name. Each class also carries its dependency record (where its
// outputs go, which other classes its headers and sources include, kept in
// "<basePath>.dep" between runs) and the marks of what this run decided
// and did for it.
#pragma once

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

struct Module;

// Where a class's outputs go and which other classes its outputs include.
struct DependencyRecord {
  String outputFolder;  // absolute output folder of the first module's feature, with "/"
  String basePath;      // outputFolder + the class name
  HashMap<bool> declNames;  // names in the headers' include sets (a set)
  HashMap<bool> implNames;  // names in the sources' include sets (a set)
  // The newest time of the class's module files when it was last composed
  // and its header came out unchanged, keeping an older time than those
  // files (they were touched, not changed): up to that time the sources
  // are the ones the output was made from. Zero: none recorded.
  FileTime sourcesTime;
  // The output time read last by change detection, kept for the parse
  // decision that follows the rebuild decision (each read once per run).
  FileTime outputTimeRead;
  bool outputTimeKept = false;
  // Every composed class reachable through declNames, transitively; keys
  // are ComposedClass pointers. Worked out once per run.
  AddressMap<bool> closure;
  bool closureDone = false;
  bool closureBusy = false;
};

// What this run decided and did for a class.
struct RunMarks {
  bool marked = false;      // must be composed in this run
  bool composed = false;    // was composed in this run
  bool notWritten = false;  // neither written nor given a ".dep" file
  bool failed = false;      // an error was reported while composing or writing it
};

struct ComposedClass {
  explicit ComposedClass(const String& name) : name(name) {}
  ComposedClass(const ComposedClass&) = delete;
  ComposedClass& operator=(const ComposedClass&) = delete;

  String name;
  Array<Module*> modules;  // in the order added: the features' order
  DependencyRecord record;
  RunMarks marks;
};

// Appends module to composedClass, sets its composedClass and links it to
// the module added before it.
void addModule(ComposedClass* composedClass, Module* module);

}  // namespace vexa
