// OutputJournal: the manifest and the journal of an output directory.
#include "driver/output_journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "output/module_set.h"
#include "output/source_records.h"

#include "diagnostics/log_writer.h"
#include "platform/file_changes.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "project/project.h"

namespace vexa {

namespace {

String inFolder(const String& folder, const char* name) { return joined(folder, "/", String(name)); }

// The rest of path after folder and "/"; empty when path is not beneath it.
String beneath(const String& path, const String& folder) {
  if (folder.IsEmpty() || path.Length() <= folder.Length() + 1 || !path.StartsWith(folder.Text()) ||
      path.Text()[folder.Length()] != '/')
    return String();
  return path.Mid(folder.Length() + 1);
}

bool reportFailure(const char* what, const String& path) {
  LogWriter::reportError(failureText(what, errno ? errno : EIO).Text(), path.Text());
  return false;
}

}  // namespace

OutputJournal::~OutputJournal() { unwatchFileChanges(this); }

void OutputJournal::open(const String& folder) {
  folder_ = withSlashes(folder.Text());
  trimTrailing(folder_, "/");
  if (folder_.IsEmpty()) return;
  physical_.Clear();
  struct stat status;
  unfinishedFound_ = lstat(inFolder(folder_, kJournalName).Text(), &status) == 0;
  unfinishedStart_ = unfinishedFound_ ? FileTime::fromTimespec(status.st_mtim) : FileTime();
  resume();
}

void OutputJournal::pause() { unwatchFileChanges(this); }

void OutputJournal::resume() {
  if (isOpen()) watchFileChanges(&OutputJournal::onChange, this);
}

bool OutputJournal::unfinishedRunFound() const { return unfinishedFound_; }

const Array<String>& OutputJournal::recordedFiles() {
  load();
  return order_;
}

void OutputJournal::recordedFilesRemoved() {
  load();
  manifestDue_ = true;
}

bool OutputJournal::finish(bool ok) {
  if (!isOpen()) return true;
  unwatchFileChanges(this);
  bool done = finishRun(ok);
  // A later run of the same folder reads both files afresh.
  loaded_ = started_ = manifestDue_ = noting_ = false;
  known_.Clear();
  order_.Clear();
  written_.Clear();
  foreign_.Clear();
  struct stat status;
  unfinishedFound_ = lstat(inFolder(folder_, kJournalName).Text(), &status) == 0;
  unfinishedStart_ = unfinishedFound_ ? FileTime::fromTimespec(status.st_mtim) : FileTime();
  startTime_ = FileTime();
  return done;
}

bool OutputJournal::finishRun(bool ok) {
  if (!ok || (!started_ && !unfinishedRunFound())) return true;
  // A run that changed files may have removed some: their entries go with
  // them, so that the manifest never names a file that is gone (a file of
  // the user's put there later under that name would pass for vexa's).
  if (manifestDue_ || started_) {
    // What another run recorded meanwhile counts too; a file that is gone
    // (removed by a full rebuild) is no longer recorded. Sorted: the same
    // outputs give the same manifest, whatever runs wrote them first.
    readRecords();
    std::vector<const String*> sorted;
    for (const String& relative : order_) {
      struct stat status;
      if (lstat(inFolder(folder_, relative.Text()).Text(), &status) == 0) sorted.push_back(&relative);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const String* a, const String* b) { return strcmp(a->Text(), b->Text()) < 0; });
    String text;
    for (const String* relative : sorted) {
      text += *relative;
      text += "\n";
    }
    String manifest = inFolder(folder_, kManifestName);
    String before;
    bool had = readRegularFile(manifest.Text(), before);
    errno = 0;
    if ((manifestDue_ || (had && before != text)) && !replaceWholeFile(manifest.Text(), text.Text(), text.Length()))
      return reportFailure("could not write file", manifest);
  }
  String journal = inFolder(folder_, kJournalName);
  errno = 0;
  if (!removeFile(journal.Text()) && errno != ENOENT) return reportFailure("could not remove file", journal);
  return true;
}

bool OutputJournal::recordsAlready(const char* path) {
  if (!isOpen()) return true;
  String relative = relativePath(path);
  if (relative.IsEmpty()) return true;
  load();
  return started_ && known_.Contains(relative);
}

void OutputJournal::noteMade(const char* path) {
  if (!noting_) return;
  String relative = relativePath(path);
  if (!relative.IsEmpty()) written_.Slot(relative) = true;
}

bool OutputJournal::onChange(const char* path, void* self) { return static_cast<OutputJournal*>(self)->beforeChange(path); }

bool OutputJournal::beforeChange(const char* path) {
  String relative = relativePath(path);
  if (relative.IsEmpty()) return true;
  load();
  if (failedErrno_ != 0) return refuse();
  // A file of someone else's, or a link, is never written over.
  if (!removing_ && !checkOwned(path)) {
    errno = ECANCELED;
    return false;
  }
  if (noting_ && !written_.Contains(relative)) written_.Slot(relative) = true;
  String journal = inFolder(folder_, kJournalName);
  if (!started_) {
    static const char kHead[] = "vexa: a run writing this folder did not finish; the next run rebuilds it\n";
    if (!appendToFile(journal.Text(), kHead, sizeof kHead - 1)) return journalFailed(journal);
    // The journal keeps the time it was begun at: the next run takes
    // every output of that time or later as written by this run.
    // A journal left by a run that did not finish keeps that run's time.
    struct stat status;
    if (!unfinishedStart_.isZero())
      startTime_ = unfinishedStart_;
    else if (lstat(journal.Text(), &status) == 0)
      startTime_ = FileTime::fromTimespec(status.st_mtim);
    if (!startTime_.isZero() && !setModificationTime(journal.Text(), startTime_)) return journalFailed(journal);
    started_ = true;
  }
  if (known_.Contains(relative)) return true;
  String line("+");
  line += relative;
  line += "\n";
  if (!appendToFile(journal.Text(), line.Text(), line.Length())) return journalFailed(journal);
  if (!startTime_.isZero() && !setModificationTime(journal.Text(), startTime_)) return journalFailed(journal);
  record(relative);
  manifestDue_ = true;
  return true;
}

// The journal is named in the report, once, and no file is changed after
// that without being recorded first. When something else stands in the
// journal's place (a folder, a link), the reason is the journal's alone:
// the changes refused say only that they were not made. Otherwise (a
// folder that cannot be written, a full disk) it is the folder's, and
// they give it too.
bool OutputJournal::journalFailed(const String& journal) {
  int error = errno ? errno : EIO;
  reportFailure("could not write file", journal);
  struct stat status;
  bool inTheWay = lstat(journal.Text(), &status) == 0 && !S_ISREG(status.st_mode);
  failedErrno_ = inTheWay ? ECANCELED : error;
  return refuse();
}

bool OutputJournal::refuse() const {
  errno = failedErrno_;
  return false;
}

String OutputJournal::relativePath(const char* given) {
  String path = withSlashes(given);
  String relative = beneath(path, folder_);
  if (relative.IsEmpty()) {
    // The folder as the host resolves it, worked out once when needed.
    if (physical_.IsEmpty()) physical_ = absoluteFolder(folder_.Text());
    relative = beneath(path, physical_);
  }
  if (isBookkeeping(relative)) return String();
  // The temporaries beside a file being replaced are gone when the change
  // ends; a dead run's are found by their names.
  if (isTemporaryName(fileNameOf(relative.Text()).Text())) return String();
  return relative;
}

bool OutputJournal::isBookkeeping(const String& relative) {
  return relative == kManifestName || relative == kJournalName || relative == Project::kOutputLockName ||
         relative == "vexa.log.xml" || relative == kSourceRecordsName;
}

namespace {

// A record of includes: every line one of its kinds.
bool isDependencyRecord(const String& text) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    if (strncmp(p, "decl:", 5) != 0 && strncmp(p, "impl:", 5) != 0 && strncmp(p, "sources:", 8) != 0) return false;
    const char* lineEnd = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    p = lineEnd ? lineEnd + 1 : end;
  }
  return true;
}

// In a folder without a manifest: whether the file carries vexa's marks.
bool carriesMarks(const String& path, const String& relative) {
  String name = fileNameOf(relative.Text());
  String text;
  if (name.EndsWith(".h")) {
    if (!readRegularFile(path.Text(), text)) return false;
    String className = name.Left(name.Length() - 2);
    return isGeneratedHeader(text, className) || isGeneratedInterfaceHeader(text, className);
  }
  if (name.EndsWith(".cpp")) return isGeneratedSource(path);
  if (name.EndsWith(".dep")) return readRegularFile(path.Text(), text) && isDependencyRecord(text);
  return true;
}

}  // namespace

bool OutputJournal::checkOwned(const char* given, bool report) {
  String relative = relativePath(given);
  if (relative.IsEmpty()) return true;
  load();
  String path = withSlashes(given);
  struct stat status;
  if (lstat(path.Text(), &status) != 0) return errno == ENOENT;
  // A link is never vexa's, whatever the manifest says: vexa writes none.
  bool owned = S_ISREG(status.st_mode) && (known_.Contains(relative) || (!manifestFound_ && carriesMarks(path, relative)));
  if (owned) return true;
  if (report && !foreign_.Contains(relative)) {
    foreign_.Slot(relative) = true;
    LogWriter::reportError(S_ISLNK(status.st_mode) ? "a link stands where vexa writes an output; it was not written by vexa and is left untouched"
                                                    : "file was not written by vexa; it is left untouched",
                           path.Text());
  }
  return false;
}

void OutputJournal::load() {
  if (loaded_ || !isOpen()) return;
  loaded_ = true;
  readRecords();
}

void OutputJournal::readRecords() {
  String text;
  manifestFound_ = readRegularFile(inFolder(folder_, kManifestName).Text(), text);
  if (manifestFound_) addLines(text, false);
  if (readRegularFile(inFolder(folder_, kJournalName).Text(), text)) {
    addLines(text, true);
    manifestDue_ = true;  // what the journal holds joins the manifest
  }
}

// One path a line; in a journal only the lines starting with "+", and
// only whole lines.
void OutputJournal::addLines(const String& text, bool journal) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    if (lineEnd == end && journal) break;
    if (journal) {
      if (*p == '+' && lineEnd > p + 1) record(String(p + 1, static_cast<uint32_t>(lineEnd - p - 1)));
    } else if (lineEnd > p) {
      record(String(p, static_cast<uint32_t>(lineEnd - p)));
    }
    p = lineEnd + 1;
  }
}

// A path read back that could lead out of the folder is no output of
// vexa's: it is never recorded, so never removed.
bool OutputJournal::isSafeRelative(const String& relative) {
  if (relative.IsEmpty() || strchr(relative.Text(), '\\')) return false;
  String padded("/");
  padded += relative;
  padded += "/";
  return !strstr(padded.Text(), "/../") && !strstr(padded.Text(), "/./") && !strstr(padded.Text(), "//");
}

void OutputJournal::record(const String& relative) {
  if (!isSafeRelative(relative) || known_.Contains(relative)) return;
  known_.Slot(relative) = true;
  order_.Append(relative);
}

}  // namespace vexa
