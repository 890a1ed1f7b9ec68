// Printing a class file into its header and source, in the order heads,
// layers, tails.
#include "codegen/class_file_layout.h"

#include <cstring>

#include "codegen/code_writer.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "output/module_set.h"

namespace vexa {

namespace {

// Ends one of the layout's files: written now, or held for the caller.
void finishFile(const ClassFileLayout& layout, GeneratedFile& file) {
  if (layout.held)
    file.finish();
  else
    file.close();
}

bool equalsIgnoringCase(const String& text, const char* other) {
  String lower(text);
  lower.ToLower();
  return lower == other;
}

// The first ";" after the closing brace of a class body, or null.
const Token* classEndSemicolon(const Token* bodyClose) {
  for (const Token* t = bodyClose->nextToken(); t; t = t->nextToken())
    if (t->id == kTokSemicolon && t->kind == TokenKind::cpp) return t;
  return nullptr;
}

void writeIncludes(GeneratedFile& file, const Array<String>& names, const IncludeNames* filter) {
  CodeWriter writer(file);
  for (const String& name : names) {
    String printed = filter ? includeName(*filter, name) : name;
    if (!printed.IsEmpty()) writer.includeLine(printed.Text());
  }
}

// The first token after the module's text before its class: the
// outermost namespace's word, or the class declaration.
const Token* preClassEnd(const LayoutModule& module) {
  if (module.framed() && module.frame.namespaceKey) return module.frame.namespaceKey;
  return module.classFirst;
}

// Whether the file has text of its own before its class: the tokens the
// parser puts at the front of every unit have no source position and do
// not count.
bool hasSourceBefore(const LayoutModule& module) {
  const Token* end = preClassEnd(module);
  for (const Token* t = module.unitFirst; t && t != end; t = t->nextToken())
    if (t->location) return true;
  return false;
}

void printRanges(GeneratedFile& file, const Array<TokenRange>& ranges) {
  for (const TokenRange& r : ranges) file.printTokens(r.first, r.last);
}

// The namespaces of a frame opened as they were written: inline ones
// with their `inline`, nested names as one head, anonymous ones unnamed,
// blocks that a macro opens with the macro.
void openNamespaces(GeneratedFile& file, const ClassFrame& frame) {
  for (const String& head : frame.heads) {
    String line("\n");
    line += head;
    line += " {\n";
    file.write(line);
  }
}

void closeNamespaces(GeneratedFile& file, const ClassFrame& frame) {
  for (int32_t i = frame.namespaces.Count() - 1; i >= 0; --i) {
    String line(frame.macroBlocks[i] ? "\n}  // " : "\n}  // namespace ");
    line += frame.namespaces[i];
    line += "\n";
    if (!frame.macroEnds[i].IsEmpty()) {
      line += frame.macroEnds[i];
      line += "\n";
    }
    file.write(line);
  }
}

// An "#endif" for each conditional still open at the class that the code
// after it does not close itself.
void closeConditionals(GeneratedFile& file, const Array<TokenRange>& open, const Array<AfterClassPiece>& after) {
  for (int32_t i = conditionalsClosed(after); i < open.Count(); ++i) file.write("\n#endif\n");
}

bool holdsCode(const AfterClassPiece& p) {
  for (const Token* t = p.first; t; t = t == p.last ? nullptr : t->nextToken())
    if (t->kind != TokenKind::whitespace && !t->isComment()) return true;
  return false;
}

// The pieces that go into this file (the header or the source), each run
// of neighbouring ones printed as one range. The blanks and comments that
// end the text stay out of the header.
void printPieces(GeneratedFile& file, const Array<AfterClassPiece>& pieces, bool header) {
  const Token* first = nullptr;
  const Token* last = nullptr;
  for (int32_t i = 0; i < pieces.Count(); ++i) {
    const AfterClassPiece& p = pieces[i];
    if (!(header ? p.inHeader() && (i + 1 < pieces.Count() || holdsCode(p)) : p.inSource())) continue;
    if (first && last->nextToken() == p.first) {
      last = p.last;
      continue;
    }
    if (first) file.printTokens(first, last);
    first = p.first;
    last = p.last;
  }
  if (first) file.printTokens(first, last);
}

// The module's code after its class, in the frame it was written in: the
// conditionals open at the class and its namespaces opened again around
// it, then what follows the namespaces.
void printCodeAfterClass(GeneratedFile& file, const LayoutModule& module) {
  if (!module.framed()) {
    file.printTokens(module.bodyClose, nullptr, ";", nullptr);
    return;
  }
  const ClassFrame& frame = module.frame;
  printRanges(file, frame.outerConditionals);
  if (!frame.namespaces.IsEmpty() && (needsSourcePiece(frame.insidePieces) || !frame.innerConditionals.IsEmpty())) {
    openNamespaces(file, frame);
    printRanges(file, frame.innerConditionals);
    printPieces(file, frame.insidePieces, false);
    closeNamespaces(file, frame);
  }
  printPieces(file, frame.tailPieces, false);
}

}  // namespace

bool LayoutModule::hasCodeAfterClass() const {
  if (framed()) return frame.hasCodeAfter();
  if (!bodyClose) return false;
  const Token* semicolon = classEndSemicolon(bodyClose);
  if (!semicolon) return false;
  for (const Token* t = semicolon->nextToken(); t; t = t->nextToken())
    if (t->kind != TokenKind::whitespace && !t->isComment()) return true;
  return false;
}

bool ClassFileLayout::needsSource() const {
  if (!isCpp()) return false;
  for (const LayoutModule& module : modules)
    if (module.hasSourceCode()) return true;
  return false;
}

String headerExtension(int32_t languageKind, const String& moduleHeaderExtension) {
  if (languageKind == 4) return String("java");
  return moduleHeaderExtension;
}

String headerPathOf(const String& folder, const String& baseName, const String& extension) {
  String path(folder);
  path += baseName;
  path += ".";
  path += extension;
  return path;
}

String sourcePathOf(const String& folder, const String& baseName, int32_t languageKind,
                    const String& moduleHeaderExtension) {
  if (languageKind != 1)
    return headerPathOf(folder, baseName, headerExtension(languageKind, moduleHeaderExtension));
  return headerPathOf(folder, baseName,
                      equalsIgnoringCase(moduleHeaderExtension, "ah") ? "acc" : "cpp");
}

Array<String> includeLinesBeforeClass(const LayoutModule& module) {
  Array<String> lines;
  if (!module.hasClass() || module.languageKind != 1) return lines;
  const Token* end = preClassEnd(module);
  for (const Token* t = module.unitFirst; t && t != end; t = t->nextToken()) {
    if (!t->location || t->kind != TokenKind::preprocessor || t->id != kPreInclude) continue;
    // From the directive's "#" to the end of its line.
    const Token* first = t;
    while (const Token* before = first->prevToken()) {
      if (before->kind == TokenKind::directive ||
          (before->kind == TokenKind::whitespace && !strchr(before->text.Text(), '\n')))
        first = before;
      else
        break;
    }
    String line;
    const Token* u = first;
    for (; u && u != end; u = u->nextToken()) {
      if ((u->kind == TokenKind::whitespace || u->kind == TokenKind::comment) && strchr(u->text.Text(), '\n')) break;
      if (u->kind == TokenKind::comment) continue;
      line += u->text.Text();
    }
    uint32_t from = 0, to = line.Length();
    while (from < to && (line[from] == ' ' || line[from] == '\t')) ++from;
    while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t' || line[to - 1] == '\r')) --to;
    line = String(line.Text() + from, to - from);
    if (!line.StartsWith("#")) {
      String hashed("#");
      hashed += line;
      line = hashed;
    }
    if (lines.IndexOf(line) < 0) lines.Append(line);
    t = u ? u->prevToken() : nullptr;
    if (!t) break;
  }
  return lines;
}

void writeHeads(ClassFileLayout& layout) {
  bool cpp = layout.isCpp();
  GeneratedFile& header = *GeneratedFile::get(layout.headerPath.Text(), layout.options);
  layout.header = &header;
  layout.files.Append(&header);
  CodeWriter writer(header);
  if (cpp) writer.guardBegin(layout.baseName.Text());
  for (const LayoutModule& module : layout.modules) {
    String line(kLayerLinePrefix);
    line += module.featureName;
    line += "\n";
    header.write(line);
    if (module.hasClass() && hasSourceBefore(module)) {
      header.printTokens(module.unitFirst, preClassEnd(module)->prevToken());
      header.write("\n");
    }
  }
  if (cpp) {
    writeIncludes(header, layout.headerIncludes, layout.includeNames);
    writer.openNamespace();
  }
  // The namespaces the class is written in, with each module's text inside
  // them before its class.
  if (const Array<String>* names = layout.namespaces()) {
    if (!names->IsEmpty()) {
      openNamespaces(header, layout.modules[0].frame);
      for (const LayoutModule& module : layout.modules) {
        if (!module.framed() || module.frame.insideBefore.IsEmpty()) continue;
        printRanges(header, module.frame.insideBefore);
        header.write("\n");
      }
    }
  }
  if (cpp)
    for (const String& name : layout.forwardDeclarations) writer.forwardDeclaration(name.Text());
  if (!layout.modules.IsEmpty()) {
    const LayoutModule& first = layout.modules[0];
    if (first.hasClass() && first.bodyOpen) header.printTokens(first.classFirst, first.bodyOpen);
  }

  if (!layout.needsSource()) return;
  GeneratedFile& source = *GeneratedFile::get(layout.sourcePath.Text(), layout.options);
  layout.source = &source;
  layout.files.Append(&source);
  writeIncludes(source, layout.sourceIncludes, layout.includeNames);
  CodeWriter(source).usingNamespace();
}

void writeLayer(ClassFileLayout& layout, int32_t index) {
  const LayoutModule& module = layout.modules[index];
  if (GeneratedFile* header = layout.header) {
    String line("\n//**** Layer ");
    line += module.featureName;
    line += " ****";
    header->write(line);
    if (!module.hasClass()) {
      if (module.unitFirst) header->printTokens(module.unitFirst, nullptr);
    } else if (module.bodyOpen && module.bodyClose) {
      // The product-line members go in even when the body is empty: the
      // code that reaches the product line relies on them.
      if (!module.refinement && !layout.productLineMembers.IsEmpty())
        header->write(layout.productLineMembers);
      const Token* first = module.bodyOpen->nextToken();
      if (first && first != module.bodyClose)
        header->printTokens(first, module.bodyClose->prevToken());
    }
  }
  if (GeneratedFile* source = layout.source) {
    if (module.hasSourceCode()) printCodeAfterClass(*source, module);
  }
}

void writeTails(ClassFileLayout& layout) {
  if (GeneratedFile* header = layout.header) {
    if (!layout.modules.IsEmpty()) {
      const LayoutModule& first = layout.modules[0];
      if (first.hasClass() && first.bodyClose)
        header->printTokens(first.bodyClose, nullptr, nullptr, ";");
    }
    // The code after each module's class that every unit including the
    // header needs, in source order, within the namespaces and outside
    // them; what was opened around the class and is not closed by that
    // code closes after it, in reverse: the conditionals inside the
    // namespaces, the namespaces, those outside.
    for (const LayoutModule& module : layout.modules)
      if (module.framed()) printPieces(*header, module.frame.insidePieces, true);
    for (int32_t i = layout.modules.Count() - 1; i >= 0; --i) {
      const LayoutModule& module = layout.modules[i];
      if (module.framed()) closeConditionals(*header, module.frame.innerConditionals, module.frame.insidePieces);
    }
    if (layout.namespaces()) closeNamespaces(*header, layout.modules[0].frame);
    for (int32_t i = layout.modules.Count() - 1; i >= 0; --i) {
      const LayoutModule& module = layout.modules[i];
      if (module.framed()) closeConditionals(*header, module.frame.outerConditionals, module.frame.tailPieces);
    }
    for (const LayoutModule& module : layout.modules)
      if (module.framed()) printPieces(*header, module.frame.tailPieces, true);
    if (layout.isCpp()) CodeWriter(*header).guardEnd(layout.baseName.Text());
    finishFile(layout, *header);
  }
  if (GeneratedFile* source = layout.source) {
    CodeWriter(*source).newline();
    finishFile(layout, *source);
  }
}

void writeClassFile(ClassFileLayout& layout) {
  writeHeads(layout);
  for (int32_t i = 0; i < layout.modules.Count(); ++i) writeLayer(layout, i);
  writeTails(layout);
}

}  // namespace vexa
