// Folder entries with their kinds, for readers of feature folders: a
// listing that fails says why, and an entry that is no regular file is
// told apart before anyone opens it (opening a FIFO waits for a writer,
// reading a device may never end). Symbolic links are followed.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

enum class EntryKind : uint8_t {
  regular,
  folder,
  fifo,
  socket,
  characterDevice,
  blockDevice,
  other,     // any other kind the host may have
  noStatus,  // the status cannot be read: a dangling link, a link loop, ...
};

struct FolderEntry {
  String name;
  EntryKind kind = EntryKind::noStatus;
  int error = 0;  // errno of the status call for noStatus
};

// The kind of what `path` names, links followed; for noStatus, the errno
// in *error.
EntryKind entryKindOf(const char* path, int* error);

// How a kind that is no regular file is named in messages: "a FIFO",
// "a socket", "a character device", "a block device", "a folder" or
// "no regular file".
const char* entryKindText(EntryKind kind);

// The entries of a folder, without "." and "..", in the host's order, each
// with its kind (a status call only where the listing does not say).
// False, with the errno in *error, when the folder cannot be opened or
// read to its end.
bool listFolderEntries(const char* path, Array<FolderEntry>& entries, int* error);

// 0 when the folder can be entered; otherwise why not: ENOENT or ENOTDIR
// when there is no folder, ELOOP for a loop of symbolic links, EACCES
// without search permission, or what else the host says.
int folderAccessError(const char* path);

// 0 when the process may read the file; otherwise the errno.
int readAccessError(const char* path);

}  // namespace vexa
