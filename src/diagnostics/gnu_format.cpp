// The GNU message form and its switch.
#include "diagnostics/gnu_format.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vexa {

namespace {

// -1: not read yet; 0: off; 1: on. Parses on several threads ask for it;
// each reads the same environment, so a race to fill it is harmless, but it
// must be one atomic value.
std::atomic<int> gnuMode{-1};

}  // namespace

bool gnuDiagnostics() {
  int mode = gnuMode.load(std::memory_order_relaxed);
  if (mode < 0) {
    const char* value = getenv("VEXA_DIAGNOSTICS");
    mode = value && strcmp(value, "gnu") == 0 ? 1 : 0;
    gnuMode.store(mode, std::memory_order_relaxed);
  }
  return mode == 1;
}

void setGnuDiagnostics(bool on) { gnuMode.store(on ? 1 : 0, std::memory_order_relaxed); }

String gnuMessageLine(const char* file, int32_t line, const char* kind, const char* text) {
  String result;
  if (file && *file) {
    String path(file);
    path.ReplaceChar('\\', '/');
    result += path;
    // A message about a whole file (no line, or none yet) stands at its
    // first line: the form has a line, and editors open the file only
    // with one.
    result += ":";
    result.AppendNumber(line > 0 ? line : 1);
  } else {
    result += "vexa";
  }
  result += ": ";
  result += kind && *kind ? kind : "note";
  result += ": ";
  result += text ? text : "";
  result += "\n";
  return result;
}

}  // namespace vexa
