// Folders: current directory, absolute folders, creation and listing.
#include "platform/folders.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_changes.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

bool isDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool isFolder(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

String currentDirectory() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return String();
  return String(buffer);
}

bool changeDirectory(const char* path) {
  String hostPath = withSlashes(path);
  return !hostPath.IsEmpty() && chdir(hostPath.Text()) == 0;
}

String absoluteFolder(const char* path) {
  // realpath gives what entering the folder and reading the current
  // directory would give, without changing the process's current directory.
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) return String();
  char resolved[PATH_MAX];
  if (!realpath(hostPath.Text(), resolved)) return String();
  if (!isFolder(resolved) || access(resolved, X_OK) != 0) return String();
  return String(resolved);
}

// The status and the permission follow links as resolving the path would,
// without resolving it component by component: asked for every feature
// folder several times on every run.
bool folderExists(const char* path) {
  String hostPath = withSlashes(path);
  return !hostPath.IsEmpty() && isFolder(hostPath.Text()) && access(hostPath.Text(), X_OK) == 0;
}

String absoluteFromRelative(const char* base, const char* relative) {
  if (relative && (relative[0] == '/' || relative[0] == '\\')) return absoluteFolder(relative);
  String path(base);
  path += "/";
  path += relative ? relative : "";
  return absoluteFolder(path.Text());
}

namespace {

// One folder, made through the gate of file changes.
bool createFolder(const String& path) { return folderCreationAllowed(path.Text()) && mkdir(path.Text(), 0777) == 0; }

// After a creation that failed with EEXIST: true when a folder is there
// (made meanwhile by another process); ENOTDIR for a file in its place.
bool existsAsFolder(const String& path) {
  if (isFolder(path.Text())) return true;
  errno = ENOTDIR;
  return false;
}

}  // namespace

bool makeFolder(const char* path) {
  String hostPath = withSlashes(path);
  if (hostPath.IsEmpty()) {
    errno = EINVAL;
    return false;
  }
  // An existing folder is no change: the gate is asked only when one is
  // made.
  struct stat st;
  if (lstat(hostPath.Text(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return createFolder(hostPath);
}

bool makeFolders(const char* path) {
  String hostPath = withSlashes(path);
  trimTrailing(hostPath, "/");
  if (hostPath.IsEmpty()) {
    errno = EINVAL;
    return false;
  }
  // Mostly the folder exists, or its parent does: one or two calls then,
  // not one per component.
  if (isFolder(hostPath.Text())) return true;
  if (createFolder(hostPath)) return true;
  if (errno == EEXIST) return existsAsFolder(hostPath);
  if (errno != ENOENT) return false;
  // The first part that could not be made says why the folder could not.
  int partFailure = 0;
  for (uint32_t i = 1; i < hostPath.Length(); ++i) {
    if (hostPath[i] != '/') continue;
    String part = hostPath.Left(i);
    if (isFolder(part.Text())) continue;
    if (!createFolder(part) && errno != EEXIST && partFailure == 0) partFailure = errno;
  }
  if (createFolder(hostPath)) return true;
  if (errno == EEXIST) return existsAsFolder(hostPath);
  if (errno == ENOENT && partFailure != 0) errno = partFailure;
  return false;
}

Array<String> listFolder(const char* path, Array<bool>& mayBeFolder) {
  Array<String> names;
  mayBeFolder.Clear();
  String hostPath = withSlashes(path);
  DIR* dir = hostPath.IsEmpty() ? nullptr : opendir(hostPath.Text());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (isDotOrDotDot(entry->d_name)) continue;
    names.Append(String(entry->d_name));
    mayBeFolder.Append(entry->d_type != DT_REG);
  }
  closedir(dir);
  return names;
}

Array<String> listFolder(const char* path) {
  Array<bool> mayBeFolder;
  return listFolder(path, mayBeFolder);
}

void removeFilesBelow(const char* folder) {
  String hostPath = withSlashes(folder);
  trimTrailing(hostPath, "/");
  if (hostPath.IsEmpty()) return;  // no folder, or the root: never emptied
  Array<String> names = listFolder(hostPath.Text());
  for (const String& name : names) {
    String child(hostPath);
    child += "/";
    child += name;
    struct stat st;
    if (lstat(child.Text(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      removeFilesBelow(child.Text());
    } else {
      noteFileChange();
      unlink(child.Text());
    }
  }
}

}  // namespace vexa
