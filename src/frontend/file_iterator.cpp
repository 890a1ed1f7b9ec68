// FileIterator: compiling and matching its pattern.
#include "frontend/file_iterator.h"

namespace vexa {

// Compiles a POSIX expression once, in the constructor; compiled_ then records whether matches and
// the destructor may use pattern_.
bool compilePattern(const char* text, regex_t* pattern, MessageStream* messages) {
  int status = regcomp(pattern, text ? text : "", REG_EXTENDED | REG_NOSUB);
  if (status == 0) return true;
  if (messages) {
    char reason[256];
    regerror(status, pattern, reason, sizeof(reason));
    *messages << Severity::error << "RegComp: " << reason << endm;
  }
  return false;
}

FileIterator::FileIterator(const char* pattern, MessageStream* messages) {
  compiled_ = compilePattern(pattern, &pattern_, messages);
}

FileIterator::~FileIterator() {
  // After a failed regcomp the contents of pattern_ are undefined, so regfree must be skipped.
  if (compiled_) regfree(&pattern_);
}

bool FileIterator::matches(const char* path) const {
  return compiled_ && regexec(&pattern_, path, 0, nullptr, 0) == 0;
}

}  // namespace vexa
