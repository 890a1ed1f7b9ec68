// GeneratedFileStore: where the writer finds a generated file's contents
// and time from before the run and puts its new contents. The disk store
// goes through the platform layer (the whole file replaced atomically);
// tests put a store in memory in its place.
#pragma once

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

class GeneratedFileStore {
public:
  virtual ~GeneratedFileStore() = default;
  // The file's contents and modification time; false when it cannot be
  // read (it does not exist yet).
  virtual bool read(const String& path, String& contents, FileTime& time) = 0;
  // Replaces the whole file with contents, making its folder first; false,
  // errno telling why, when it cannot be written.
  virtual bool write(const String& path, const String& folder, const String& contents) = 0;
  // Gives the file exactly this modification time; false, errno set, on
  // failure.
  virtual bool setTime(const String& path, FileTime time) = 0;
};

// The files on disk.
GeneratedFileStore& diskStore();

}  // namespace vexa
