// Link files: a "*.link" file names a folder by a path relative to its own
// folder. Beside it may stand a shortcut ("*.lnk") to the same folder;
// syncLinkPair keeps the two in step by their write times.
#pragma once

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

// The absolute folder named by the first line of a link file (an empty
// line names the link file's own folder); empty when the file cannot be
// opened or the folder cannot be entered.
String readLinkFile(const char* path);

// Writes the path of `target` relative to `folder` (the folder that holds
// the link file) as the whole content of the link file, without a line end,
// and gives it the write time `time` unless that is zero. A relative text
// that still starts with a drive ("X:") is reported on the console as
// "failed to create relpath: <folder> / <target>" and written all the same.
bool writeLinkFile(const char* path, const char* folder, const char* target,
                   FileTime time = FileTime());

// Keeps `folder`/`name`.lnk and `folder`/`name`.link pointing at `target`:
// of two existing files the older is rewritten and gets the newer one's
// write time (equal times change nothing); a missing link file is written
// with the shortcut's time; a missing shortcut is created with the link
// file's time, or with no time when neither exists. False when a rewrite
// failed.
bool syncLinkPair(const char* folder, const char* name, const char* target);

}  // namespace vexa
