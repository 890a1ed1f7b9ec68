// removeOldOutputs: the walk that empties the output directory.
#include "driver/old_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

void removeBelow(const String& folder, const struct stat* keep) {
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
    if (keep && status.st_dev == keep->st_dev && status.st_ino == keep->st_ino) continue;
    unlink(child.Text());
  }
}

}  // namespace

void removeOldOutputs(const String& given, const String& keepPath) {
  String folder = withSlashes(given.Text());
  trimTrailing(folder, "/");
  if (folder.IsEmpty()) return;  // never the root of the file system
  struct stat keep;
  bool keeping = !keepPath.IsEmpty() && lstat(withSlashes(keepPath.Text()).Text(), &keep) == 0;
  removeBelow(folder, keeping ? &keep : nullptr);
}

}  // namespace vexa
