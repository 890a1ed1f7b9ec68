// Paths relative to a folder and back, by their components, as text.
#include "platform/folder_relative_path.h"

#include <vector>

namespace vexa {

namespace {

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// The components of a path in slashes, empty ones left out.
std::vector<String> components(const char* path) {
  // `path` must not be null, since the loop reads through it at once; both callers check with
  // isAbsolute first.
  std::vector<String> parts;
  const char* p = path;
  while (*p) {
    const char* start = p;
    while (*p && *p != '/') ++p;
    if (p > start) parts.emplace_back(start, static_cast<uint32_t>(p - start));
    if (*p) ++p;
  }
  return parts;
}

}  // namespace

String pathFromFolder(const char* folder, const char* path) {
  if (!isAbsolute(folder) || !isAbsolute(path)) return String(path);
  std::vector<String> from = components(folder);
  std::vector<String> to = components(path);
  // The last component of `path` is never counted as shared, so /w/out seen from /w/out gives
  // "../out" rather than an empty text. From /w/build/vexa/shapes to /w/f/A.h only "w" is shared:
  // three "../" and then "f/A.h".
  size_t shared = 0;
  while (shared < from.size() && shared + 1 < to.size() && from[shared] == to[shared]) ++shared;
  String result;
  for (size_t k = shared; k < from.size(); ++k) result += "../";
  for (size_t k = shared; k < to.size(); ++k) {
    if (k > shared) result += "/";
    result += to[k];
  }
  return result;
}

String pathInFolder(const char* folder, const char* recorded) {
  if (isAbsolute(recorded) || !isAbsolute(folder)) return String(recorded);
  std::vector<String> parts = components(folder);
  for (String& part : components(recorded)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." at the root is dropped, so "./a/../../../../B.h" from /w/out ends as /B.h. The step
      // back is on the text alone: links are not resolved.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  String result;
  for (const String& part : parts) {
    result += "/";
    result += part;
  }
  return result.IsEmpty() ? String("/") : result;
}

}  // namespace vexa
