// Shortcuts: a shortcut file is a symbolic link whose name ends in ".lnk".
// Its target is kept as an absolute path; its own write time can be set.
#pragma once

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

// The absolute path of the file or folder a symbolic link points to (a
// relative target is taken from the link's folder); empty when the path is
// not a symbolic link or its target does not exist.
String resolveShortcut(const char* path);

// Makes `shortcut` a symbolic link to `target` (a relative target is taken
// from the current directory), replacing an old one, and gives the link
// itself the write time `time` unless it is zero. True on success.
bool createShortcut(const char* shortcut, const char* target, FileTime time = FileTime());

}  // namespace vexa
