// Folders: current directory, absolute folders, creation and listing.
#include "platform/folders.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

bool makeFolder(const char* path) {
  String hostPath = withSlashes(path);
  return !hostPath.IsEmpty() && mkdir(hostPath.Text(), 0777) == 0;
}

bool makeFolders(const char* path) {
  String hostPath = withSlashes(path);
  trimTrailing(hostPath, "/");
  if (hostPath.IsEmpty()) return false;
  // Mostly the folder or its parent exists: one call then, not one per
  // component.
  if (mkdir(hostPath.Text(), 0777) == 0) return true;
  if (errno == EEXIST) {
    if (isFolder(hostPath.Text())) return true;
    errno = ENOTDIR;  // a file in the folder's place
    return false;
  }
  for (uint32_t i = 1; i < hostPath.Length(); ++i) {
    if (hostPath[i] != '/') continue;
    String part = hostPath.Left(i);
    mkdir(part.Text(), 0777);  // existing or uncreatable parts show in the last step
  }
  if (mkdir(hostPath.Text(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  if (isFolder(hostPath.Text())) return true;
  errno = ENOTDIR;  // a file in the folder's place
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
    if (S_ISDIR(st.st_mode)) removeFilesBelow(child.Text());
    else unlink(child.Text());
  }
}

}  // namespace vexa
