// Path texts: separators, splitting and relative paths.
#include "platform/path_text.h"

#include <cctype>
#include <cstring>

namespace vexa {

namespace {

// Splits, trims and compares paths as plain text, without asking the file system. The splitting
// functions find the last separator of either kind and cut there. The comparing functions first
// bring both paths to slashes without trailing separators, then walk them component by component;
// the common part found this way gives both the shared leading path and the point where a relative
// path starts to climb.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Index of the last separator of `path`, or -1.
int32_t lastSeparator(const char* path) {
  int32_t last = -1;
  for (int32_t i = 0; path[i]; ++i)
    if (isSeparator(path[i])) last = i;
  return last;
}

// Both paths in slashes without trailing separators.
String normalised(const char* path) {
  String s = withSlashes(path);
  // A path made only of separators becomes empty here.
  trimTrailing(s, "/\\");
  return s;
}

bool sameIgnoringCase(const char* a, const char* b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The count is needed beside the length: "/tmp/a" and "/home/xyz" share just the empty component
// before the first slash, one match that ends at 0.
struct CommonPart {
  uint32_t length = 0;      // end of the last matching component
  uint32_t components = 0;  // how many components matched
};

// Walks two slash-only paths component by component.
CommonPart commonPart(const String& a, const String& b) {
  CommonPart common;
  uint32_t start = 0;
  for (;;) {
    uint32_t endA = start, endB = start;
    while (endA < a.Length() && a[endA] != '/') ++endA;
    while (endB < b.Length() && b[endB] != '/') ++endB;
    bool lastA = endA == a.Length(), lastB = endB == b.Length();
    // For "C:/w" and "C:/w/x", w ends at 4 in both but is last in only one, so the common part
    // stays "C:".
    if (endA != endB || lastA != lastB) break;
    if (!sameIgnoringCase(a.Text() + start, b.Text() + start, endA - start)) break;
    common.length = endA;
    ++common.components;
    if (lastA) break;
    start = endA + 1;
  }
  return common;
}

}  // namespace

void toSlashes(String& path) { path.ReplaceChar('\\', '/'); }

void toBackslashes(String& path) { path.ReplaceChar('/', '\\'); }

String withSlashes(const char* path) {
  String s(path);
  toSlashes(s);
  return s;
}

String folderOf(const char* path) {
  if (!path) return String();
  int32_t last = lastSeparator(path);
  if (last < 0) return String();
  return String(path, static_cast<uint32_t>(last));
}

String fileNameOf(const char* path) {
  if (!path) return String();
  // Without a separator the index is -1, so adding 1 starts at the whole text.
  return String(path + lastSeparator(path) + 1);
}

bool splitFolderAndName(const char* path, String& folder, String& name) {
  if (!path) return false;
  int32_t last = lastSeparator(path);
  if (last < 0) return false;
  folder = String(path, static_cast<uint32_t>(last));
  name = String(path + last + 1);
  return true;
}

bool splitNameAndExtension(const char* fileName, String& base, String& extension) {
  if (!fileName) return false;
  // The dot is sought after the last separator, so "dir.v2/noext" is not split; the base still
  // keeps the folder, as in "dir.v2/f".
  const char* name = fileName + lastSeparator(fileName) + 1;
  const char* dot = strrchr(name, '.');
  if (!dot) return false;
  base = String(fileName, static_cast<uint32_t>(dot - fileName));
  extension = String(dot + 1);
  return true;
}

void trimTrailing(String& path, const char* set) {
  uint32_t n = path.Length();
  while (n > 0 && strchr(set, path[n - 1])) --n;
  if (n < path.Length()) path = path.Left(n);
}

String commonLeadingPath(const char* a, const char* b) {
  String first = normalised(a);
  String second = normalised(b);
  return first.Left(commonPart(first, second).length);
}

String relativePath(const char* base, const char* target) {
  String from = normalised(base);
  String to = normalised(target);
  // This compares text lengths, not depths: "C:/a" has 4 characters against 11 in "C:/work/src"
  // and comes back unchanged.
  if (to.Length() < from.Length()) return to;
  CommonPart common = commonPart(from, to);
  // Nothing in common (another drive, or a relative and an absolute
  // path): no relative path exists, so the target stays as it is.
  if (common.components == 0) return to;
  // Skips the slash after the common part as well, so "/tmp/a" with a common length of 0 leaves
  // "tmp/a".
  String restFrom = from.Mid(common.length < from.Length() ? common.length + 1 : common.length);
  String restTo = to.Mid(common.length < to.Length() ? common.length + 1 : common.length);
  String result;
  // The whole base matches only when both paths end together, so the target's rest is empty too.
  if (restFrom.IsEmpty()) {
    result = "./";
  } else {
    // One step up for the first remaining component and one for each slash: "src/a" gives
    // "../../".
    result = "../";
    for (uint32_t i = 0; i < restFrom.Length(); ++i)
      if (restFrom[i] == '/') result += "../";
  }
  result += restTo;
  return result;
}

bool isShortcutName(const char* path) {
  if (!path) return false;
  size_t n = strlen(path);
  return n >= 4 && strcmp(path + n - 4, ".lnk") == 0;
}

}  // namespace vexa
