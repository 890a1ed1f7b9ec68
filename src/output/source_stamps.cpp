// Module file stamps: reading them, comparing them with a class's record,
// and making the record to write.
#include "output/source_stamps.h"

#include <sys/stat.h>

#include <vector>

#include "core/thread_pool.h"
#include "frontend/module_sources.h"
#include "frontend/source_file_record.h"
#include "output/content_hash.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folder_status.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

// A time this close to the moment the files were read (or later) may be
// shared by a change made right after the reading: such a time says
// nothing about the bytes. File times come from a clock that lags by a
// tick at most; a time of whole seconds may be of a file system that keeps
// only those (or two of them), so it gets two seconds.
constexpr int64_t kTrustMarginNanoseconds = 100 * 1000 * 1000;
constexpr int64_t kCoarseTrustMarginSeconds = 2;

const SourceFileRecord* moduleFile(const Module& module, int which) {
  if (!module.sources) return nullptr;
  return which == 0 ? module.sources->header() : module.sources->source();
}

void readStatus(FolderStatus& folders, const Module& module, Module::FileStatus* out) {
  for (int which = 0; which < 2; ++which) {
    const SourceFileRecord* file = moduleFile(module, which);
    Module::FileStatus& status = out[which];
    status = Module::FileStatus();
    if (!file) continue;
    struct stat st;
    if (folders.status(file->path().Text(), &st) && S_ISREG(st.st_mode)) {
      status.state = Module::FileStatus::State::kRead;
      status.size = static_cast<int64_t>(st.st_size);
      status.time = FileTime::fromTimespec(st.st_mtim);
      status.changeTime = FileTime::fromTimespec(st.st_ctim);
    } else {
      status.state = Module::FileStatus::State::kUnreadable;
    }
  }
}

// The status of a module's files as this run read them; a module that
// joined after the reading (a mixin application) is read now.
const Module::FileStatus* fileStatus(Module& module) {
  if (!module.filesRead) {
    FolderStatus folders;
    readStatus(folders, module, module.files);
    module.filesRead = true;
  }
  return module.files;
}

bool trusted(const Project& project, const FileTime& time) { return timeTrustedAt(time, project.moduleTimesReadAt); }

}  // namespace

bool timeTrustedAt(const FileTime& time, const FileTime& readAt) {
  if (time.isZero() || readAt.isZero()) return false;
  if (time.seconds > readAt.seconds) return false;  // in the future
  int64_t seconds = readAt.seconds - time.seconds;
  if (time.nanoseconds == 0) return seconds > kCoarseTrustMarginSeconds;
  if (seconds > 1) return true;
  int64_t nanoseconds = seconds * 1000000000 + (readAt.nanoseconds - time.nanoseconds);
  return nanoseconds > kTrustMarginNanoseconds;
}

namespace {

// The class's module files in composition order, each with its status;
// false when one of them cannot be read.
bool foundFiles(Project& project, ComposedClass& composedClass, std::vector<SourceStamp>& found) {
  found.clear();
  bool readable = true;
  for (Module* module : composedClass.modules) {
    const Module::FileStatus* status = fileStatus(*module);
    for (int which = 0; which < 2; ++which) {
      const SourceFileRecord* file = moduleFile(*module, which);
      if (!file) continue;
      SourceStamp stamp;
      stamp.feature = module->feature ? module->feature->name : String();
      stamp.path = file->path();
      if (status[which].state == Module::FileStatus::State::kRead) {
        stamp.size = status[which].size;
        stamp.time = status[which].time;
        stamp.changeTime = status[which].changeTime;
        stamp.trusted = trusted(project, stamp.time) && trusted(project, stamp.changeTime);
      } else {
        readable = false;
      }
      found.push_back(stamp);
    }
  }
  return readable;
}

bool sameFile(const SourceStamp& a, const SourceStamp& b) { return a.feature == b.feature && a.path == b.path; }

bool sameStatus(const SourceStamp& a, const SourceStamp& b) {
  return a.size == b.size && a.time == b.time && a.changeTime == b.changeTime;
}

// The hash of the found file: the recorded one when the record's size and
// time are trusted and still the file's, else the file's bytes hashed.
void takeHash(SourceStamp& found, const SourceStamp* recorded) {
  if (found.hashKnown) return;
  if (recorded && recorded->hashKnown && recorded->trusted && sameFile(found, *recorded) &&
      sameStatus(found, *recorded)) {
    found.hash = recorded->hash;
    found.hashKnown = true;
    return;
  }
  uint64_t hash = 0;
  if (hashFile(found.path.Text(), hash)) {
    found.hash = hash;
    found.hashKnown = true;
  }
}

bool isWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isWordChar(char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }

// Whether the text holds one of the names as a word of its own.
bool namesOne(const String& text, const HashMap<bool>& names) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    if (!isWordStart(*p)) {
      ++p;
      continue;
    }
    const char* start = p;
    while (p < end && isWordChar(*p)) ++p;
    if (names.Find(start, static_cast<uint32_t>(p - start))) return true;
  }
  return false;
}

}  // namespace

bool usesChangedClassName(const Project& project, const ComposedClass& composedClass) {
  if (project.classNamesChanged.Count() == 0) return false;
  for (const Module* module : composedClass.modules)
    for (int which = 0; which < 2; ++which) {
      const SourceFileRecord* file = moduleFile(*module, which);
      String text;
      // A file that cannot be read is no proof of anything: made again.
      if (file && (!readWholeFile(file->path().Text(), text) || namesOne(text, project.classNamesChanged)))
        return true;
    }
  return false;
}

void readModuleFileStatus(Project& project) {
  project.moduleTimesRead = true;
  project.moduleTimesReadAt = FileTime::now();
  int32_t featureCount = project.Count();
  std::vector<std::vector<Module::FileStatus>> reads(static_cast<size_t>(featureCount));
  auto readFeature = [&](int32_t i, int32_t) {
    const Feature* feature = project[i];
    std::vector<Module::FileStatus>& out = reads[static_cast<size_t>(i)];
    out.resize(2 * static_cast<size_t>(feature->modules.Count()));
    FolderStatus folders;
    for (int32_t j = 0; j < feature->modules.Count(); ++j)
      readStatus(folders, *feature->modules[j], &out[2 * static_cast<size_t>(j)]);
  };
  // A few files are read faster than threads are woken (or started).
  constexpr int32_t kFewModules = 256;
  int32_t moduleCount = 0;
  for (const Feature* feature : project) moduleCount += feature->modules.Count();
  ThreadPool::shared().parallelForIf(moduleCount >= kFewModules, featureCount, 1, readFeature);
  // Taken over in project order, so that a module listed by two features
  // ends as a walk on one thread would leave it.
  for (int32_t i = 0; i < featureCount; ++i) {
    Feature* feature = project[i];
    const std::vector<Module::FileStatus>& in = reads[static_cast<size_t>(i)];
    for (int32_t j = 0; j < feature->modules.Count(); ++j) {
      Module* module = feature->modules[j];
      module->files[0] = in[2 * static_cast<size_t>(j)];
      module->files[1] = in[2 * static_cast<size_t>(j) + 1];
      module->filesRead = true;
    }
  }
}

// The usual case, without making the found files: every module file is
// the recorded one with its trusted size and times.
bool matchesRecord(Project& project, ComposedClass& composedClass) {
  const DependencyRecord& record = composedClass.record;
  if (!record.sourcesRecorded || record.shape != project.outputShape) return false;
  size_t i = 0;
  for (Module* module : composedClass.modules) {
    const Module::FileStatus* status = fileStatus(*module);
    for (int which = 0; which < 2; ++which) {
      const SourceFileRecord* file = moduleFile(*module, which);
      if (!file) continue;
      if (i >= record.sources.size()) return false;
      const SourceStamp& recorded = record.sources[i++];
      const Module::FileStatus& now = status[which];
      if (now.state != Module::FileStatus::State::kRead || !recorded.trusted || !recorded.hashKnown ||
          now.size != recorded.size || now.time != recorded.time || now.changeTime != recorded.changeTime ||
          !trusted(project, now.time) || !trusted(project, now.changeTime) || recorded.path != file->path() ||
          !module->feature || recorded.feature != module->feature->name)
        return false;
    }
  }
  return i == record.sources.size();
}

bool sourcesChanged(Project& project, ComposedClass& composedClass) {
  if (!project.moduleTimesRead) readModuleFileStatus(project);
  DependencyRecord& record = composedClass.record;
  record.restamp = false;
  if (matchesRecord(project, composedClass)) {
    // The found files are the recorded ones; recordFoundSources takes
    // their hashes from the record should the class be made again.
    record.found.clear();
    return false;
  }
  bool readable = foundFiles(project, composedClass, record.found);
  bool changed = !readable || !record.sourcesRecorded || record.shape != project.outputShape ||
                 record.found.size() != record.sources.size();
  bool restamp = false;
  for (size_t i = 0; i < record.found.size() && !changed; ++i) {
    SourceStamp& found = record.found[i];
    const SourceStamp& recorded = record.sources[i];
    if (!sameFile(found, recorded)) {
      changed = true;
      break;
    }
    takeHash(found, &recorded);
    if (!found.hashKnown || !recorded.hashKnown || found.hash != recorded.hash) changed = true;
    if (!sameStatus(found, recorded)) restamp = true;
  }
  if (!changed) {
    record.restamp = restamp;
    return false;
  }
  // The class is made again from these files: their bytes are hashed now,
  // before they are parsed, so that a change made while the run goes on
  // gives a hash that differs from the recorded one.
  for (size_t i = 0; i < record.found.size(); ++i)
    takeHash(record.found[i], i < record.sources.size() ? &record.sources[i] : nullptr);
  return true;
}

void recordFoundSources(Project& project, ComposedClass& composedClass) {
  DependencyRecord& record = composedClass.record;
  std::vector<SourceStamp> decided = std::move(record.found);
  // Again from the modules: a mixin application may have joined one.
  foundFiles(project, composedClass, record.found);
  for (size_t i = 0; i < record.found.size(); ++i) {
    SourceStamp& found = record.found[i];
    // What the parse decision hashed, when it is the same file unchanged.
    if (i < decided.size() && decided[i].hashKnown && sameFile(found, decided[i]) &&
        sameStatus(found, decided[i])) {
      found.hash = decided[i].hash;
      found.hashKnown = true;
      continue;
    }
    takeHash(found, i < record.sources.size() ? &record.sources[i] : nullptr);
  }
  record.sources = record.found;
  record.sourcesRecorded = true;
  record.shape = project.outputShape;
  record.restamp = false;
  project.sourceRecordsChanged = true;
}

}  // namespace vexa
