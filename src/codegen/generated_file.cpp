// GeneratedFile: the registry, lazy opening, token printing with "#line"
// directives, and the before/after contents of a generated file.
#include "codegen/generated_file.h"

#include <cerrno>
#include <mutex>

#include "codegen/code_writer.h"
#include "codegen/output_condition.h"
#include "codegen/throws_clause.h"
#include "codegen/token_edits.h"
#include "core/hash_map.h"
#include "core/string_literal.h"
#include "diagnostics/log_writer.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "platform/path_prefix_map.h"

namespace vexa {

namespace {

HashMap<GeneratedFile*>& registry() {
  static HashMap<GeneratedFile*> files;
  return files;
}

// Classes written on several threads look their files up at once.
std::mutex& registryLock() {
  static std::mutex* lock = new std::mutex();  // lives for the process
  return *lock;
}

GeneratedFileStore* activeStore = nullptr;  // null: the disk

GeneratedFileStore& store() { return activeStore ? *activeStore : diskStore(); }

bool isWhitespace(const Token* t) { return t->kind == TokenKind::whitespace; }

bool isIncludeDirective(const Token* t) {
  return t->kind == TokenKind::preprocessor && t->id == kPreInclude;
}

bool printable(const Token* t) { return !t->condition() || t->condition()->holds(); }

}  // namespace

GeneratedFile* GeneratedFile::get(const char* given, const WriterOptions& options) {
  String key = withSlashes(given);
  std::lock_guard<std::mutex> lock(registryLock());
  GeneratedFile*& slot = registry().Slot(key);
  if (!slot) slot = new GeneratedFile(key, options);
  return slot;
}

void GeneratedFile::useStore(GeneratedFileStore* store) { activeStore = store; }

void GeneratedFile::closeAll() {
  HashMap<GeneratedFile*>& files = registry();
  for (auto& entry : files) {
    entry.value->close();
    entry.value->commit();
    delete entry.value;
  }
  files.Clear();
}

int GeneratedFile::registeredCount() { return registry().Count(); }

GeneratedFile::GeneratedFile(const String& p, const WriterOptions& options)
    : path(p), namespaceName(options.namespaceName), noline(options.noline) {
  String fileName;
  if (!splitFolderAndName(path.Text(), folder, fileName)) fileName = path;
  if (!splitNameAndExtension(fileName.Text(), name, extension)) name = fileName;
  String lower(extension);
  lower.ToLower();
  isJava = lower == "java";
}

GeneratedFile::~GeneratedFile() { close(); }

void GeneratedFile::open() {
  if (!opened) {
    opened = true;
    if (!store().read(path, previousContents, previousTime)) previousContents.Clear();
  }
  // Writing again after a close starts the whole text anew.
  newContents.Clear();
  changedKnown = false;
  writing_ = true;
}

TextOutput* GeneratedFile::stream() {
  if (!writing_) open();
  return &output_;
}

void GeneratedFile::write(const char* text) { write(text, static_cast<uint32_t>(strlen(text))); }

void GeneratedFile::write(const char* text, uint32_t length) { stream()->write(text, length); }

void GeneratedFile::close() {
  if (!writing_) return;
  writing_ = false;
  writeToStore();
}

void GeneratedFile::finish() {
  if (!writing_) return;
  writing_ = false;
  writePending_ = true;
}

void GeneratedFile::commit() {
  if (!writePending_) return;
  writePending_ = false;
  writeToStore();
}

void GeneratedFile::releaseText() {
  if (writing_ || writePending_) return;
  changed();
  newContents = String();
}

void GeneratedFile::discardHeld() {
  if (writing_ || !writePending_) return;
  writePending_ = false;
  opened = false;
  changedKnown = false;
  lastPrinted = nullptr;
  previousContents = String();
  newContents = String();
}

void GeneratedFile::writeToStore() {
  errno = 0;
  if (store().write(path, folder, newContents)) return;
  failed_ = true;
  changedKnown = false;
  LogWriter::reportError(failureText("could not write file", errno ? errno : EIO).Text(), path.Text());
}

bool GeneratedFile::changed() {
  if (!opened) return false;
  if (failed_) return true;
  if (changedKnown) return changedValue;
  changedValue = !previousContents.Equals(newContents);
  // The answer is final only once the file is closed.
  changedKnown = !writing_;
  return changedValue;
}

void GeneratedFile::restoreTime() {
  if (failed_ || previousTime.isZero()) return;
  errno = 0;
  if (!store().setTime(path, previousTime))
    LogWriter::reportError(failureText("could not set the time of file", errno ? errno : EIO).Text(), path.Text());
}

// A token's position is the line it ends on; b - c is the line it starts on.
void GeneratedFile::lineRule(const Token* t) {
  if (!lineDirectives || !t->location) return;
  int32_t b = t->location->line;
  int32_t c = t->lineBreakCount();
  if (lastPrinted && lastPrinted->location->file == t->location->file) {
    int32_t a = lastPrinted->location->line;
    // A token that goes on from the line before (a continued line) needs
    // no directive; after a printed line break, though, the next line is
    // missing and one is needed.
    bool afterLineBreak = isWhitespace(lastPrinted) && hasLineFeed(lastPrinted);
    if (c == 0 && b == a + 1 && !afterLineBreak) {
      continuesLine = true;
      return;
    }
    if (a + c == b && !(continuesLine && afterLineBreak))
      return;
  }
  continuesLine = false;
  if (noline) return;
  String directive(isJava ? "\n//#line " : "\n#line ");
  directive.AppendNumber(b - c);
  directive += ' ';
  appendStringLiteral(directive, writtenPath(t->location->file.Text()));
  directive += '\n';
  write(directive);
}

void GeneratedFile::printToken(const Token* t) {
  TextOutput* out = stream();
  if (isJava && t->id == kTokThrow && t->kind == TokenKind::keyword && isThrowsClause(t)) {
    out->write("throws");
    return;
  }
  if (isJava && t->id == kTokLayer && t->kind == TokenKind::keyword) out->write("//");
  if (t->continuations()) {
    t->print(*out);
    return;
  }
  const char* p = t->text.Text();
  uint32_t n = t->text.Length();
  if ((isWhitespace(t) && hasLineFeed(t)) || t->isComment()) {
    // Carriage returns are dropped; the rest goes out in runs.
    uint32_t from = 0;
    for (uint32_t i = 0; i < n; ++i) {
      if (p[i] != '\r') continue;
      out->write(p + from, i - from);
      from = i + 1;
    }
    out->write(p + from, n - from);
    return;
  }
  out->write(p, n);
}

// The namespace is closed around the directive. The lines written for the
// closing and the reopening shift the text against its source, so the
// directive and the token after the reopened namespace each get a "#line".
const Token* GeneratedFile::printIncludeOutsideNamespace(const Token* t, const Token* last) {
  CodeWriter writer(*this);
  writer.closeNamespace();
  lastPrinted = nullptr;
  const Token* u = t;
  for (;;) {
    if (printable(u)) {
      lineRule(u);
      printToken(u);
      if (u->location) lastPrinted = u;
    }
    bool endOfLine = isWhitespace(u) && hasLineFeed(u);
    if (endOfLine || u == last || !u->nextToken()) break;
    u = u->nextToken();
  }
  writer.openNamespace();
  lastPrinted = nullptr;
  return u;
}

void GeneratedFile::printTokens(const Token* first, const Token* last, const char* startText,
                                const char* stopText) {
  stream();  // the file is written even when the range prints nothing
  lastPrinted = nullptr;
  const Token* t = first;
  if (startText && t) {
    DString start(startText);
    for (;;) {
      bool found = t->text == start;
      if (t == last) return;  // the range ends inside the skipped part
      t = t->nextToken();
      if (found || !t) break;
    }
  }
  DString stop = stopText ? DString(stopText) : DString();
  for (; t; t = t->nextToken()) {
    if (printable(t)) {
      if (namespaceOpen && isIncludeDirective(t)) {
        t = printIncludeOutsideNamespace(t, last);
      } else {
        lineRule(t);
        printToken(t);
        if (t->location) {
          lastPrinted = t;
        } else if (hasLineFeed(t)) {
          // A generated line break: the text no longer follows its source.
          lastPrinted = nullptr;
        }
        if (stopText && t->text == stop) break;
      }
    }
    if (t == last) break;
  }
}

}  // namespace vexa
