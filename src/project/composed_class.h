// ComposedClass: all modules of one class name, in composition (equation)
// order, as registered by the features; the project's `classes` map holds
// them by name. Each class also carries its dependency record (where its
// outputs go, which other classes its headers and sources include, kept in
// "<basePath>.dep" between runs) and the marks of what this run decided
// and did for it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

struct Module;

// One module file of a class as the record knows it: the feature and the
// path it came from, its size and times, and a hash of its bytes. The size
// and time only say when the hash must be looked at again; a time that was
// not old enough when it was read (the file may still change within the
// same clock tick, or lay in the future) is not trusted to say even that.
struct SourceStamp {
  String feature;
  String path;
  int64_t size = 0;
  FileTime time;
  // The status change time: a file's time can be set back, this one not,
  // so an edit followed by giving the file its old time still shows.
  FileTime changeTime;
  bool trusted = false;  // size and time may stand for the hash
  uint64_t hash = 0;
  bool hashKnown = false;  // hash holds the file's (a record read holds it)
};

// Where a class's outputs go and which other classes its outputs include.
struct DependencyRecord {
  String outputFolder;  // absolute output folder of the first module's feature, with "/"
  String basePath;      // outputFolder + the class name
  HashMap<bool> declNames;  // names in the headers' include sets (a set)
  HashMap<bool> implNames;  // names in the sources' include sets (a set)
  // The newest time of the class's module files as an older record kept
  // it ("sources:" line of the ".dep" file); read and written back, no
  // longer deciding anything: the module files' record below does.
  FileTime sourcesTime;
  // The module files the outputs were made from, in composition order
  // (read from the output folder's ".vexa.sources"), and whether that file
  // held a record of the class at all: without one the class is made
  // again.
  std::vector<SourceStamp> sources;
  bool sourcesRecorded = false;
  // What shaped the outputs besides the sources (options, templates, the
  // version of vexa), as a hash; recorded with the sources.
  uint64_t shape = 0;
  // The module files as this run found them, filled by the parse decision
  // (hashes where it had to look) and completed before the record is
  // written. restamp: the class was not made again, but a file's size or
  // time changed without its bytes, so the record is rewritten with them.
  std::vector<SourceStamp> found;
  bool restamp = false;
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
  bool notIntroduced = false;  // its first module is a refinement: it has no outputs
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
