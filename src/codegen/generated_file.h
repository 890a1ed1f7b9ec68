// GeneratedFile: one file the compiler writes, for the whole run. Files are
// kept in a process-wide registry by path. The first write takes the
// contents and time the file had before (so a class with nothing to write
// creates no file); the text is built in memory and written once, whole,
// when the file is closed, and an unchanged output can keep its old
// modification time. Token ranges are printed into it with "#line"
// directives wherever the printed text stops following its source.
#pragma once

#include "codegen/generated_file_store.h"
#include "codegen/writer_options.h"
#include "core/string.h"
#include "frontend/text_output.h"
#include "frontend/token.h"
#include "platform/file_time.h"

namespace vexa {

class GeneratedFile {
public:
  // The file of a path, made on the first request with the writer's
  // options; "\" counts as "/". Safe to call from several threads.
  static GeneratedFile* get(const char* path, const WriterOptions& options);
  // Where files are read and written: the disk unless a test puts another
  // store there (null: the disk again).
  static void useStore(GeneratedFileStore* store);
  // Closes and forgets every generated file (the end of a run).
  static void closeAll();
  // The number of files in the registry, for tests.
  static int registeredCount();

  GeneratedFile(const GeneratedFile&) = delete;
  GeneratedFile& operator=(const GeneratedFile&) = delete;

  // The text being written; the first use after making or closing the
  // file starts it.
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

  // Writes the new contents when the text was started, as the file's
  // whole contents; a file that cannot be written is reported as an error
  // with the system's reason, and counts as failed.
  void close();
  // Whether the contents differ from those before the run; false when the
  // file was never opened for writing. Cached once the file is closed. A
  // file that failed to be written is always changed: what is on disk is
  // not what the run made.
  bool changed();
  // Ends the text as close does, but leaves it unwritten until commit, so
  // that texts made on several threads reach the disk in the run's order.
  void finish();
  // Writes the text finish ended, as close writes it.
  void commit();
  // Lets go of the new contents once they are written: the answer of
  // changed is kept. (A later write starts a new text anyway.)
  void releaseText();
  // Forgets a text that finish ended and that will never be
  // written (its run failed before it was written): the file is as if it
  // had not been opened in this run.
  void discardHeld();
  // Gives the file back the modification time it had before the run (not
  // a file that failed to be written); a failure is reported.
  void restoreTime();
  // Whether writing the file failed in this run.
  bool failed() const { return failed_; }

  String path;       // with slashes
  String folder;     // before the last "/"; empty without one
  String name;       // file name without extension
  String extension;  // after the file name's last dot; may be empty
  bool isJava = false;
  bool lineDirectives = true;
  const Token* lastPrinted = nullptr;
  bool continuesLine = false;
  String namespaceName;  // the writer's namespace when the file was made
  bool noline = false;   // no "#line" directives
  bool namespaceOpen = false;
  String previousContents;
  String newContents;
  bool opened = false;
  bool changedKnown = false;
  bool changedValue = false;
  FileTime previousTime;

private:
  GeneratedFile(const String& path, const WriterOptions& options);
  ~GeneratedFile();

  void open();
  // The "#line" decision for a token about to be printed.
  void lineRule(const Token* t);
  void printToken(const Token* t);
  // An include directive met inside an open namespace block is printed
  // outside it; returns the directive's last printed token.
  const Token* printIncludeOutsideNamespace(const Token* t, const Token* last);

  StringOutput output_{newContents};
  // Writes newContents to the store; false, reported, when it fails.
  void writeToStore();

  bool writing_ = false;  // the text was started and not yet written
  bool writePending_ = false;  // ended by finish, not written yet
  bool failed_ = false;
};

}  // namespace vexa
