// Equation: one equation file read into its kept lines and its entries in
// composition order, following imports (with prefixes and aliases) and
// "compose static" sections.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/string.h"
#include "project/equation_entry.h"

namespace vexa {

class Equation {
public:
  explicit Equation(bool ownsEntries = true);
  ~Equation();
  Equation(const Equation&) = delete;
  Equation& operator=(const Equation&) = delete;

  String extension{"equation"};
  String path;    // absolute path of the file read
  String folder;  // absolute folder of the file
  String name;    // file name without ".equation": the equation's name
  Array<String> lines;              // kept lines (trimmed, no comments)
  Array<EquationEntry*> entries;    // in composition order
  bool ownsEntries;  // false for an equation read only to be imported
  bool mopInfo = false;       // an entry "MetaLevelProgram.MOP.Info" is present
  bool runtimeAdapt = false;  // an entry "MetaLevelProgram.MOP.RuntimeAdapt" is present
  bool dynamic = false;       // some entry is dynamic
  // The absolute paths of the files its imports read, nested ones too.
  Array<String> importedFiles;

  // Reads the file (slashes only; ".equation" is appended when the text
  // holds no "equation") with its imports. False when it or an import
  // cannot be read, the imports form a cycle, or a feature is listed twice
  // (also through imports).
  bool load(const String& path);

  // The statement "import <text>" of a file read from fromPath: loads the
  // named equation beside it and takes over its entries, prefixed with the
  // alias and ".", at the end or (atFront) ahead of the existing entries.
  bool import(const String& fromPath, const String& text, bool atFront);

  // Some entry's `name` equals name exactly.
  bool contains(const char* name) const;
  EquationEntry* find(const char* name) const;

  // Puts entry right after `after` (at the end when after is not present)
  // and updates the flags. The equation owns the entry from then on.
  void insertAfter(EquationEntry* entry, const EquationEntry* after);

  // Drops (and deletes) the entries made for derivatives.
  void removeDerived();

  // Appends the non-empty configName of every entry, in order, each name
  // once: entries that share a configuration name share one switch.
  void configNames(Array<String>& names) const;

  // The parts of load, usable on their own: the file-name rules, and the
  // statements of already-read contents (imports resolved from fromPath).
  void setFileName(const String& path);
  bool readText(const String& text, const String& fromPath);

  // Marks a chain of files being loaded, innermost first, so that an import
  // of a file already on the chain is refused instead of recursing.
  struct LoadChain {
    const String* path;
    const LoadChain* outer;
    int32_t depth;  // 0 for the file the chain starts from
  };

  // How deep imports may nest. Each level is a nested load on the stack; no
  // product line written by hand comes near it.
  static constexpr int32_t kMaxImportDepth = 200;

private:
  bool load(const String& path, const LoadChain* outer);
  void noteEntry(const EquationEntry& entry);
  void reset();
  bool checkRepeatedFeatures() const;
  bool checkWords(const EquationEntry& entry, int32_t line) const;
  bool checkUnitName(const EquationEntry& entry, int32_t line) const;

  const LoadChain* chain_ = nullptr;  // set while this equation's file is read
  int32_t statementLine_ = 0;         // the line of the import being read
  // For an imported equation: the file and line of the import statement.
  String importedAtFile_;
  int32_t importedAtLine_ = 0;
};

}  // namespace vexa
