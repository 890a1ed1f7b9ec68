// OutputClaims: one producer per generated path.
#include "codegen/output_claims.h"

#include "diagnostics/log_writer.h"

namespace vexa {

// Keeps the first producer of each path under a key with forward slashes, so "gen\a.h" and
// "gen/a.h" collide; a refused claim leaves that entry as it was.
bool OutputClaims::claim(const String& path, const String& producer) {
  String key(path);
  key.ReplaceChar('\\', '/');
  if (const String* first = byPath_.Find(key.Text())) {
    if (*first == producer) return true;
    String text;
    text.Format("generated file %s would be written for %s and for %s", key.Text(), first->Text(), producer.Text());
    LogWriter::reportError(text.Text());
    return false;
  }
  byPath_.Slot(key) = producer;
  return true;
}

}  // namespace vexa
