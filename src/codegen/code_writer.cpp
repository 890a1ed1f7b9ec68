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

void CodeWriter::openNamespace() {
  if (!ready() || file_.namespaceName.IsEmpty()) return;
  String text("namespace ");
  text += file_.namespaceName;
  text += "{\n";
  file_.write(text);
  file_.namespaceOpen = true;
}

// Written whether or not a block is open, so every header ends the same way.
void CodeWriter::closeNamespace() {
  if (!ready() || file_.namespaceName.IsEmpty()) return;
  String text("\n\n} //end namespace ");
  text += file_.namespaceName;
  text += "\n";
  file_.write(text);
  file_.namespaceOpen = false;
}

void CodeWriter::usingNamespace() {
  if (!ready() || file_.namespaceName.IsEmpty()) return;
  String text("using namespace ");
  text += file_.namespaceName;
  text += ";\n";
  file_.write(text);
}

}  // namespace vexa
