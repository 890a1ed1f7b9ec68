// TempFolder: a fresh folder under /tmp (mkdtemp) that is removed with all
// its contents when the object goes; for tests and scratch work.
//   TempFolder dir;  writeWholeFile(dir.path("a.h").Text(), "x", 1);
#pragma once

#include "core/string.h"

namespace vexa {

class TempFolder {
public:
  explicit TempFolder(const char* prefix = "vexa");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // False when the folder could not be made.
  bool ok() const { return !root_.IsEmpty(); }
  // The folder's absolute path, without a trailing slash.
  const String& root() const { return root_; }
  // root + "/" + relative
  String path(const char* relative) const;

private:
  String root_;
};

// Removes a folder and everything beneath it without following symbolic
// links; true when it is gone.
bool removeFolderTree(const char* path);

}  // namespace vexa
