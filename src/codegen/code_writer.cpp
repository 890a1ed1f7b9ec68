// CodeWriter: guards, includes, namespaces and forward declarations.
#include "codegen/code_writer.h"

#include "output/module_set.h"

namespace vexa {

String guardText(const char* name) {
  String guard = headerGuard(name);
  guard += "\n";
  return guard;
}

void CodeWriter::guardBegin(const char* name) {
  String guard = guardText(name);
  String text("#ifndef ");
  text += guard;
  text += "#define ";
  text += guard;
  text += "\n";
  file_.write(text);
}

void CodeWriter::guardEnd(const char* name) {
  closeNamespace();
  String text("\n#endif //");
  text += guardText(name);
  file_.write(text);
}

void CodeWriter::includeLine(const char* name) {
  String text("#include \"");
  text += name;
  String given(name);
  if (!given.EndsWith(".h") && !given.EndsWith(".ah")) text += ".h";
  text += "\"\n";
  file_.write(text);
}

void CodeWriter::forwardDeclaration(const char* name) {
  String text("class ");
  text += name;
  text += ";\n";
  file_.write(text);
}

void CodeWriter::newline() {
  file_.write("\n");
}

bool CodeWriter::writeAroundNamespace(const char* before, const char* after) {
  file_.stream();  // started even when there is no namespace to write
  if (file_.namespaceName.IsEmpty()) return false;
  String text(before);
  text += file_.namespaceName;
  text += after;
  file_.write(text);
  return true;
}

void CodeWriter::openNamespace() {
  if (writeAroundNamespace("namespace ", "{\n")) file_.namespaceOpen = true;
}

// Written whether or not a block is open, so every header ends the same way.
void CodeWriter::closeNamespace() {
  if (writeAroundNamespace("\n\n} //end namespace ", "\n")) file_.namespaceOpen = false;
}

void CodeWriter::usingNamespace() { writeAroundNamespace("using namespace ", ";\n"); }

}  // namespace vexa
