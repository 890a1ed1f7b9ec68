// OutputJournal: what vexa wrote in an output directory, kept in two files
// there.
// - ".vexa.outputs", the manifest: every file that earlier runs wrote in the
//   folder or beneath it (paths relative to the folder, one a line). A full
//   rebuild removes those of them it did not write again, and nothing
//   else. It is replaced atomically, in
//   sorted order, at the end of a run that wrote a file not in it yet.
// - ".vexa.unfinished", the journal of the run: made before the run's first
//   change in the folder, and each file the run is about to write that the
//   manifest does not hold yet is appended to it ("+path") before it is
//   written. A run that ends without errors merges it into the manifest and
//   removes it. A run that dies, or reports an error, leaves it behind; the
//   next run finds it, removes that run's temporaries and rebuilds
//   everything, so that it ends with exactly what a clean run writes.
#pragma once

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class OutputJournal {
public:
  OutputJournal() = default;
  ~OutputJournal();
  OutputJournal(const OutputJournal&) = delete;
  OutputJournal& operator=(const OutputJournal&) = delete;

  // Starts watching every change to a file beneath folder (an absolute
  // path) through the platform layer.
  void open(const String& folder);
  // Stops watching until resume: the changes between are not the run's.
  void pause();
  void resume();
  bool isOpen() const { return !folder_.IsEmpty(); }
  // An earlier run left its journal (it died or reported an error): found
  // when the journal was opened.
  bool unfinishedRunFound() const;
  // When that run began to change the folder; zero when its journal does
  // not say.
  FileTime unfinishedRunStart() const { return unfinishedStart_; }
  // The files recorded as vexa's: the manifest's, with those of a journal
  // left behind, in the order they were first written.
  const Array<String>& recordedFiles();
  // After a full rebuild removed the recorded files: the manifest is
  // written anew at the end, without the files that are gone.
  void recordedFilesRemoved();
  // From now on, every file the run changes is noted (written or
  // replaced, its time set), so that written tells which of the recorded
  // files this run made again.
  void noteWrittenFiles() { noting_ = true; }
  bool written(const String& relative) const { return written_.Contains(relative); }
  // A file the run made that came out as it was, so was not written: it
  // counts as written.
  void noteMade(const char* path);
  // The end of the run. With ok, the journal is merged into the manifest
  // and removed; otherwise it stays. False, reported as an error with the
  // system's reason, when a file of the journal cannot be written or
  // removed.
  bool finish(bool ok);
  // Records a file the run is about to change, as the first change to it
  // would (the changes that follow then add nothing): so that files
  // written on several threads at once are recorded in the run's order.
  // False, errno set, when the journal cannot be written (reported
  // here, naming the journal).
  bool announce(const char* path) { return beforeChange(path); }
  // Whether a change to the file would add nothing to the journal: it is
  // none of the run's outputs, or recorded already in a journal begun.
  bool recordsAlready(const char* path);
  // Whether nothing but vexa's own output stands at the path: nothing is
  // there, or a file the manifest or a journal names, or, in a folder
  // without a manifest (made before there was one), a header, source or
  // .dep record with the marks vexa puts in them (other kinds of file carry
  // none and pass). A link, or any other file, is not vexa's: it is
  // reported as an error naming it (with report, once), and false.
  bool checkOwned(const char* path, bool report = true);
  // While on, changes are not checked for ownership: the removal of old
  // outputs decides itself what is vexa's (the manifest, the marks).
  void setRemoving(bool on) { removing_ = on; }
  // Whether the manifest or a journal names the file (no look at it).
  bool recorded(const char* path) {
    String relative = relativePath(path);
    load();
    return !relative.IsEmpty() && known_.Contains(relative);
  }

  static constexpr const char* kManifestName = ".vexa.outputs";
  static constexpr const char* kJournalName = ".vexa.unfinished";
  // Whether a path relative to the output folder names one of the run's
  // bookkeeping files there (the manifest, the journal, the lock, the
  // log, the module files' records): never an output of its own.
  static bool isBookkeeping(const String& relative);

private:
  bool finishRun(bool ok);
  static bool onChange(const char* path, void* self);
  // Records a file before it is changed; false, errno set, when the
  // journal cannot be written (reported here, naming the journal).
  bool beforeChange(const char* path);
  // A write to the journal failed: reported naming the journal; this
  // change and every later one are refused, errno failedErrno_.
  bool journalFailed(const String& journal);
  bool refuse() const;
  // The path relative to the folder; empty for one outside it or for one
  // of the journal's own files.
  String relativePath(const char* path);
  void load();

  // Adds what the manifest and the journal on disk hold.
  void readRecords();
  void addLines(const String& text, bool journal);
  void record(const String& relative);
  static bool isSafeRelative(const String& relative);

  String folder_;    // as given, slashes, no final "/"
  String physical_;  // the same with links resolved; made when first needed
  HashMap<bool> known_;
  HashMap<bool> written_;  // the files changed since noteWrittenFiles
  bool noting_ = false;
  Array<String> order_;
  bool loaded_ = false;
  bool manifestFound_ = false;
  bool removing_ = false;
  HashMap<bool> foreign_;  // the files reported as not vexa's
  FileTime unfinishedStart_;  // the time of the journal found
  FileTime startTime_;        // when this run began its journal
  bool unfinishedFound_ = false;
  bool started_ = false;      // this run's journal is there
  bool manifestDue_ = false;  // the manifest must be written at the end
  int failedErrno_ = 0;       // the journal could not be written: why changes are refused
};

}  // namespace vexa
