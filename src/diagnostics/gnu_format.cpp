// The GNU message form and its switch.
#include "diagnostics/gnu_format.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vexa {

namespace {

// -1: not read yet; 0: off; 1: on. Asked by the parses on the thread pool.
std::atomic<int> gnuMode{-1};

}  // namespace

bool gnuDiagnostics() {
  if (gnuMode < 0) {
    const char* value = getenv("VEXA_DIAGNOSTICS");
    gnuMode = value && strcmp(value, "gnu") == 0 ? 1 : 0;
  }
  return gnuMode == 1;
}

void setGnuDiagnostics(bool on) { gnuMode = on ? 1 : 0; }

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
