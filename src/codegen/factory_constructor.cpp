// The common parameter list of a split class's constructors.
#include "codegen/factory_constructor.h"

#include "codegen/class_composition.h"
#include "codegen/parameter_names.h"
#include "diagnostics/log_writer.h"
#include "frontend/class_node.h"
#include "frontend/function_declaration.h"
#include "frontend/function_record.h"
#include "frontend/parameter_list.h"
#include "frontend/syntax_node.h"
#include "frontend/token_kind.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"

namespace vexa {

namespace {

// "Circle(int r)": the constructor as the error names it.
String constructorText(const FunctionRecord& f, const String& className) {
  String text(className);
  text += "(";
  bool first = true;
  if (f.declaration && f.declaration->signature)
    for (const SyntaxNode* child : f.declaration->signature->group->children) {
      if (!child || child->kind != kNodeParameter) continue;
      if (!first) text += ", ";
      first = false;
      text += static_cast<const ParameterNode*>(child)->text;
    }
  text += ")";
  return text;
}

}  // namespace

String defaultArgumentText(const ParameterNode& p) {
  String text;
  int32_t depth = 0;
  for (const Token* t = p.defaultValue; t; t = t->nextToken()) {
    const char* s = t->text.Text();
    if (depth == 0 && (t->text == "," || t->text == ")")) break;
    if (t->text == "(" || t->text == "[" || t->text == "{") ++depth;
    if (t->text == ")" || t->text == "]" || t->text == "}") --depth;
    if (t->kind == TokenKind::comment) continue;
    if (t->kind == TokenKind::whitespace) s = " ";
    text += s;
  }
  while (text.EndsWith(" ")) text = text.Left(text.Length() - 1);
  return text;
}

FactoryConstructor factoryConstructor(const ClassComposition& composition) {
  FactoryConstructor result;
  const FunctionRecord* chosen = nullptr;
  const Module* chosenModule = nullptr;
  for (const ClassFile* file : composition.classFiles)
    for (const Module* m : file->modules) {
      if (!m->mainClass) continue;
      for (const FunctionRecord* f : m->mainClass->functions) {
        if (!f->isConstructor || !f->declaration) continue;
        if (!chosen) {
          chosen = f;
          chosenModule = m;
          continue;
        }
        if (f->signature == chosen->signature) continue;  // a constructor is no const member
        const String& className = composition.composedClass->name;
        String text;
        text.Format("class %s: the constructor %s of feature %s takes other parameters than %s of feature %s; "
                    "the factory method of the class cannot create all of its layers",
                    className.Text(), constructorText(*f, className).Text(),
                    m->feature ? m->feature->name.Text() : "", constructorText(*chosen, className).Text(),
                    chosenModule->feature ? chosenModule->feature->name.Text() : "");
        LogWriter::reportError(text.Text());
        result.matched = false;
        return result;
      }
    }
  if (!chosen || !chosen->declaration->signature) return result;
  int32_t position = 0;
  for (const SyntaxNode* child : chosen->declaration->signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    const auto* p = static_cast<const ParameterNode*>(child);
    ++position;
    String declaration = p->text;
    String name;
    if (p->nameToken) {
      name = p->nameToken->text.Text();
    } else {
      name = generatedParameterName(*chosen->declaration, position - 1);
      declaration += " ";
      declaration += name;
    }
    if (!result.declaration.IsEmpty()) {
      result.declaration += ", ";
      result.arguments += ", ";
      result.unusedDeclaration += ", ";
    }
    result.declaration += declaration;
    result.declarationWithDefaults += result.declarationWithDefaults.IsEmpty() ? "" : ", ";
    result.declarationWithDefaults += declaration;
    if (p->defaultValue) {
      result.declarationWithDefaults += " = ";
      result.declarationWithDefaults += defaultArgumentText(*p);
    }
    // Every layer's constructor is handed the arguments: an rvalue
    // reference as an rvalue, anything else as written.
    result.arguments += forwardedArgument(*p, name.Text(), false);
    result.unusedDeclaration += "[[maybe_unused]] ";
    result.unusedDeclaration += declaration;
  }
  return result;
}

}  // namespace vexa
