// The removal of recorded outputs, the count of other files and the
// removal of dead runs' temporaries.
#include "driver/old_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/hash_map.h"
#include "diagnostics/log_writer.h"
#include "driver/output_journal.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

struct FileId {
  dev_t device;
  ino_t inode;
};

Array<FileId> idsOf(const Array<String>& paths) {
  Array<FileId> ids;
  for (const String& path : paths) {
    struct stat status;
    if (!path.IsEmpty() && lstat(withSlashes(path.Text()).Text(), &status) == 0)
      ids.Append(FileId{status.st_dev, status.st_ino});
  }
  return ids;
}

bool isKept(const struct stat& status, const Array<FileId>& keep) {
  for (const FileId& id : keep)
    if (status.st_dev == id.device && status.st_ino == id.inode) return true;
  return false;
}

String cleanFolder(const String& given) {
  String folder = withSlashes(given.Text());
  trimTrailing(folder, "/");
  return folder;
}

// Calls visit(relative path, status) for every entry beneath folder that
// is no folder; links are looked at as themselves.
template <typename Visit>
void walkFiles(const String& folder, const String& relative, Visit& visit) {
  for (const String& name : listFolder(folder.Text())) {
    String child = joined(folder, "/", name);
    String childRelative = relative.IsEmpty() ? name : joined(relative, "/", name);
    struct stat status;
    if (lstat(child.Text(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode))
      walkFiles(child, childRelative, visit);
    else
      visit(child, childRelative, name, status);
  }
}

// Whether every folder on the way from folder to the file is a real
// folder: through a link to a folder elsewhere the file would lie outside.
bool liesInside(const String& folder, const String& relative) {
  const char* text = relative.Text();
  for (const char* slash = strchr(text, '/'); slash; slash = strchr(slash + 1, '/')) {
    String parent = joined(folder, "/", String(text, static_cast<uint32_t>(slash - text)));
    struct stat status;
    if (lstat(parent.Text(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  }
  return true;
}

}  // namespace

void removeOldOutputs(const String& given, const Array<String>& recorded, const Array<String>& keepPaths,
                      Array<String>& notRemoved) {
  String folder = cleanFolder(given);
  if (folder.IsEmpty()) return;  // never the root of the file system
  Array<FileId> keep = idsOf(keepPaths);
  for (const String& relative : recorded) {
    String path = joined(folder, "/", relative);
    struct stat status;
    if (!liesInside(folder, relative)) continue;
    if (lstat(path.Text(), &status) != 0 || S_ISDIR(status.st_mode) || isKept(status, keep)) continue;
    // A file its owner made read-only stays, as it would not be written
    // over either (the run then reports that).
    if (S_ISREG(status.st_mode) && access(path.Text(), W_OK) != 0) {
      notRemoved.Append(relative);
      continue;
    }
    errno = 0;
    if (removeFile(path.Text()) || errno == ENOENT) continue;
    LogWriter::reportError(failureText("could not remove file", errno ? errno : EIO).Text(), path.Text());
    notRemoved.Append(relative);
  }
}

int32_t countOtherFiles(const String& given, const Array<String>& recorded, const Array<String>& keepPaths) {
  String folder = cleanFolder(given);
  if (folder.IsEmpty()) return 0;
  Array<FileId> keep = idsOf(keepPaths);
  HashMap<bool> known;
  for (const String& relative : recorded) known.Slot(relative) = true;
  int32_t count = 0;
  auto visit = [&](const String&, const String& relative, const String& name, const struct stat& status) {
    if (known.Contains(relative) || isKept(status, keep) || isTemporaryName(name.Text())) return;
    if (OutputJournal::isBookkeeping(relative)) return;
    ++count;
  };
  walkFiles(folder, String(), visit);
  return count;
}

void removeTemporaries(const String& given) {
  String folder = cleanFolder(given);
  if (folder.IsEmpty()) return;
  auto visit = [](const String& path, const String& relative, const String& name, const struct stat& status) {
    if (!S_ISREG(status.st_mode) || !isTemporaryName(name.Text())) return;
    // The log's (a held one) are left to the log: a dead run's went when
    // this run's log was opened, and one left is a live run's.
    if (name.StartsWith(".vexa-held-")) return;
    if (relative == name && name.StartsWith("vexa.log.xml.")) return;
    errno = 0;
    if (!removeFile(path.Text()) && errno != ENOENT)
      LogWriter::reportError(failureText("could not remove file", errno ? errno : EIO).Text(), path.Text());
  };
  walkFiles(folder, String(), visit);
}

}  // namespace vexa
