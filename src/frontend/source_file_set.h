// SourceFileSet: the files and folders found below a list of source
// directories, each paired with a destination directory. Feature discovery
// adds a feature's folder and then walks the files found through a
// FileIterator. Files are listed once each, in the order they were found.
#pragma once

#include <regex.h>

#include <cstdint>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "diagnostics/message_stream.h"
#include "frontend/file_iterator.h"
#include "platform/file_info.h"

namespace vexa {

// One option of a configuration list: its name ("-w", "-p", "-d") and its
// values.
struct ListOption {
  String name;
  Array<String> values;
};

class SourceFileSet {
public:
  // A source directory and where its files go; either may be absent.
  struct PathPair {
    String source;  // ends with "/"
    String destination;  // ends with "/"
    bool hasSource = false;
    bool hasDestination = false;
  };

  // Reports on `messages` (not owned; may be null for none).
  explicit SourceFileSet(MessageStream* messages = nullptr);
  virtual ~SourceFileSet();
  SourceFileSet(const SourceFileSet&) = delete;
  SourceFileSet& operator=(const SourceFileSet&) = delete;

  // True when `path` lies inside one of the source directories, directly or
  // as the target of a shortcut.
  virtual bool contains(const char* path) const;
  // Adds a source directory (null for none) with its destination (null for
  // none) and lists what is below it: only its own entries unless
  // `recursive`; with `keepStatus` the status of every entry is kept too.
  // A directory inside one already added adds nothing.
  virtual void addPath(const char* source, const char* destination, bool recursive, bool keepStatus);
  // "-w pattern" adds a filter; "-p dir" and "-d dir" name source and
  // destination directories, paired in the order they appear.
  virtual void configure(const Array<ListOption>& options);
  // Takes over the other set's paths, filters, files, directories and
  // status records.
  virtual void copyFrom(const SourceFileSet& other);

  // The next file that the iterator's pattern and the set's filters match,
  // or null at the end, where the iterator starts over.
  const char* nextFile(FileIterator& iterator) const;

  // Adds a filter pattern; false (and "RegComp: ..." reported) when it does
  // not compile. A file passes when any filter matches it.
  bool addPattern(const char* pattern);

  const Array<PathPair>& paths() const { return paths_; }
  const Array<String>& files() const { return files_; }
  const Array<String>& directories() const { return directories_; }
  const Array<FileInfo>& statuses() const { return statuses_; }
  const Array<String>& patterns() const { return patterns_; }

private:
  void walk(const String& folder, bool recursive, bool keepStatus);
  void walkFolder(const String& folder, bool recursive, bool keepStatus, HashMap<>& walked);
  bool passesFilters(const char* path) const;
  bool containsDirectly(const String& absolute) const;
  void clearFilters();

  MessageStream* messages_;
  Array<PathPair> paths_;
  Array<String> patterns_;
  Array<regex_t*> filters_;  // compiled patterns_, null where one failed
  Array<String> files_;
  HashMap<> fileIndex_;  // the paths in files_, for the duplicate check
  Array<String> directories_;
  Array<FileInfo> statuses_;
};

// The absolute form of `path` in slashes: the host's full path of it, or,
// when it does not exist, the path taken from the current directory with
// "." segments dropped and ".." segments removing one level.
String absoluteFilePath(const char* path);

}  // namespace vexa
