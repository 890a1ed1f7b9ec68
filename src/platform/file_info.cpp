// FileInfo: the status of a path at full time precision.
#include "platform/file_info.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/path_text.h"

namespace vexa {

namespace {

// Reads a path's status, through statx for FileInfo and through stat or lstat for the plain calls.
// Both ways pass the path through withSlashes, refuse an empty result, and let isShortcutName
// decide whether a link is looked at itself or followed.
FileTime fromStatx(const statx_timestamp& t) {
  return FileTime(static_cast<int64_t>(t.tv_sec), static_cast<int32_t>(t.tv_nsec));
}

}  // namespace

bool FileInfo::fill(const char* path) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return false;
  bool shortcut = isShortcutName(hostPath.Text());
  struct statx st;
  int flags = shortcut ? AT_SYMLINK_NOFOLLOW : 0;
  // Fields are assigned after this succeeds, so a failure leaves the record as it was.
  if (statx(AT_FDCWD, hostPath.Text(), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
    return false;
  size = static_cast<int64_t>(st.stx_size);
  mode = st.stx_mode;
  accessTime = fromStatx(st.stx_atime);
  modificationTime = fromStatx(st.stx_mtime);
  changeTime = fromStatx(st.stx_ctime);
  // A shortcut is read as the link itself, which exists once its status does.
  bool readable = shortcut || access(hostPath.Text(), R_OK) == 0;
  // STATX_BTIME is a request; the returned mask tells whether the file system supplied a creation
  // time, and without that bit stx_btime means nothing.
  creationTime = readable && (st.stx_mask & STATX_BTIME) ? fromStatx(st.stx_btime) : FileTime();
  lastAccessTime = readable ? accessTime : FileTime();
  lastWriteTime = readable ? modificationTime : FileTime();
  return true;
}

bool fileStatus(const char* path, struct stat* status) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty() || !status) return false;
  if (isShortcutName(hostPath.Text())) return lstat(hostPath.Text(), status) == 0;
  return stat(hostPath.Text(), status) == 0;
}

bool fileExists(const char* path) {
  struct stat st;
  return fileStatus(path, &st);
}

}  // namespace vexa
