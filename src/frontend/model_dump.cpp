// Model dump: the text of a file model's classes and functions.
#include "frontend/model_dump.h"

#include "frontend/declaration_printer.h"
#include "platform/console.h"

namespace vexa {

String modelDumpText(const FileModel& model) {
  String s("**** CLASSES ****\n\n");
  for (const ClassNode* c : model.classesInMapOrder()) {
    s += "\t";
    s += c->nameText();
    s += "\n";
  }
  s += "\n**** FUNCS ****\n\n";
  for (const FunctionDeclaration* d : model.declarations) {
    s += "\tdecl\t";
    s += nodeText(d);
    s += "\n";
  }
  for (const FunctionDefinition* d : model.definitions) {
    s += "\tdef\t";
    s += nodeText(d);  // the qualifier followed by the declarator
    s += "\n";
  }
  s += "***************\n\n";
  return s;
}

void dumpModel(const FileModel& model, FILE* out) {
  String s = modelDumpText(model);
  fputs(s.Text(), out ? out : Console::out());
}

}  // namespace vexa
