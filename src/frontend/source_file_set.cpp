// SourceFileSet: adding and walking source directories, the filters, the
// file iteration and the containment test.
#include "frontend/source_file_set.h"

#include <climits>
#include <cstdlib>

#include "platform/directory_reader.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"

namespace vexa {

namespace {

// Shortcuts that point at shortcuts are followed this far, so that a loop
// of links cannot hold the run.
constexpr int kMaxShortcutHops = 32;

String withTrailingSlash(const char* path) {
  String s = withSlashes(path);
  if (!s.EndsWith("/")) s += "/";
  return s;
}

// Appends the segments of `path` to `segments`: "." and empty ones are
// dropped, ".." removes the last one.
void addSegments(const String& path, Array<String>& segments) {
  const char* p = path.Text();
  while (*p) {
    const char* end = p;
    while (*end && *end != '/') ++end;
    // With "a//b" the second slash gives n == 0, so nothing is appended for it.
    uint32_t n = static_cast<uint32_t>(end - p);
    if (n == 2 && p[0] == '.' && p[1] == '.') {
      // A ".." with no segment left to remove is dropped, so "/../a" comes out as "/a" and no path
      // climbs above the root.
      if (!segments.IsEmpty()) segments.Resize(segments.Count() - 1);
    } else if (n > 0 && !(n == 1 && p[0] == '.')) {
      segments.Append(String(p, n));
    }
    p = *end ? end + 1 : end;
  }
}

// "/a/b" lies in "/a/b" and "/a/b/c", not in "/a/bc".
bool isInside(const String& path, const String& folder) {
  if (!path.StartsWith(folder.Text())) return false;
  uint32_t n = folder.Length();
  // The last test is for a folder that itself ends in a slash, such as "/": the character after
  // the prefix is then already the start of a name.
  return path.Length() == n || path.Text()[n] == '/' || (n > 0 && folder.Text()[n - 1] == '/');
}

}  // namespace

// realpath needs the file to exist and also resolves symbolic links. When it fails, the path is
// put together from its text alone: "../a/./b" seen from "/w/x" gives the segments w, x, then w,
// a, b, and so "/w/a/b".
String absoluteFilePath(const char* path) {
  String given = withSlashes(path ? path : "");
  char resolved[PATH_MAX];
  if (!given.IsEmpty() && realpath(given.Text(), resolved)) return withSlashes(resolved);
  Array<String> segments;
  // A path that starts at the root is not taken from the current directory.
  if (!given.StartsWith("/")) addSegments(currentDirectory(), segments);
  addSegments(given, segments);
  String absolute;
  for (const String& s : segments) {
    absolute += "/";
    absolute += s;
  }
  if (absolute.IsEmpty()) absolute = "/";
  return absolute;
}

SourceFileSet::SourceFileSet(MessageStream* messages) : messages_(messages) {}

SourceFileSet::~SourceFileSet() { clearFilters(); }

void SourceFileSet::clearFilters() {
  for (regex_t* f : filters_) {
    // A pattern that did not compile is kept as null and has nothing to free.
    if (!f) continue;
    regfree(f);
    delete f;
  }
  filters_.Resize(0);
  patterns_.Resize(0);
}

bool SourceFileSet::addPattern(const char* pattern) {
  regex_t* compiled = new regex_t;
  if (!compilePattern(pattern, compiled, messages_)) {
    delete compiled;
    compiled = nullptr;
  }
  // Both lists grow together even when compiling failed, so patterns_[i] is the text of
  // filters_[i].
  patterns_.Append(String(pattern ? pattern : ""));
  filters_.Append(compiled);
  return compiled != nullptr;
}

bool SourceFileSet::passesFilters(const char* path) const {
  // Without filters every path passes; otherwise one matching pattern is enough. Null entries
  // match nothing, yet they still count as filters here.
  if (filters_.IsEmpty()) return true;
  for (regex_t* f : filters_)
    if (f && regexec(f, path, 0, nullptr, 0) == 0) return true;
  return false;
}

void SourceFileSet::addPath(const char* source, const char* destination, bool recursive,
                            bool keepStatus) {
  PathPair pair;
  if (destination) {
    pair.destination = withTrailingSlash(destination);
    pair.hasDestination = true;
  }
  if (!source) {
    if (destination) paths_.Append(pair);
    return;
  }
  pair.source = withTrailingSlash(source);
  pair.hasSource = true;
  for (const PathPair& known : paths_)
    if (known.hasSource && pair.source.StartsWith(known.source.Text())) return;
  paths_.Append(pair);
  walk(pair.source, recursive, keepStatus);
}

void SourceFileSet::walk(const String& folder, bool recursive, bool keepStatus) {
  // The set of visited folders lasts for one walk; fileIndex_ outlives it and keeps files_ free of
  // duplicates across walks.
  HashMap<> walked;
  walkFolder(folder, recursive, keepStatus, walked);
}

// A subfolder is walked when it is met, so its entries follow it in the
// lists. A folder reached a second time (through a symbolic link) is not
// walked again, so that a link loop cannot hold the walk.
void SourceFileSet::walkFolder(const String& folder, bool recursive, bool keepStatus,
                               HashMap<>& walked) {
  char real[PATH_MAX];
  if (realpath(folder.Text(), real)) {
    if (walked.Contains(real)) return;
    // The folder is entered under its resolved path before its entries are read, so a link further
    // down that leads back here is recognised.
    walked.Slot(real) = nullptr;
  }
  DirectoryReader reader(folder.Text());
  if (!reader.opened()) {
    if (messages_) *messages_ << Severity::error << "Couldn't open directory `" << folder << "'." << endm;
    return;
  }
  for (; !reader.atEnd(); reader.next()) {
    String path = folder;
    if (!path.EndsWith("/")) path += "/";
    path += reader.name();
    // Taken for files and folders alike, so an index into statuses_ is not an index into files_.
    if (keepStatus) statuses_.Append(reader.info());
    if (reader.info().isFolder()) {
      directories_.Append(path);
      if (recursive) walkFolder(path, recursive, keepStatus, walked);
    } else if (!fileIndex_.Contains(path)) {
      fileIndex_.Slot(path) = nullptr;
      files_.Append(path);
    }
  }
}

void SourceFileSet::configure(const Array<ListOption>& options) {
  Array<String> sources;
  Array<String> destinations;
  for (const ListOption& o : options) {
    if (o.values.Count() != 1) continue;
    if (o.name == "-w") addPattern(o.values[0].Text());
    else if (o.name == "-p") sources.Append(o.values[0]);
    else if (o.name == "-d") destinations.Append(o.values[0]);
  }
  // The i-th "-p" is paired with the i-th "-d", and the longer list sets the count: two sources
  // and one destination give a second call with a null destination.
  int32_t n = sources.Count() > destinations.Count() ? sources.Count() : destinations.Count();
  for (int32_t i = 0; i < n; ++i) {
    const char* source = i < sources.Count() ? sources[i].Text() : nullptr;
    const char* destination = i < destinations.Count() ? destinations[i].Text() : nullptr;
    addPath(source, destination, false, false);
  }
}

void SourceFileSet::copyFrom(const SourceFileSet& other) {
  // Copying onto itself would lose the patterns, since clearFilters empties the list that is read
  // next.
  if (&other == this) return;
  paths_ = other.paths_;
  clearFilters();
  // Each set frees its own compiled filters, so they are compiled anew from the text and not
  // shared.
  for (const String& p : other.patterns_) addPattern(p.Text());
  files_ = other.files_;
  fileIndex_.Clear();
  for (const String& f : files_) fileIndex_.Slot(f) = nullptr;
  directories_ = other.directories_;
  statuses_ = other.statuses_;
}

const char* SourceFileSet::nextFile(FileIterator& iterator) const {
  while (iterator.index >= 0 && iterator.index < files_.Count()) {
    // The index moves on before the tests, so the next call resumes after this file whether or not
    // it matched.
    const String& file = files_[iterator.index++];
    if (iterator.matches(file.Text()) && passesFilters(file.Text())) {
      iterator.current = file;
      return file.Text();
    }
  }
  // Reaching the end rewinds the iterator, so a further call starts again from the first file.
  iterator.index = 0;
  iterator.current = String();
  return nullptr;
}

bool SourceFileSet::containsDirectly(const String& absolute) const {
  for (const PathPair& pair : paths_) {
    if (!pair.hasSource) continue;
    // Made absolute at each query, so a relative source is taken from the directory current at
    // that moment.
    String folder = absoluteFilePath(pair.source.Text());
    trimTrailing(folder, "/");
    if (isInside(absolute, folder)) return true;
  }
  return false;
}

bool SourceFileSet::contains(const char* path) const {
  String current = withSlashes(path ? path : "");
  // Hop 0 tests the path itself, then up to 32 shortcut targets follow. A null or empty path is
  // tested as the current directory.
  for (int hop = 0; hop <= kMaxShortcutHops; ++hop) {
    if (containsDirectly(absoluteFilePath(current.Text()))) return true;
    String target = resolveShortcut(current.Text());
    if (target.IsEmpty()) return false;
    current = withSlashes(target.Text());
  }
  return false;
}

}  // namespace vexa
