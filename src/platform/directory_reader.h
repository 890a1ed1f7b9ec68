// DirectoryReader: walks the entries of one folder whose status can be
// read, with each entry's FileInfo. "." and ".." are passed over.
//   for (DirectoryReader r("src"); !r.atEnd(); r.next()) use(r.name(), r.info());
#pragma once

#include "core/string.h"
#include "platform/file_info.h"

namespace vexa {

class DirectoryReader {
public:
  // Opens the folder and moves to its first readable entry; a folder that
  // cannot be opened leaves the reader at its end.
  explicit DirectoryReader(const char* folder);
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  bool atEnd() const { return name_.IsEmpty(); }
  // False when the folder could not be opened (and after close).
  bool opened() const { return dir_ != nullptr; }
  const String& folder() const { return folder_; }
  // The current entry's name; empty at the end.
  const String& name() const { return name_; }
  const FileInfo& info() const { return info_; }
  // folder + "/" + name
  String path() const;

  // Moves to the next entry whose status can be read.
  void next();
  // Ends the listing; the reader is at its end.
  void close();

private:
  String folder_;
  void* dir_ = nullptr;  // DIR*
  String name_;
  FileInfo info_;
};

}  // namespace vexa
