// PathParts: splitting a path and making its folder absolute.
#include "platform/path_parts.h"

#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

PathParts::PathParts(const char* path) : given(path) {
  String name;
  if (splitFolderAndName(given.Text(), folder, name)) {
    String absolute = folder.IsEmpty() ? String() : absoluteFolder(folder.Text());
    if (!absolute.IsEmpty()) folder = absolute;
  } else {
    name = given;
  }
  if (!splitNameAndExtension(name.Text(), baseName, extension)) baseName = name;
  key = folder;
  key += "/";
  key += baseName;
}

}  // namespace vexa
