// FolderCache: absolute folders, resolved once each.
#include "platform/folder_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"

namespace vexa {

namespace {

// True for a last path component that names an entry of its parent, not
// the parent itself or the one above it.
bool isPlainName(const char* text, uint32_t n) {
  if (n == 0) return false;
  if (n == 1 && text[0] == '.') return false;
  if (n == 2 && text[0] == '.' && text[1] == '.') return false;
  for (uint32_t i = 0; i < n; ++i)
    if (text[i] == '\\') return false;
  return true;
}

}  // namespace

const String& FolderCache::absolute(const char* text, uint32_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool created = false;
  String& known = known_.SlotEntry({text, n}, &created)->value;
  if (created) {
    // A folder resolved before as another's parent keeps that answer.
    const String* asParent = parents_.Find(text, n);
    known = asParent ? *asParent : resolve(text, n);
  }
  return known;
}

String FolderCache::resolve(const char* text, uint32_t n) {
  // A folder that is a real folder (not a link) inside an absolute parent
  // is the parent's absolute form and its own name: the same answer that
  // resolving the whole path gives, without one system call per
  // component. The folders of a product line's modules are siblings.
  uint32_t slash = n;
  while (slash > 0 && text[slash - 1] != '/') --slash;
  if (n > 0 && text[0] == '/' && slash > 1 && isPlainName(text + slash, n - slash)) {
    const String& parent = parentAbsolute(text, slash - 1);
    if (!parent.IsEmpty()) {
      String path(text, n);
      struct stat status;
      if (lstat(path.Text(), &status) == 0 && S_ISDIR(status.st_mode) && access(path.Text(), X_OK) == 0) {
        String absolute = parent;
        if (absolute != "/") absolute += "/";
        absolute.Append(text + slash, n - slash);
        return absolute;
      }
    }
  }
  return absoluteFolder(String(text, n).Text());
}

const String& FolderCache::parentAbsolute(const char* text, uint32_t n) {
  if (String* known = known_.Find(text, n)) return *known;
  bool created = false;
  String& parent = parents_.SlotEntry({text, n}, &created)->value;
  if (created) parent = absoluteFolder(String(text, n).Text());
  return parent;
}

int32_t FolderCache::count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return known_.Count();
}

}  // namespace vexa
