// FolderCache: absolute folders, resolved once each.
#include "platform/folder_cache.h"

#include "platform/folders.h"

namespace vexa {

const String& FolderCache::absolute(const char* text, uint32_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool created = false;
  String& known = known_.SlotEntry({text, n}, &created)->value;
  if (created) known = absoluteFolder(String(text, n).Text());
  return known;
}

int32_t FolderCache::count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return known_.Count();
}

}  // namespace vexa
