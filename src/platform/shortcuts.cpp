// Shortcuts: symbolic links named "*.lnk".
#include "platform/shortcuts.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/file_changes.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

String resolveShortcut(const char* path) {
  String link = withSlashes(path);
  if (link.IsEmpty()) return String();
  char buffer[PATH_MAX];
  ssize_t n = readlink(link.Text(), buffer, sizeof buffer);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return String();
  String target(buffer, static_cast<uint32_t>(n));
  if (target[0] != '/') {
    String folder = folderOf(link.Text());
    String absolute = absoluteFolder(folder.IsEmpty() ? "." : folder.Text());
    if (absolute.IsEmpty()) return String();
    if (!absolute.EndsWith("/")) absolute += "/";
    absolute += target;
    target = absolute;
  }
  struct stat st;
  if (stat(target.Text(), &st) != 0) return String();
  // The long form: the folder part made absolute and clean, the last name
  // kept as the link wrote it (it may be another shortcut).
  if (S_ISDIR(st.st_mode)) return absoluteFolder(target.Text());
  String name = fileNameOf(target.Text());
  String parent = folderOf(target.Text());
  String folder = absoluteFolder(parent.IsEmpty() ? "/" : parent.Text());
  if (folder.IsEmpty()) return target;
  if (!folder.EndsWith("/")) folder += "/";
  folder += name;
  return folder;
}

bool createShortcut(const char* shortcut, const char* target, FileTime time) {
  String link = withSlashes(shortcut);
  String to = withSlashes(target);
  if (link.IsEmpty() || to.IsEmpty()) return false;
  if (to[0] != '/') {
    String absolute = currentDirectory();
    if (absolute.IsEmpty()) return false;
    if (!absolute.EndsWith("/")) absolute += "/";
    absolute += to;
    to = absolute;
  }
  // Made under a fresh name and moved over the old shortcut, so an old
  // shortcut stays until the new one is in place.
  char temporary[PATH_MAX];
  int length = snprintf(temporary, sizeof temporary, "%s.vexa-link-XXXXXX", link.Text());
  if (length <= 0 || length >= PATH_MAX) return false;
  int fd = mkstemp(temporary);
  if (fd < 0) return false;
  close(fd);
  noteFileChange();
  unlink(temporary);
  if (symlink(to.Text(), temporary) != 0) return false;
  if (rename(temporary, link.Text()) != 0) {
    unlink(temporary);
    return false;
  }
  if (time.isZero()) return true;
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = time.toTimespec();
  return utimensat(AT_FDCWD, link.Text(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace vexa
