// TextOutput: where printed tokens and units go. A small byte sink so that
// the same printing code can fill a String, a file or standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/string.h"

namespace vexa {

class TextOutput {
public:
  virtual ~TextOutput() = default;
  virtual void write(const char* p, uint32_t n) = 0;
  void write(const char* s) { write(s, static_cast<uint32_t>(strlen(s))); }
};

// Appends to a String owned by the caller.
class StringOutput : public TextOutput {
public:
  explicit StringOutput(String& target) : target_(target) {}
  void write(const char* p, uint32_t n) override { target_.Append(p, n); }
  using TextOutput::write;

private:
  String& target_;
};

// Writes to a stdio stream owned by the caller (standard output, a file).
class FileOutput : public TextOutput {
public:
  explicit FileOutput(FILE* file) : file_(file) {}
  void write(const char* p, uint32_t n) override {
    if (n) fwrite(p, 1, n, file_);
  }
  using TextOutput::write;

private:
  FILE* file_;
};

}  // namespace vexa
