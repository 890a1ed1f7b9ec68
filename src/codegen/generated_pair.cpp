// GeneratedPair: writing a header and source from prepared texts.
#include "codegen/generated_pair.h"

#include <cstring>

#include "codegen/code_writer.h"
#include "codegen/generated_file.h"

namespace vexa {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line [p, end) is an include directive.
bool isIncludeLine(const char* p, const char* end) {
  while (p < end && isBlank(*p)) ++p;
  if (p == end || *p != '#') return false;
  ++p;
  while (p < end && isBlank(*p)) ++p;
  return static_cast<size_t>(end - p) >= 7 && strncmp(p, "include", 7) == 0;
}

bool isEmptyLine(const char* p, const char* end) {
  while (p < end && (isBlank(*p) || *p == '\n')) ++p;
  return p == end;
}

// Writes the text line by line. With a namespace name the block is opened
// before the first line that is neither empty nor an include directive,
// and closed before an include directive met inside it (a header included
// inside a namespace would declare its names there).
void writeInNamespace(GeneratedFile& file, CodeWriter& writer, const String& text) {
  if (file.namespaceName.IsEmpty()) {
    file.write(text);
    return;
  }
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    lineEnd = lineEnd ? lineEnd + 1 : end;
    if (isIncludeLine(p, lineEnd)) {
      if (file.namespaceOpen) writer.closeNamespace();
    } else if (!file.namespaceOpen && !isEmptyLine(p, lineEnd)) {
      writer.openNamespace();
    }
    file.write(p, static_cast<uint32_t>(lineEnd - p));
    p = lineEnd;
  }
}

// Closes the namespace block, opening it first when the text never did,
// so that every opening has its closing and no closing stands alone.
void endNamespace(GeneratedFile& file, CodeWriter& writer) {
  if (file.namespaceName.IsEmpty()) return;
  if (!file.namespaceOpen) writer.openNamespace();
  writer.closeNamespace();
}

// An unchanged file keeps the time it had before the run.
void closeKeepingTime(GeneratedFile& file) {
  file.close();
  if (!file.changed()) file.restoreTime();
}

}  // namespace

String GeneratedPair::pathIn(const char* folder, const char* extension) const {
  String path(folder);
  path += "/";
  path += name;
  path += extension;
  return path;
}

String GeneratedPair::headerPath(const char* folder) const { return pathIn(folder, ".h"); }

String GeneratedPair::sourcePath(const char* folder) const { return pathIn(folder, ".cpp"); }

void GeneratedPair::write(const char* folder, const String& headerText, const WriterOptions& options) {
  String headerName(name);
  headerName += ".h";
  GeneratedFile& header = *GeneratedFile::get(headerPath(folder).Text(), options);
  CodeWriter writer(header);
  writer.guardBegin(headerName.Text());
  for (const auto& entry : includes) writer.includeLine(entry.key.Text());
  if (declarations.Count() > 0) writer.openNamespace();
  for (const auto& entry : declarations) writer.forwardDeclaration(entry.key.Text());
  writeInNamespace(header, writer, headerText);

  if (!sourceText.IsEmpty()) {
    GeneratedFile& source = *GeneratedFile::get(sourcePath(folder).Text(), options);
    CodeWriter sourceWriter(source);
    sourceWriter.includeLine(name.Text());
    writeInNamespace(source, sourceWriter, sourceText);
    endNamespace(source, sourceWriter);
    closeKeepingTime(source);
  }

  if (!header.namespaceName.IsEmpty() && !header.namespaceOpen) writer.openNamespace();
  writer.guardEnd(headerName.Text());
  writer.newline();
  closeKeepingTime(header);
}

}  // namespace vexa
