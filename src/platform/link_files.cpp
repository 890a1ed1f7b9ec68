// Link files and the shortcut beside them.
#include "platform/link_files.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"

namespace vexa {

// Reads and writes small text files that name a folder by a relative path, and reconciles such a
// file with a shortcut. Reading resolves the first line against the file's own folder; writing
// makes the target absolute first, then takes it relative to the folder. Reconciling fetches both
// write times before changing anything, rewrites at most one file and stamps it with the other's
// time, so the next run finds equal times.
String readLinkFile(const char* path) {
  String contents;
  if (!readWholeFile(path, contents)) return String();
  uint32_t end = 0;
  while (end < contents.Length() && contents[end] != '\n') ++end;
  String line = contents.Left(end);
  // A CRLF line end leaves a carriage return here, which would otherwise become part of the folder
  // name.
  trimTrailing(line, "\r");
  String folder = folderOf(path);
  return absoluteFromRelative(folder.IsEmpty() ? "." : folder.Text(), line.Text());
}

bool writeLinkFile(const char* path, const char* folder, const char* target, FileTime time) {
  String absoluteTarget = absoluteFromRelative(folder, target);
  // A target that cannot be resolved is used as given.
  if (absoluteTarget.IsEmpty()) absoluteTarget = target;
  // The relative text must start from where the link file really is.
  String base = absoluteFolder(folder);
  if (base.IsEmpty()) base = folder;
  String relative = relativePath(base.Text(), absoluteTarget.Text());
  // relativePath hands back the target when nothing is shared, so "D:/features/B" shows its colon
  // at index 1.
  if (relative.Length() >= 2 && relative[1] == ':') {
    FILE* out = Console::out();
    fprintf(out, "failed to create relpath: %s / %s\n", folder ? folder : "", target ? target : "");
    fflush(out);
  }
  if (!writeWholeFile(path, relative.Text(), relative.Length())) return false;
  if (time.isZero()) return true;
  return setModificationTime(path, time);
}

bool syncLinkPair(const char* folder, const char* name, const char* target) {
  String shortcut(folder);
  shortcut += "/";
  shortcut += name;
  String linkFile(shortcut);
  shortcut += ".lnk";
  linkFile += ".link";

  FileInfo shortcutInfo, linkInfo;
  bool haveShortcut = shortcutInfo.fill(shortcut.Text());
  bool haveLink = linkInfo.fill(linkFile.Text());
  const FileTime& shortcutTime = shortcutInfo.modificationTime;
  const FileTime& linkTime = linkInfo.modificationTime;
  if (haveShortcut) {
    if (!haveLink) return writeLinkFile(linkFile.Text(), folder, target, shortcutTime);
    if (shortcutTime < linkTime) return createShortcut(shortcut.Text(), target, linkTime);
    if (linkTime < shortcutTime) return writeLinkFile(linkFile.Text(), folder, target, shortcutTime);
    return true;
  }
  return createShortcut(shortcut.Text(), target, haveLink ? linkTime : FileTime());
}

}  // namespace vexa
