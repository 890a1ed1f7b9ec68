// Files: reading, writing, copying and removing whole files, and setting
// their times. Paths may hold backslashes. Every operation answers false on
// a missing or unusable path, with errno telling why, and never reports by
// itself. Every change passes the gate of platform/file_changes.h.
#pragma once

#include <limits.h>

#include <cstddef>
#include <cstdint>

#include "core/string.h"
#include "platform/file_time.h"

namespace vexa {

// The whole file as untranslated bytes into `contents` (replacing what it
// held); false when the file cannot be opened or read.
bool readWholeFile(const char* path, String& contents);
// Writes `n` bytes as the whole content of a file (created with mode 0666
// less the umask, or emptied); false on failure.
bool writeWholeFile(const char* path, const char* data, uint32_t n);
// Writes `n` bytes as the whole new content of a file, atomically: they go
// to a temporary file beside it (see temporaryBeside), which is then moved
// over it, with `mode` less the umask. A link in its place is replaced,
// never followed; a folder, or a file that could not be written in place
// (read-only), is not replaced (EISDIR, EACCES). A failed write leaves the
// file as it was; false on failure.
bool replaceWholeFile(const char* path, const char* data, uint32_t n, uint32_t mode = 0666);
// Appends `n` bytes to a file, created when missing (never through a
// link); false on failure.
bool appendToFile(const char* path, const char* data, uint32_t n);
// As readWholeFile, for a regular file only: a link (ELOOP) or anything
// else (EINVAL) is not read. With time, also its modification time.
bool readRegularFile(const char* path, String& contents, FileTime* time = nullptr);

// What the temporaries beside a file being replaced carry in their names.
// They are named on their own, short whatever the file's name is, so that
// every name the system allows can be written: ".vexa-write-XXXXXX",
// ".vexa-copy-XXXXXX" and ".vexa-held-XXXXXX" (see replacing_file.h);
// earlier runs put the file's name in front ("<file>.vexa-write-XXXXXX").
inline constexpr const char* kTemporaryMark = ".vexa-";
// Whether a file name is that of such a temporary, left by a run that died.
bool isTemporaryName(const char* name);
// The template for mkstemp of a temporary of the kind `what` ("write",
// "copy", "held") in the folder of target (slashes): "<folder>/.vexa-
// <what>-XXXXXX"; false, errno ENAMETOOLONG, when it does not fit.
bool temporaryBeside(const String& target, const char* what, char (&name)[PATH_MAX]);
// The mode a file created with `mode` gets under the process's umask.
uint32_t newFileMode(uint32_t mode = 0666);

// Writes all n bytes to fd, each piece through the gate of file changes
// with path naming the file; false, errno set (ENOSPC for a write that
// takes nothing), when a write fails or is refused.
bool writeAllTo(int fd, const char* data, size_t n, const char* path);
// Whether the file at hostPath (slashes only) may be replaced by a new
// one: not a folder (EISDIR), nor a file its owner made read-only
// (EACCES); a missing file or a link (replaced itself, never followed) may.
bool mayReplaceFile(const char* hostPath);

// "<what>: <the system's text for error>", the form of every report of a
// failed file operation.
String failureText(const char* what, int error);

// Copies a file to `to`, replacing a file there, with the source's
// permission bits and write time. The new content is written beside `to`
// and moved over it at the end, so a failed copy leaves `to` as it was.
bool copyFile(const char* from, const char* to);
// Removes a file (not a folder); true on success.
bool removeFile(const char* path);

// Sets the write time of an existing file to exactly `time`; with
// `alsoAccessTime`, the access time too (this host keeps no settable
// creation time). A shortcut gets the time of the link itself.
bool setModificationTime(const char* path, FileTime time, bool alsoAccessTime = false);
// Sets only the write time; other times stay.
inline bool setWriteTime(const char* path, FileTime time) {
  return setModificationTime(path, time, false);
}
// Sets only the write time to the current system time.
bool setWriteTimeToNow(const char* path);

}  // namespace vexa
