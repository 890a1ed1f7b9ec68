// Location: a source position (file and line) shared by every token of one
// line, and carried by front-end messages. Reference counted through Handle.
// It has no virtual table: 12 bytes, of which millions are alive at once.
//
// A location is never changed after it is made: the tokens of a file and
// their clones share it across threads (parsed, composed and let go on the
// pool's threads), so only its count changes, and that is atomic.
#pragma once

#include <cstdint>

#include "core/handle.h"
#include "core/str_hash_table.h"
#include "core/string.h"

namespace vexa {

struct Location : RefCounted<Location> {
  Location(DString f, int32_t l) : file(f), line(l) {}

  // Locations shared through handles come from the scanner's pool, which
  // sets this, when it first takes storage, to the function that takes a
  // location back once its last handle lets go. A location made otherwise
  // lives where it was made (on the stack) and is never handed round.
  static inline void (*giveBack)(Location*) = nullptr;
  static void destroy(Location* location);

  const DString file;      // the unit name
  const int32_t line = -1;  // 1-based; -1 before the first token

  // "file:line"
  String Text() const {
    String s(file.Text());
    s += ":";
    s.AppendNumber(line);
    return s;
  }
};

using LocationRef = Handle<Location>;

// Same object, or both present with equal file texts and lines.
inline bool SameLocation(const Location* a, const Location* b) {
  if (a == b) return true;
  return a && b && a->file == b->file && a->line == b->line;
}

}  // namespace vexa
