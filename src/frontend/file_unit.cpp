// FileUnit: absolute path resolution and cloning.
#include "frontend/file_unit.h"

#include "platform/folder_cache.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"

namespace vexa {

namespace {

// Shortcuts that point at shortcuts are followed this far, no further, so
// that a loop of links cannot hold the run.
constexpr int kMaxShortcutHops = 32;

// The folder part made absolute (through the cache when there is one) and
// the file part appended; empty when the folder cannot be entered.
String absoluteInFolder(const String& path, FolderCache* folders) {
  String folder;
  String file;
  if (!splitFolderAndName(path.Text(), folder, file)) {
    folder = ".";
    file = path;
  } else if (folder.IsEmpty()) {
    folder = "/";  // a path right below the root
  }
  String absolute = folders ? folders->absolute(folder) : absoluteFolder(folder.Text());
  if (absolute.IsEmpty()) return String();
  if (!absolute.EndsWith("/")) absolute += "/";
  absolute += file;
  return absolute;
}

}  // namespace

String FileUnit::resolveAbsolutePath(const char* given, FolderCache* folders) {
  String path = withSlashes(given ? given : "");
  if (path.IsEmpty()) return path;
  String current = path;
  bool resolved = false;
  for (int hop = 0; hop < kMaxShortcutHops && isShortcutName(current.Text()); ++hop) {
    String target = resolveShortcut(current.Text());
    if (target.IsEmpty()) break;
    current = withSlashes(target.Text());
    resolved = true;
  }
  String absolute = absoluteInFolder(current, folders);
  if (!absolute.IsEmpty()) return absolute;
  return resolved ? current : path;
}

void FileUnit::setName(const char* name) { setName(name, nullptr); }

void FileUnit::setName(const char* name, FolderCache* folders) {
  Unit::setName(name);
  absolutePath_ = name ? resolveAbsolutePath(name, folders) : String();
}

Unit* FileUnit::clone() const {
  FileUnit* copy = new FileUnit();
  copyInto(*copy);  // the name is copied without resolving it again
  copy->absolutePath_ = absolutePath_;
  copy->furtherPath_ = furtherPath_;
  return copy;
}

}  // namespace vexa
