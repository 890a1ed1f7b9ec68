// DirectoryReader: folder entries with their status.
#include "platform/directory_reader.h"

#include <dirent.h>

#include "platform/path_text.h"

namespace vexa {

// Walks a folder through an open DIR handle, keeping the current entry in name_ and info_. An
// empty name_ marks the end, so the constructor steps once to reach the first entry, and a folder
// that did not open is at its end at once.
DirectoryReader::DirectoryReader(const char* folder) : folder_(withSlashes(folder)) {
  if (!folder_.IsEmpty()) dir_ = opendir(folder_.Text());
  next();
}

DirectoryReader::~DirectoryReader() { close(); }

String DirectoryReader::path() const {
  String p(folder_);
  if (!p.EndsWith("/")) p += "/";
  p += name_;
  return p;
}

void DirectoryReader::next() {
  // Cleared first, so a missing handle or an exhausted listing leaves the reader at its end.
  name_ = String();
  if (!dir_) return;
  while (dirent* entry = readdir(static_cast<DIR*>(dir_))) {
    const char* n = entry->d_name;
    // Matches exactly "." and ".."; a name such as ".git" is kept.
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    String full(folder_);
    if (!full.EndsWith("/")) full += "/";
    full += n;
    FileInfo info;
    if (!info.fill(full.Text())) continue;
    name_ = n;
    info_ = info;
    return;
  }
}

void DirectoryReader::close() {
  if (dir_) closedir(static_cast<DIR*>(dir_));
  dir_ = nullptr;
  name_ = String();
}

}  // namespace vexa
