// isAppendFile and isCopyFile: the sorting tests of the folder scan.
#include "project/file_sorting.h"

#include <cctype>

#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "project/feature.h"

namespace vexa {

namespace {

// Index of the last slash or backslash of path, or -1.
int32_t lastSeparator(const String& path) {
  for (int32_t i = static_cast<int32_t>(path.Length()) - 1; i >= 0; --i)
    if (path[static_cast<uint32_t>(i)] == '/' || path[static_cast<uint32_t>(i)] == '\\') return i;
  return -1;
}

// The path without its extension and dot ("a/x.h" -> "a/x").
String withoutExtension(const String& path) {
  int32_t dot = path.FindLast(".");
  if (dot <= lastSeparator(path)) return path;
  return path.Left(static_cast<uint32_t>(dot));
}

}  // namespace

bool extensionIsOneOf(const String& extension, const char* const* list) {
  for (; *list; ++list)
    if (extension == *list) return true;
  return false;
}

String lowerExtension(const String& path) {
  int32_t dot = path.FindLast(".");
  if (dot < 0 || dot < lastSeparator(path)) return String();
  String extension = path.Mid(static_cast<uint32_t>(dot) + 1);
  extension.ToLower();
  return extension;
}

// Whether the file at path exists; the folder listing rules out missing
// ones without a status call.
bool companionExists(const String& path, const HashMap<bool>* listing) {
  if (listing && !listing->Contains(path.Text() + lastSeparator(path) + 1)) return false;
  return fileExists(path.Text());
}

bool isAppendFile(const Feature& feature, const String& path, const HashMap<bool>* listing) {
  String extension = lowerExtension(path);
  if (extension == "h") {
    if (feature.noTransform) return true;
    String source = withoutExtension(path);
    source += ".cpp";
    if (companionExists(source, listing)) return true;
    source = withoutExtension(path);
    source += ".c";
    return companionExists(source, listing);
  }
  static const char* const kAppended[] = {"cpp", "cc", "c", "rc", "rc2", "rcinc", "g", "mk",
                                          "hc", "i", "html", "htm", "php", "txt", "hpp", nullptr};
  return extensionIsOneOf(extension, kAppended);
}

bool isCopyFile(const String& path) {
  static const char* const kCopied[] = {"ico", "lib", "dll", "bmp", nullptr};
  return extensionIsOneOf(lowerExtension(path), kCopied);
}

}  // namespace vexa
