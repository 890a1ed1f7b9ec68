// FileUnit: the unit of one scanned source file. Setting its name also
// works out the file's absolute path (through shortcuts), which later steps
// use to name the file in line directives and dependency records.
#pragma once

#include "core/string.h"
#include "frontend/unit.h"

namespace vexa {

class FolderCache;

class FileUnit : public Unit {
public:
  FileUnit() = default;
  explicit FileUnit(const char* name) { setName(name); }

  void setName(const char* name) override;
  // The same, with the folder's absolute form taken from the cache.
  void setName(const char* name, FolderCache* folders);
  bool isFile() const override { return true; }
  Unit* clone() const override;

  // In slashes; the name itself when it cannot be resolved.
  const String& absolutePath() const { return absolutePath_; }
  // A further path the code generator keeps with the unit.
  const String& furtherPath() const { return furtherPath_; }
  void setFurtherPath(const char* path) { furtherPath_ = path ? path : ""; }

  // The absolute form of a file path: a shortcut ("*.lnk") is followed to
  // its target (repeatedly, a bounded number of times), then the folder
  // part is made absolute (through folders when given). The path itself
  // when nothing can be resolved.
  static String resolveAbsolutePath(const char* path, FolderCache* folders = nullptr);

private:
  String absolutePath_;
  String furtherPath_;
};

}  // namespace vexa
