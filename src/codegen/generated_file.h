// GeneratedFile: one file the compiler writes, for the whole run. Files are
// kept in a process-wide registry by path, opened lazily by the first
// write (so a class with nothing to write creates no file), and remember
// their contents before and after the run so that an unchanged output can
// keep its old modification time. Token ranges are printed into it with
// "#line" directives wherever the printed text stops following its source.
#pragma once

#include <cstdio>

#include "core/string.h"
#include "frontend/text_output.h"
#include "frontend/token.h"
#include "platform/file_time.h"

namespace vexa {

class GeneratedFile {
public:
  // The file of a path, made on the first request; "\" counts as "/".
  static GeneratedFile* get(const char* path);
  // Closes and forgets every generated file (the end of a run).
  static void closeAll();
  // The number of files in the registry, for tests.
  static int registeredCount();

  GeneratedFile(const GeneratedFile&) = delete;
  GeneratedFile& operator=(const GeneratedFile&) = delete;

  // The open stream, opened on first use; null when it cannot be opened.
  TextOutput* stream();
  void write(const char* text);
  void write(const char* text, uint32_t length);
  void write(const String& text) { write(text.Text(), text.Length()); }

  // Prints first through last (to the end of the list when last is null).
  // With a start text, the tokens up to and including the first one with
  // that text are skipped; with a stop text, the range ends after the first
  // printed token with that text.
  void printTokens(const Token* first, const Token* last, const char* startText = nullptr,
                   const char* stopText = nullptr);

  // Closes the stream when open and reads the new contents back.
  void close();
  // Whether the contents differ from those before the run; false when the
  // file was never opened for writing. Cached once the file is closed.
  bool changed();
  // Gives the file back the modification time it had before the run.
  void restoreTime();

  String path;       // with slashes
  String folder;     // before the last "/"; empty without one
  String name;       // file name without extension
  String extension;  // after the file name's last dot; may be empty
  bool isJava = false;
  bool lineDirectives = true;
  const Token* lastPrinted = nullptr;
  bool continuesLine = false;
  String namespaceName;  // the option's value when the file was made
  bool namespaceOpen = false;
  String previousContents;
  String newContents;
  bool opened = false;
  bool changedKnown = false;
  bool changedValue = false;
  FileTime previousTime;

private:
  explicit GeneratedFile(const String& path);
  ~GeneratedFile();

  bool open();
  // The "#line" decision for a token about to be printed.
  void lineRule(const Token* t);
  void printToken(const Token* t);
  // An include directive met inside an open namespace block is printed
  // outside it; returns the directive's last printed token.
  const Token* printIncludeOutsideNamespace(const Token* t, const Token* last);

  FILE* file_ = nullptr;
  FileOutput* output_ = nullptr;
  bool openFailed_ = false;
};

}  // namespace vexa
