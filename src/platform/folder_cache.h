// FolderCache: the absolute form of folders (absoluteFolder), worked out
// once per folder for the whole run. Every module file of a feature folder
// lies in the same few folders, and resolving one costs a system call per
// path component; the run asks for each file. A folder that is a real
// folder inside its parent is resolved from the parent's answer. Safe to
// share between threads.
#pragma once

#include <mutex>

#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class FolderCache {
public:
  // absoluteFolder of the folder (n bytes at text): empty when it cannot
  // be resolved. The first answer for a folder is kept, and stays where it
  // is for the cache's life (entries are never removed).
  const String& absolute(const char* text, uint32_t n);
  const String& absolute(const String& folder) { return absolute(folder.Text(), folder.Length()); }
  // Folders resolved so far.
  int32_t count();

private:
  // The answer for a folder not asked before (the lock is held).
  String resolve(const char* text, uint32_t n);
  // The absolute form of a folder's parent, from the folders asked for or
  // from those resolved only as parents (the lock is held).
  const String& parentAbsolute(const char* text, uint32_t n);

  std::mutex mutex_;
  StringHashMap known_;
  StringHashMap parents_;
};

}  // namespace vexa
