// GeneratedPair: writing a header and source from prepared texts.
#include "codegen/generated_pair.h"

#include "codegen/code_writer.h"
#include "codegen/generated_file.h"

namespace vexa {

void GeneratedPair::write(const char* folder, const String& headerText, const WriterOptions& options) {
  String headerName(name);
  headerName += ".h";
  String headerPath(folder);
  headerPath += "/";
  headerPath += headerName;
  GeneratedFile& header = *GeneratedFile::get(headerPath.Text(), options);
  CodeWriter writer(header);
  writer.guardBegin(headerName.Text());
  for (const auto& entry : includes) writer.includeLine(entry.key.Text());
  for (const auto& entry : declarations) writer.forwardDeclaration(entry.key.Text());
  header.write(headerText);

  if (!sourceText.IsEmpty()) {
    String sourcePath(folder);
    sourcePath += "/";
    sourcePath += name;
    sourcePath += ".cpp";
    GeneratedFile& source = *GeneratedFile::get(sourcePath.Text(), options);
    CodeWriter(source).includeLine(name.Text());
    source.write(sourceText);
    source.close();
  }

  writer.guardEnd(headerName.Text());
  writer.newline();
  header.close();
}

}  // namespace vexa
