// Helpers for the code generator's tests: scanned units, token look-up,
// generated files kept in memory (or on disk where a test needs them
// there), and a clean registry and writer options.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "codegen/generated_file.h"
#include "frontend/scanner.h"
#include "frontend/unit.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {

inline std::unique_ptr<Unit> scanUnit(const char* name, const char* text) {
  static Scanner scanner(nullptr);
  auto unit = std::make_unique<Unit>(name);
  scanner.scanText(text, static_cast<uint32_t>(strlen(text)), *unit);
  return unit;
}

// The nth token (from 1) of the unit whose text equals `text`.
inline Token* findToken(const Unit& unit, const char* text, int nth = 1) {
  for (Token* t = unit.tokens.first(); t; t = t->nextToken())
    if (t->text == text && --nth == 0) return t;
  ADD_FAILURE() << "no token " << text;
  return nullptr;
}

inline std::string fileText(const String& path) {
  String contents;
  if (!readWholeFile(path.Text(), contents)) return "<missing>";
  return std::string(contents.Text(), contents.Length());
}

// Generated files kept in memory: what a test's writer wrote, by path.
class MemoryStore : public GeneratedFileStore {
public:
  bool read(const String& path, String& contents, FileTime& time) override {
    auto it = files.find(path.Text());
    if (it == files.end()) return false;
    contents.Assign(it->second.data(), static_cast<uint32_t>(it->second.size()));
    time = times[path.Text()];
    return true;
  }
  bool write(const String& path, const String&, const String& contents) override {
    files[path.Text()] = std::string(contents.Text(), contents.Length());
    times[path.Text()] = FileTime::now();
    return true;
  }
  bool setTime(const String& path, FileTime time) override {
    times[path.Text()] = time;
    return true;
  }

  std::map<std::string, std::string> files;
  std::map<std::string, FileTime> times;
};

// Every test starts with default writer options and an empty file
// registry; what it writes stays in memory unless it asks for the disk.
class CodegenTest : public ::testing::Test {
protected:
  void SetUp() override {
    GeneratedFile::closeAll();
    GeneratedFile::useStore(&store);
  }
  void TearDown() override {
    GeneratedFile::closeAll();
    GeneratedFile::useStore(nullptr);
  }
  // Files go to a temporary folder on disk instead (for tests that compile
  // what was written, or look at the files themselves).
  void useDisk() {
    GeneratedFile::useStore(nullptr);
    disk = std::make_unique<TempFolder>();
  }
  String root() const { return disk ? disk->root() : String("mem"); }
  String path(const char* relative) const {
    String p = root();
    p += "/";
    p += relative;
    return p;
  }
  // What was written at path: in memory, or on disk after useDisk.
  std::string fileText(const String& path) {
    if (disk) return vexa::fileText(path);
    auto it = store.files.find(path.Text());
    return it == store.files.end() ? "<missing>" : it->second;
  }
  bool fileExists(const char* path) { return disk ? vexa::fileExists(path) : store.files.count(path) > 0; }
  GeneratedFile* generatedFile(const char* name) { return GeneratedFile::get(path(name).Text(), writer); }
  // Prints first..last into a fresh file and gives back its text.
  std::string printed(const Token* first, const Token* last, const char* start = nullptr,
                      const char* stop = nullptr, const char* name = "out.h") {
    GeneratedFile* f = generatedFile(name);
    f->printTokens(first, last, start, stop);
    f->close();
    return fileText(f->path);
  }

  WriterOptions writer;
  MemoryStore store;
  std::unique_ptr<TempFolder> disk;
};

}  // namespace vexa
