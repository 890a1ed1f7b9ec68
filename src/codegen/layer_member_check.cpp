// Finding uses of data members that another binding unit declares.
#include "codegen/layer_member_check.h"

#include <cstring>

#include "codegen/class_composition.h"
#include "codegen/class_file.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "diagnostics/log_writer.h"
#include "frontend/class_node.h"
#include "frontend/function_declaration.h"
#include "frontend/parameter_list.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

const Token* significantBefore(const Token* t) {
  for (t = t ? t->prevToken() : nullptr; t; t = t->prevToken())
    if (t->kind != TokenKind::whitespace && !t->isComment()) return t;
  return nullptr;
}

const Token* significantAfter(const Token* t) {
  for (t = t ? t->nextToken() : nullptr; t; t = t->nextToken())
    if (t->kind != TokenKind::whitespace && !t->isComment()) return t;
  return nullptr;
}

// A word before a name that starts an expression rather than a
// declaration's type.
bool startsExpression(const Token* t) {
  switch (t->id) {
    case kTokReturn:
    case kTokCase:
    case kTokThrow:
      return true;
    default:
      break;
  }
  static const char* const kWords[] = {"else", "do", "sizeof", "delete", "new", "co_return", "co_yield", "co_await",
                                       "typeid", "alignof", "decltype", "noexcept", nullptr};
  for (const char* const* w = kWords; *w; ++w)
    if (t->text == *w) return true;
  return false;
}

bool isTypeWord(const Token* t) {
  return t && (t->kind == TokenKind::identifier || t->kind == TokenKind::keyword) && !startsExpression(t) &&
         t->id != kTokThis;
}

// Whether the name t, after `before`, is declared there: after a type's
// word ("int count", "T count"), or after "*", "&", "&&" or the ">" of
// a template's arguments when a declarator's end follows ("int* count =",
// "std::vector<int> count;", "auto& count :"). A use in an expression
// that looks so is taken for a declaration: it is missed rather than
// reported wrongly.
bool declares(const Token* before, const Token* t) {
  if (!before) return false;
  if (isTypeWord(before)) return true;
  const char* b = before->text.Text();
  bool declaratorSign = strcmp(b, "*") == 0 || strcmp(b, "&") == 0 || strcmp(b, "&&") == 0 || strcmp(b, ">") == 0 ||
                        strcmp(b, ">>") == 0;
  if (!declaratorSign) return false;
  // The sign follows a type ("int*", "T&", "vector<int>", "int**"), not
  // an operator ("= &count").
  const Token* type = significantBefore(before);
  if (!type) return false;
  const char* y = type->text.Text();
  if (!isTypeWord(type) && strcmp(y, "*") != 0 && strcmp(y, "&") != 0 && strcmp(y, ">") != 0 &&
      type->kind != TokenKind::identifier && !(strcmp(b, ">") == 0 || strcmp(b, ">>") == 0))
    return false;
  const Token* after = significantAfter(t);
  if (!after) return false;
  const char* a = after->text.Text();
  static const char* const kEnds[] = {"=", ";", "{", "(", "[", ",", ":", ")", nullptr};
  for (const char* const* e = kEnds; *e; ++e)
    if (strcmp(a, *e) == 0) return true;
  return false;
}

// The data members the modules of one class file declare.
void addMembers(const ClassFile& file, HashMap<bool>& names) {
  for (const Module* m : file.modules)
    if (m->mainClass)
      for (const VariableNode* v : m->mainClass->variables)
        if (v->name) names.Slot(v->name->text) = true;
}

}  // namespace

bool reportForeignMemberUses(const ClassComposition& composition) {
  bool found = false;
  const String& className = composition.composedClass->name;
  for (const ClassFile* file : composition.classFiles) {
    HashMap<bool> own;
    addMembers(*file, own);
    // Member name -> the unit of the first other class file declaring it.
    HashMap<String> others;
    for (const ClassFile* other : composition.classFiles) {
      if (other == file) continue;
      HashMap<bool> names;
      addMembers(*other, names);
      for (const auto& entry : names)
        if (!own.Contains(entry.key) && !others.Contains(entry.key)) others.Slot(entry.key) = other->bindingUnitName;
    }
    if (others.Count() == 0) continue;
    for (const Module* m : file->modules) {
      if (!m->mainClass) continue;
      HashMap<bool> reported;
      for (const FunctionDefinition* d : m->mainClass->definitions) {
        if (!d->body || !d->body->open() || !d->body->close) continue;
        // The function's parameters and the names its body declares
        // hide the members.
        HashMap<bool> local;
        if (d->declaration && d->declaration->signature && d->declaration->signature->group)
          for (const SyntaxNode* child : d->declaration->signature->group->children)
            if (child && child->kind == kNodeParameter) {
              const auto* p = static_cast<const ParameterNode*>(child);
              if (p->nameToken) local.Slot(p->nameToken->text.Text()) = true;
            }
        for (const Token* t = d->body->open(); t && t != d->body->close; t = t->nextToken()) {
          if (t->kind != TokenKind::identifier) continue;
          const char* name = t->text.Text();
          if (local.Contains(name)) continue;
          const String* unit = others.Find(name);
          if (!unit) continue;
          const Token* before = significantBefore(t);
          if (before && (before->id == kTokDot || before->id == kTokColonColon)) continue;
          if (before && before->id == kTokArrow) {
            const Token* object = significantBefore(before);
            if (!object || object->id != kTokThis) continue;
          }
          if (declares(before, t)) {
            local.Slot(name) = true;  // a declaration of the body's own
            continue;
          }
          if (reported.Contains(name)) continue;
          reported.Slot(name) = true;
          String text;
          text.Format("data member '%s' of class '%s' is declared only in binding unit %s: the layer of unit %s "
                      "cannot use it",
                      name, className.Text(), unit->Text(), file->bindingUnitName.Text());
          LogWriter::reportErrorAt(text.Text(), t->location.Get());
          found = true;
        }
      }
    }
  }
  return found;
}

}  // namespace vexa
