// removeOldOutputs: the walk that empties the output directory.
#include "driver/old_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

struct FileId {
  dev_t device;
  ino_t inode;
};

bool isKept(const struct stat& status, const Array<FileId>& keep) {
  for (const FileId& id : keep)
    if (status.st_dev == id.device && status.st_ino == id.inode) return true;
  return false;
}

void removeBelow(const String& folder, const Array<FileId>& keep) {
  for (const String& name : listFolder(folder.Text())) {
    String child(folder);
    child += "/";
    child += name;
    struct stat status;
    // lstat: a link is looked at as itself, so the walk stays inside.
    if (lstat(child.Text(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      removeBelow(child, keep);
      continue;
    }
    if (isKept(status, keep)) continue;
    unlink(child.Text());
  }
}

}  // namespace

void removeOldOutputs(const String& given, const Array<String>& keepPaths) {
  String folder = withSlashes(given.Text());
  trimTrailing(folder, "/");
  if (folder.IsEmpty()) return;  // never the root of the file system
  Array<FileId> keep;
  for (const String& path : keepPaths) {
    struct stat status;
    if (!path.IsEmpty() && lstat(withSlashes(path.Text()).Text(), &status) == 0)
      keep.Append(FileId{status.st_dev, status.st_ino});
  }
  removeBelow(folder, keep);
}

}  // namespace vexa
