// CodeWriter: guards, includes, namespaces and forward declarations.
#include "codegen/code_writer.h"

namespace vexa {

String guardText(const char* name) {
  String guard(name);
  guard.ReplaceChar('.', '_');
  guard += "_h__included\n";
  return guard;
}

void CodeWriter::guardBegin(const char* name) {
  if (!ready()) return;
  String guard = guardText(name);
  String text("#ifndef ");
  text += guard;
  text += "#define ";
  text += guard;
  text += "\n";
  file_.write(text);
}

void CodeWriter::guardEnd(const char* name) {
  if (!ready()) return;
  closeNamespace();
  String text("\n#endif //");
  text += guardText(name);
  file_.write(text);
}

void CodeWriter::includeLine(const char* name) {
  if (!ready()) return;
  String text("#include \"");
  text += name;
  String given(name);
  if (!given.EndsWith(".h") && !given.EndsWith(".ah")) text += ".h";
  text += "\"\n";
  file_.write(text);
}

void CodeWriter::forwardDeclaration(const char* name) {
  if (!ready()) return;
  String text("class ");
  text += name;
  text += ";\n";
  file_.write(text);
}

void CodeWriter::newline() {
  if (!ready()) return;
  file_.write("\n");
}

bool CodeWriter::writeAroundNamespace(const char* before, const char* after) {
  if (!ready() || file_.namespaceName.IsEmpty()) return false;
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
