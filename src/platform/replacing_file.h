// ReplacingFile: a file written in pieces over a run and put in place of
// its target at once at the end. The pieces go, buffered, to a temporary
// beside the target (".vexa-held-XXXXXX", see isTemporaryName), which
// commit() moves over the target; until then the target keeps its
// old contents, and a process killed meanwhile leaves the target whole and
// only its temporary behind. Opening removes such temporaries of dead
// processes: each writer holds a lock on its temporary while it lives, so
// a temporary nobody holds is a dead one's, and a live writer's is left
// alone. Writes, the close and the rename pass the gate of
// platform/file_changes.h; making the temporary does not (it changes no
// file anybody reads).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/string.h"

namespace vexa {

class ReplacingFile {
public:
  ReplacingFile() = default;
  // An uncommitted file is abandoned: its temporary is removed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Makes the temporary beside path (slashes or backslashes). False, errno
  // set, when it cannot be made, or when the target is a folder (EISDIR) or
  // a file its owner made read-only (EACCES): such a target is never
  // replaced. A link in the target's place is replaced, never followed.
  // The temporary gets the mode of a file created under the umask.
  bool open(const char* path);
  bool isOpen() const { return fd_ >= 0; }
  // The target's path, with slashes.
  const String& path() const { return target_; }

  // Appends n bytes; they reach the temporary in large pieces. False once
  // a write failed (errno of that first failure); later bytes are dropped.
  bool write(const char* data, size_t n);
  // Writes what is buffered and moves the temporary over the target, then
  // closes it. False, errno of the first failure set, when any write or
  // the rename failed (the temporary is then removed and the target stays
  // as it was), or when the last close failed (bytes the system could not
  // keep; the target is replaced by then).
  bool commit();
  // Closes and removes the temporary; the target stays as it was.
  void abandon();

  // Bytes kept back before they are written.
  static constexpr size_t kPiece = 64 * 1024;

private:
  bool flush();
  void fail();

  int fd_ = -1;
  String target_;
  String temporary_;
  String pending_;
  int error_ = 0;  // the first failure's errno; 0 while all went well
};

// Removes, beside target, every temporary of a ReplacingFile that no live
// one holds (".vexa-held-XXXXXX", and "<name of target>.vexa-write-XXXXXX"
// as earlier runs named them).
void removeDeadTemporariesOf(const char* target);

}  // namespace vexa
