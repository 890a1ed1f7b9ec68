// TempFolder: scratch folders that clean up after themselves.
#include "platform/temp_folder.h"

#include <ftw.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/folders.h"

namespace vexa {

namespace {

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  return type == FTW_DP ? rmdir(path) : unlink(path);
}

}  // namespace

TempFolder::TempFolder(const char* prefix) {
  char pattern[PATH_MAX];
  snprintf(pattern, sizeof pattern, "/tmp/%s-XXXXXX", prefix ? prefix : "vexa");
  if (!mkdtemp(pattern)) return;
  // The physical path, so that it compares equal to absolute folders.
  root_ = absoluteFolder(pattern);
  if (root_.IsEmpty()) root_ = pattern;
}

TempFolder::~TempFolder() {
  if (ok()) removeFolderTree(root_.Text());
}

String TempFolder::path(const char* relative) const {
  String p(root_);
  p += "/";
  p += relative;
  return p;
}

bool removeFolderTree(const char* path) {
  if (!path || !*path) return false;
  return nftw(path, removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

}  // namespace vexa
