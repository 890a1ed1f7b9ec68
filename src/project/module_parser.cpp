// Module parser: parseModule, mixin expansion and checkNames.
#include "project/module_parser.h"

#include <cstdio>

#include "diagnostics/log_writer.h"
#include "frontend/class_node.h"
#include "frontend/file_model.h"
#include "frontend/file_unit.h"
#include "frontend/module_sources.h"
#include "frontend/source_file_record.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/token_text.h"
#include "platform/console.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/module_lines.h"
#include "project/module_member_checks.h"
#include "project/project.h"
#include "project/refinement_checks.h"

namespace vexa {

namespace {

// A head of the module's class (class or struct, the name, perhaps macro
// words, then "{" or ":") among the file's tokens, when the parser found
// no class: its name token, or null.
const Token* unplacedClass(const FileModel& model, const String& className) {
  for (const Token* t = model.anchor; t; t = t->nextToken()) {
    if (t->id != kTokClass && t->id != kTokStruct) continue;
    const Token* name = nextSignificant(const_cast<Token*>(t));
    if (!name || name->kind != TokenKind::identifier || className != name->text.Text()) continue;
    // Macro words between the name and the body (class X LIB_FINAL {)
    // hide the head from the parser too.
    const Token* after = nextSignificant(const_cast<Token*>(name));
    while (after && after->kind == TokenKind::identifier) after = nextSignificant(const_cast<Token*>(after));
    if (after && (after->id == kTokLeftBrace || after->id == kTokColon)) return name;
  }
  return nullptr;
}


SourceFileRecord* headerOf(const Module& m) { return m.sources ? m.sources->header() : nullptr; }

FileModel* headerModel(const Module& m) {
  SourceFileRecord* h = headerOf(m);
  return h ? h->model() : nullptr;
}

const char* headerPath(const Module& m) {
  SourceFileRecord* h = headerOf(m);
  return h ? h->path().Text() : "";
}

// Renames the identifier tokens spelling `from` in first..last.
void renameTokens(Token* first, Token* last, const String& from, const DString& to) {
  for (Token* t = first; t; t = t->nextToken()) {
    if (t->id == kTokIdentifier && from.Equals(t->text.Text(), t->text.Length())) t->text = to;
    if (t == last) break;
  }
}

// A mixin's application: the applied class `origin` becomes the module's
// own class `name`, in its head, its constructors and destructors and the
// qualified names of its member definitions.
void renameAppliedClass(Module& m, FileModel& model) {
  ClassNode* c = model.findClass(m.mixinOrigin.Text());
  if (!c || m.mixinOrigin == m.className) return;
  DString to(m.className.Text());
  model.removeClass(c);
  renameTokens(c->className->token, c->className->last, m.mixinOrigin, to);
  c->name = internName(m.className.Text());
  c->className->name = c->name;
  model.addClass(c);
  String destructor("~");
  destructor += m.className;
  for (FunctionRecord* f : c->functions) {
    if (f->isConstructor) c->functions.rename(f, c->name);
    if (f->isDestructor) c->functions.rename(f, internName(destructor.Text()));
  }
  for (FunctionDeclaration* d : c->declarations)
    renameTokens(d->name->token, d->name->last, m.mixinOrigin, to);
  for (FunctionDefinition* d : c->definitions) {
    NameNode* n = d->declaration->name;
    renameTokens(n->token, n->last, m.mixinOrigin, to);
  }
}

// Takes a base out of the class head: its tokens and the separator that
// joins it to the others are emptied, so the printed head stays C++.
void removeBase(ClassNode& c, int32_t index) {
  BaseNode* b = c.bases[index];
  DString empty("");
  Token* separator = nullptr;
  if (c.bases.Count() == 1) separator = c.baseColon;
  else if (index + 1 < c.bases.Count()) separator = nextSignificant(b->last);       // its ","
  else for (Token* t = b->first()->prevToken(); t; t = t->prevToken()) {          // the "," before
    if (isSignificant(t)) {
      if (t->id == kTokComma) separator = t;
      break;
    }
  }
  for (Token* t = b->first(); t; t = t->nextToken()) {
    if (isSignificant(t)) t->text = empty;
    if (t == b->last) break;
  }
  if (separator && (separator->id == kTokComma || separator->id == kTokColon)) separator->text = empty;
  c.bases.Remove(index, 1);
  if (c.baseList) {
    for (int32_t i = 0; i < c.baseList->children.Count(); ++i) {
      if (c.baseList->children[i] == b) {
        c.baseList->children.Remove(i, 1);
        break;
      }
    }
  }
  if (c.bases.IsEmpty()) c.baseColon = nullptr;
}

// The modules being applied as mixins right now, to stop a cycle.
Array<Module*>& applying() {
  static Array<Module*>* modules = new Array<Module*>();  // lives for the process
  return *modules;
}

// Inserts n right after `after` in the composed class's chain.
bool insertAfter(ComposedClass* cc, Module* after, Module* n) {
  if (!cc) return false;
  int32_t at = cc->modules.IndexOf(after);
  if (at < 0) return false;
  cc->modules.Insert(at + 1, n);
  n->composedClass = cc;
  n->previous = after;
  if (at + 2 < cc->modules.Count()) cc->modules[at + 2]->previous = n;
  return true;
}

// The sources of mixin applications; they live as long as their modules,
// which live for the run.
Array<ModuleSources*>& appliedSources() {
  static Array<ModuleSources*>* sources = new Array<ModuleSources*>();
  return *sources;
}

bool applyMixin(Module& m, Module& b, Module*& after) {
  ModuleSources* copy = b.sources ? b.sources->copyAs(m.className) : nullptr;
  if (!copy) return false;
  appliedSources().Append(copy);
  Module* n = Module::obtain(copy, m.feature);
  if (m.feature) m.feature->modules.Append(n);
  n->mixinApplied = true;
  n->mixinOrigin = b.className;
  b.appliedAsMixin = true;
  if (!insertAfter(m.composedClass, after, n)) return false;
  after = n;
  if (n->parsed) {
    LogWriter::reportError("file already parsed", n->className.Text(), 0);
    return false;
  }
  return parseModule(*n);
}

bool expandMixins(Module& m) {
  ClassNode* c = m.mainClass;
  if (!c) return true;
  Project* project = m.feature ? m.feature->project : nullptr;
  Module* after = &m;
  for (int32_t i = c->bases.Count() - 1; i >= 0; --i) {
    BaseNode* base = c->bases[i];
    if (base->access != kAccessMixin) continue;
    ComposedClass* const* found = project ? project->classes.Find(base->nameText()) : nullptr;
    if (!found || !*found) return false;
    Array<Module*> modules = (*found)->modules;  // the chain grows while we apply
    for (Module* b : modules) {
      if (applying().IndexOf(b) >= 0 || b == &m) {
        String text("cyclic mixin '");
        text += base->nameText();
        text += "'";
        LogWriter::reportError(text.Text(), headerPath(m), base->first() ? base->first()->line() : 0);
        return false;
      }
      applying().Append(b);
      bool ok = applyMixin(m, *b, after);
      applying().Remove(applying().Count() - 1, 1);
      if (!ok) return false;
    }
    removeBase(*c, i);
  }
  return true;
}

}  // namespace

void releaseMixinSources() {
  for (ModuleSources* sources : appliedSources()) delete sources;
  appliedSources().Clear();
}

String displayName(const Module& module) {
  if (!module.mixinApplied) return module.className;
  String s(module.mixinOrigin);
  s += " (mixin applied to ";
  s += module.className;
  s += ")";
  return s;
}

namespace {

// One message for the cause of a failed parse: the parser's error at its
// line; nothing more when the scanner reported what broke the file; else
// that the file could not be parsed.
void reportParseFailure(const Module& m) {
  if (m.sources) {
    for (const SourceFileRecord* file : {m.sources->header(), m.sources->source()}) {
      if (!file) continue;
      if (!file->parseError().IsEmpty()) {
        LogWriter::reportError(file->parseError().Text(), file->path().Text(), file->parseErrorLine());
        return;
      }
    }
    for (const SourceFileRecord* file : {m.sources->header(), m.sources->source()})
      if (file && file->unit() && file->unit()->scanErrors && !file->model()) return;
  }
  LogWriter::reportError("failed to parse file", headerPath(m), 0);
}

}  // namespace

bool parseModule(Module& m) {
  if (m.parsed) {
    LogWriter::reportError("file already parsed", m.className.Text(), 0);
    return false;
  }
  FILE* out = Console::out();
  String progress(m.feature ? m.feature->name : String());
  progress += "/";
  progress += displayName(m);
  fputs(progress.Text(), out);
  m.linesOfCode = 0;
  if (!m.sources || !m.sources->parse()) {
    fputs("\n", out);
    reportParseFailure(m);
    return false;
  }
  m.parsed = true;
  // A byte the scanner could not read is left out of the token list, and
  // a literal left open took the code after it: the class as composed
  // would not be the class as written, so it is not written.
  for (const SourceFileRecord* file : {m.sources->header(), m.sources->source()})
    if (file && file->unit() && file->unit()->scanErrors && m.composedClass) m.composedClass->marks.notWritten = true;
  FileModel* model = headerModel(m);
  if (!model) return false;  // a source-only module has no class
  countModuleLines(m);
  if (m.mixinApplied) renameAppliedClass(m, *model);

  // The main class: the one declared on the smallest line; of equal lines
  // the first in the model's table. Classes, structs and unions nested in
  // a class are its members, not classes of the module. In a header with
  // a class named after it, that class is the one composed (the first of
  // that name: a template's own specialisations follow it), and the other
  // types are helpers carried as code: the module has one class.
  m.mainClass = nullptr;
  m.classCount = 0;
  ClassNode* named = nullptr;
  for (ClassNode* c : model->classesInMapOrder()) {
    if (c->outer) continue;
    ++m.classCount;
    if (!m.mainClass || c->line() < m.mainClass->line()) m.mainClass = c;
    if (m.className == c->nameText() && (!named || c->line() < named->line())) named = c;
  }
  if (named) {
    m.mainClass = named;
    m.classCount = 1;
  }
  m.mainClassName = m.mainClass ? String(m.mainClass->nameText()) : String("NULL");
  if (!m.mainClass && !m.mixinApplied) {
    // The class is written in the file but not where a class can be
    // composed (inside a block vexa cannot place): an error at its line,
    // never the file copied as it stands.
    if (const Token* lost = unplacedClass(*model, m.className)) {
      fputs("\n", out);
      String text("class '");
      text += m.className;
      text += "' is written where vexa cannot compose it: inside a block that is no namespace and no block "
              "a macro opens at file level, or with macro words in its head";
      LogWriter::reportError(text.Text(), headerPath(m), lost->line());
      return false;
    }
  }
  // Not flushed: into a file or pipe the progress lines go out in blocks
  // (a terminal shows each line, see Console::bufferOutput).
  fputs("\n", out);
  return expandMixins(m);
}

// Every #if, #ifdef and #ifndef of a module's file closes in that file:
// composition puts the file's parts into other classes' code, where an
// open block would swallow what follows (the include guard's #endif
// among it). An unmatched opening or #endif is an error at its line.
bool checkConditionalBlocks(SourceFileRecord* file) {
  if (!file || !file->unit()) return true;
  Array<const Token*> open;
  for (const Token* t = file->unit()->tokens.first(); t; t = t->nextToken()) {
    if (t->kind != TokenKind::preprocessor) continue;
    if (t->id == kPreIf || t->id == kPreIfdef || t->id == kPreIfndef) {
      open.Append(t);
    } else if (t->id == kPreEndif) {
      if (!open.IsEmpty()) {
        open.Remove(open.Count() - 1, 1);
        continue;
      }
      LogWriter::reportError("#endif without an #if before it in this file; remove it", file->path().Text(), t->line());
      return false;
    }
  }
  if (open.IsEmpty()) return true;
  const Token* first = open[0];
  // "#ifdef" as written, without the blanks a line may hold around "#".
  String text;
  for (uint32_t i = 0; i < first->text.Length(); ++i)
    if (first->text.Text()[i] != ' ' && first->text.Text()[i] != '\t') text += first->text.Text()[i];
  text += " is not closed in this file: add its #endif in the same file";
  LogWriter::reportError(text.Text(), file->path().Text(), first->line());
  return false;
}

namespace {

// A helper type (a top-level class other than the module's own, with a
// body) that the file of an earlier module of the class defines too: the
// composed header would define it twice. Reported naming both files.
bool checkHelperTypes(const Module& m, const FileModel& model) {
  bool ok = true;
  for (const ClassNode* c : model.classesInMapOrder()) {
    if (c->outer || c == m.mainClass || !c->body || m.mainClassName == c->nameText()) continue;
    for (const Module* earlier = m.previous; earlier; earlier = earlier->previous) {
      const FileModel* other = headerModel(*earlier);
      const ClassNode* twin = other ? other->findClass(c->nameText()) : nullptr;
      if (!twin || twin->outer || !twin->body || twin == earlier->mainClass) continue;
      String text("type '");
      text += c->nameText();
      text += "' is defined in ";
      text += headerPath(*earlier);
      text += " and in ";
      text += headerPath(m);
      text += ": the composed header can hold it once only";
      LogWriter::reportError(text.Text(), headerPath(m), c->line());
      ok = false;
      break;
    }
  }
  return ok;
}

}  // namespace

bool checkNames(Module& m) {
  if (m.sources && (!checkConditionalBlocks(m.sources->header()) || !checkConditionalBlocks(m.sources->source()))) {
    // The other modules' code would be cut off by the open block: nothing
    // is written for the class.
    if (m.composedClass) m.composedClass->marks.notWritten = true;
    return false;
  }
  // The class's modules against each other, once, before the first of
  // them is composed.
  if (m.composedClass && m.composedClass->modules.Count() > 1 && m.composedClass->modules[0] == &m) {
    // Both are said: each names a cause of its own.
    bool members = checkRepeatedMembers(*m.composedClass);
    bool refinements = checkRefinements(*m.composedClass);
    if (!members || !refinements) return false;
  }
  if (!checkDestructors(m)) return false;
  FileModel* model = headerModel(m);
  if (!model || m.classCount == 0) return true;
  const char* path = headerPath(m);
  if (m.classCount != 1) {
    String text("found ");
    text.AppendNumber(m.classCount);
    bool first = true;
    // Said at the first class that is not the one used.
    int32_t line = 0;
    for (const ClassNode* c : model->classesInMapOrder()) {
      if (c->outer) continue;
      text += first ? "(" : ", ";
      text += c->nameText();
      first = false;
      if (c != m.mainClass && (line == 0 || c->line() < line)) line = c->line();
    }
    text += ")";
    text += " classes, but only one class allowed";
    text += "; using class ";
    text += m.mainClassName;
    LogWriter::reportError(text.Text(), path, line);
  }
  if (!m.mainClass) return true;
  const String& name = m.mainClassName;
  if (name != m.className && name.Mid(1) != m.className) {
    String text("class-name '");
    text += name;
    text += "' does not match module name '";
    text += m.className;
    text += "'";
    LogWriter::reportError(text.Text(), path, m.mainClass->line());
    return false;
  }
  if (m.mainClass->refines && m.composedClass && name != m.composedClass->name) {
    String text("refinement-name '");
    text += name;
    text += "' does not match base name '";
    text += m.composedClass->name;
    text += "'";
    LogWriter::reportError(text.Text(), path, m.mainClass->line());
    return false;
  }
  return checkHelperTypes(m, *model);
}

}  // namespace vexa
