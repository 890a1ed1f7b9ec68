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

// Walks the tokens from the default's first one and stops at the comma or closing parenthesis that
// lies outside every bracket. For "f(1, 2), int b" the inner comma is met at depth 1 and kept, the
// ")" brings the depth back to 0, and the next comma ends the text: "f(1, 2)". A null defaultValue
// skips the loop and gives an empty text.
String defaultArgumentText(const ParameterNode& p) {
  String text;
  int32_t depth = 0;
  for (const Token* t = p.defaultValue; t; t = t->nextToken()) {
    const char* s = t->text.Text();
    // Tested before the depth changes, so a ")" that closes a bracket of the default itself is
    // still seen at depth 1 and copied.
    if (depth == 0 && (t->text == "," || t->text == ")")) break;
    if (t->text == "(" || t->text == "[" || t->text == "{") ++depth;
    if (t->text == ")" || t->text == "]" || t->text == "}") --depth;
    // A line comment copied into the joined text would swallow whatever follows it on that line.
    if (t->kind == TokenKind::comment) continue;
    if (t->kind == TokenKind::whitespace) s = " ";
    text += s;
  }
  while (text.EndsWith(" ")) text = text.Left(text.Length() - 1);
  return text;
}

namespace {

// The texts of one constructor's parameter list.
void fillList(const FunctionRecord& chosen, FactoryConstructor& result) {
  // Without a signature the texts stay empty, as for a constructor without parameters.
  if (!chosen.declaration->signature) return;
  int32_t position = 0;
  for (const SyntaxNode* child : chosen.declaration->signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    const auto* p = static_cast<const ParameterNode*>(child);
    ++position;
    String declaration = p->text;
    String name;
    if (p->nameToken) {
      name = p->nameToken->text.Text();
    } else {
      // The name goes into both the declaration and the arguments, so that the two agree: an
      // unnamed "int" in first place is declared as "int _arg1" and handed on as _arg1.
      name = generatedParameterName(*chosen.declaration, position - 1);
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
    // The attribute applies to a single parameter, so it is repeated before each one.
    result.unusedDeclaration += "[[maybe_unused]] ";
    result.unusedDeclaration += declaration;
  }
}

}  // namespace

FactoryConstructor factoryConstructor(const ClassComposition& composition) {
  FactoryConstructor result;
  // The distinct parameter lists, in the order the modules give them.
  Array<const FunctionRecord*> chosen;
  for (const ClassFile* file : composition.classFiles)
    for (const Module* m : file->modules) {
      if (!m->mainClass) continue;
      for (const FunctionRecord* f : m->mainClass->functions) {
        // fillList dereferences the declaration, so a record without one must not get into chosen.
        if (!f->isConstructor || !f->declaration) continue;
        bool known = false;
        for (const FunctionRecord* c : chosen)
          if (f->signature == c->signature) known = true;  // a constructor is no const member
        // Of constructors with equal signatures the first one met stays, and its parameter names
        // and defaults are the ones used.
        if (!known) chosen.Append(f);
      }
    }
  for (int32_t i = 0; i < chosen.Count(); ++i) {
    // Fresh for each constructor, because fillList appends to the texts it is given.
    FactoryConstructor list;
    fillList(*chosen[i], list);
    if (i == 0) {
      result.declaration = list.declaration;
      result.declarationWithDefaults = list.declarationWithDefaults;
      result.arguments = list.arguments;
      result.unusedDeclaration = list.unusedDeclaration;
    }
    // The three arrays grow together, so one index means the same constructor in each. A
    // constructor without parameters adds empty texts and still counts as a list.
    result.declarations.Append(list.declaration);
    result.declarationsWithDefaults.Append(list.declarationWithDefaults);
    result.argumentLists.Append(list.arguments);
  }
  return result;
}

}  // namespace vexa
