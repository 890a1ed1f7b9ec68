// Helpers shared by the fuzz harnesses: splitting one input into named
// files, turning fuzzed names into safe file names, writing scratch files
// and keeping the system's console lines out of the fuzzer's output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/console.h"
#include "platform/temp_folder.h"

namespace vexa::fuzz {

// One file of a fuzz input.
struct InputPart {
  std::string name;  // as written after "=== " (empty for the text before the first)
  std::string text;
};

// Splits the input at lines "=== <name>": each such line starts a part
// named by the rest of the line, up to maxNamed parts; after that a "=== "
// line is text of the last part. Text before the first such line is a
// part with an empty name, dropped when empty.
inline std::vector<InputPart> splitParts(const uint8_t* data, size_t size, size_t maxNamed) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string mark = "=== ";
  std::vector<InputPart> parts(1);
  size_t at = 0;
  while (at < input.size()) {
    size_t lineEnd = input.find('\n', at);
    size_t next = lineEnd == std::string::npos ? input.size() : lineEnd + 1;
    if (parts.size() - 1 < maxNamed && input.compare(at, mark.size(), mark) == 0) {
      size_t nameEnd = lineEnd == std::string::npos ? input.size() : lineEnd;
      parts.push_back({input.substr(at + mark.size(), nameEnd - at - mark.size()), std::string()});
    } else {
      parts.back().text.append(input, at, next - at);
    }
    at = next;
  }
  if (parts.front().text.empty()) parts.erase(parts.begin());
  return parts;
}

// A file name made of the name's letters, digits and underscores (at most
// 24 of them), or fallback when none is left.
inline std::string safeName(const std::string& name, const char* fallback) {
  std::string out;
  for (char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (keep && out.size() < 24) out += c;
  }
  return out.empty() ? std::string(fallback) : out;
}

// Writes a scratch file; false when it could not be written.
inline bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The harness's scratch folder (one per process) with the given folders
// in it, made on first use and removed when the process exits.
inline const TempFolder& scratchFolder(const char* prefix, std::initializer_list<const char*> folders = {}) {
  static TempFolder folder(prefix);
  static bool made = [&] {
    for (const char* name : folders) mkdir(folder.path(name).Text(), 0700);
    return true;
  }();
  (void)made;
  return folder;
}

// Sends the console channels to /dev/null for the process, once: the
// harnesses run millions of inputs, and what the system prints is not
// what they check.
inline void quietConsole() {
  static bool done = false;
  if (done) return;
  done = true;
  FILE* sink = fopen("/dev/null", "w");
  if (sink) Console::redirect(sink, sink);
}

}  // namespace vexa::fuzz
