// File changes: the gate every call that changes a file on disk passes
// (writing, renaming, removing, setting a time, making a folder), in the
// order the run makes
// them. It has two users:
// - the driver's watcher, told of each file before the first change to it,
//   so that what a run is about to write is recorded before it is written;
// - a fault hook for tests, read from the environment once:
//     VEXA_FAULT_AT=n     the n-th change fails, errno VEXA_FAULT_ERRNO
//                         (a number; ENOSPC when not set);
//     VEXA_FAULT_KILL=n   the process is killed (SIGKILL) at the n-th change;
//                         a write then first puts down half of its bytes;
//     VEXA_FAULT_TRACE=f  each change is appended to f as "n operation path";
//     VEXA_FAULT_PAUSE=n  the process stops before the n-th change (after
//                         tracing it) until the file VEXA_FAULT_RESUME
//                         names exists, so that a test can act while a run
//                         is halfway.
//   Changes are counted from 1 over the whole process; changes from
//   several threads pass the gate one at a time. With
//     VEXA_FAULT_OP=operation  and/or  VEXA_FAULT_PATH=end of a path
//   VEXA_FAULT_AT counts only the changes of that operation and to paths
//   that end so (VEXA_FAULT_OP=write VEXA_FAULT_PATH=/A.h VEXA_FAULT_AT=1:
//   every run fails at its first write to A.h, as on a full disk).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexa {

// Asked before a file is changed, with its path (slashes); answers false,
// errno set, to refuse the change. Not asked for the changes it makes
// itself.
using FileChangeWatcher = bool (*)(const char* path, void* context);
// Puts a watcher in place (null: none).
void watchFileChanges(FileChangeWatcher watcher, void* context);
// Takes the watcher away when it is the one with this context.
void unwatchFileChanges(void* context);

// Before a change of `operation` (such as "write", "rename", "utime") to
// path: true when it may go ahead; false, errno set, when the watcher
// refused it or the fault hook makes it fail. May not return at all (the
// fault hook's kill).
bool fileChangeAllowed(const char* operation, const char* path);
// Whether the fault hook counts or traces the changes (one of its
// variables is set): then the order of changes is what it sees, and they
// must come in the run's order, one after another.
bool fileChangesCounted();
// Before a folder is made at path: as fileChangeAllowed for the operation
// "mkdir", but the watcher is not asked: it records files, and folders
// stay in place whatever a cleanup removes.
bool folderCreationAllowed(const char* path);
// Before a write of n bytes to fd: as fileChangeAllowed; when the fault
// hook kills the process here, half of the bytes are written first.
bool fileWriteAllowed(int fd, const char* data, size_t n, const char* path);

// How many changes this process has brought to the gate above, or told of
// with noteFileChange, so far (asked from any thread). What a reader kept
// of the disk may be out of date once the count has moved.
uint64_t fileChangeCount();
// Tells of a change made without the gate: a shortcut put in place, a file
// removed while a folder is emptied.
void noteFileChange();

}  // namespace vexa
