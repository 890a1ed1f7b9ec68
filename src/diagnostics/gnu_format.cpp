// The GNU message form and its switch.
#include "diagnostics/gnu_format.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vexa {

namespace {

// -1: not read yet; 0: off; 1: on. Asked first, it may be, by several
// threads at once (messages of files parsed ahead); each reads the same.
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
    if (line != 0) {
      result += ":";
      result.AppendNumber(line);
    }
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
