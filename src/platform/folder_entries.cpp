// Folder entries with their kinds: the listing, the status of one entry,
// and why a folder cannot be entered.
#include "platform/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path_text.h"

namespace vexa {

namespace {

EntryKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::regular;
  if (S_ISDIR(mode)) return EntryKind::folder;
  if (S_ISFIFO(mode)) return EntryKind::fifo;
  if (S_ISSOCK(mode)) return EntryKind::socket;
  if (S_ISCHR(mode)) return EntryKind::characterDevice;
  if (S_ISBLK(mode)) return EntryKind::blockDevice;
  return EntryKind::other;
}

}  // namespace

EntryKind entryKindOf(const char* path, int* error) {
  String hostPath = withSlashes(path);
  struct stat st;
  if (hostPath.IsEmpty() || stat(hostPath.Text(), &st) != 0) {
    if (error) *error = hostPath.IsEmpty() ? ENOENT : errno;
    return EntryKind::noStatus;
  }
  if (error) *error = 0;
  return kindOfMode(st.st_mode);
}

const char* entryKindText(EntryKind kind) {
  switch (kind) {
    case EntryKind::fifo: return "a FIFO";
    case EntryKind::socket: return "a socket";
    case EntryKind::characterDevice: return "a character device";
    case EntryKind::blockDevice: return "a block device";
    case EntryKind::folder: return "a folder";
    default: return "no regular file";
  }
}

bool listFolderEntries(const char* path, Array<FolderEntry>& entries, int* error) {
  entries.Clear();
  String hostPath = withSlashes(path);
  DIR* dir = hostPath.IsEmpty() ? nullptr : opendir(hostPath.Text());
  if (!dir) {
    if (error) *error = hostPath.IsEmpty() ? ENOENT : errno;
    return false;
  }
  String prefix(hostPath);
  if (!prefix.EndsWith("/")) prefix += "/";
  int failure = 0;
  for (;;) {
    errno = 0;
    dirent* d = readdir(dir);
    if (!d) {
      failure = errno;
      break;
    }
    const char* n = d->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    FolderEntry entry;
    entry.name = n;
    // Plain files and folders as the listing shows them need no status
    // call; links, and entries of a file system that does not say, do.
    if (d->d_type == DT_REG) {
      entry.kind = EntryKind::regular;
    } else if (d->d_type == DT_DIR) {
      entry.kind = EntryKind::folder;
    } else {
      String full(prefix);
      full += n;
      entry.kind = entryKindOf(full.Text(), &entry.error);
    }
    entries.Append(entry);
  }
  closedir(dir);
  if (error) *error = failure;
  return failure == 0;
}

int folderAccessError(const char* path) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return ENOENT;
  struct stat st;
  if (stat(hostPath.Text(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (access(hostPath.Text(), X_OK) != 0) return errno;
  return 0;
}

int readAccessError(const char* path) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return ENOENT;
  // With the effective ids, as opening the file would check.
  return faccessat(AT_FDCWD, hostPath.Text(), R_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace vexa
