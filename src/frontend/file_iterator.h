// FileIterator: walks the files of a SourceFileSet through a POSIX
// extended regular expression (".*" unless told otherwise). It keeps the
// compiled pattern, the index of the next file and the current file name.
#pragma once

#include <regex.h>

#include <cstdint>

#include "core/string.h"
#include "diagnostics/message_stream.h"

namespace vexa {

class FileIterator {
public:
  // A pattern that does not compile is reported as "RegComp: " and the
  // library's text (severity error) on `messages` (may be null); the
  // iterator then matches nothing.
  explicit FileIterator(const char* pattern = ".*", MessageStream* messages = nullptr);
  ~FileIterator();
  FileIterator(const FileIterator&) = delete;
  FileIterator& operator=(const FileIterator&) = delete;

  // True when the pattern matches somewhere in `path`.
  bool matches(const char* path) const;
  bool compiled() const { return compiled_; }

  int32_t index = 0;  // of the next file to look at
  String current;     // the file returned last; empty at the end

private:
  regex_t pattern_;
  bool compiled_ = false;
};

// Compiles `text` as an extended expression without sub-match reporting;
// on failure reports "RegComp: ..." on `messages` and returns false.
bool compilePattern(const char* text, regex_t* pattern, MessageStream* messages);

}  // namespace vexa
