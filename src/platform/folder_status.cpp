// FolderStatus: file status relative to the folder held open.
#include "platform/folder_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/file_info.h"
#include "platform/path_text.h"

namespace vexa {

FolderStatus::~FolderStatus() { close(); }

void FolderStatus::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FolderStatus::status(const char* given, struct stat* status) {
  // Copied only to turn backslashes into slashes: this runs for every
  // module file on every run.
  String path;
  const char* text = given;
  if (given && strchr(given, '\\')) {
    path = withSlashes(given);
    text = path.Text();
  }
  if (!text || !*text || !status) return false;
  const char* slash = strrchr(text, '/');
  if (!slash || slash == text || slash[1] == 0) return fileStatus(text, status);
  uint32_t folderLength = static_cast<uint32_t>(slash - text);
  if (!folder_.Equals(text, folderLength)) {
    close();
    folder_.Assign(text, folderLength);
    fd_ = open(folder_.Text(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  // A folder that cannot be held open: each file on its own, as before.
  if (fd_ < 0) return fileStatus(text, status);
  const char* name = slash + 1;
  int flags = isShortcutName(name) ? AT_SYMLINK_NOFOLLOW : 0;
  return fstatat(fd_, name, status, flags) == 0;
}

}  // namespace vexa
