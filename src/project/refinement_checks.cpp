// checkRefinements and the texts of refinement messages.
#include "project/refinement_checks.h"

#include "diagnostics/log_writer.h"
#include "frontend/class_node.h"
#include "frontend/function_declaration.h"
#include "frontend/parameter_list.h"
#include "frontend/token.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

// The return type as written: "const T&", "int", "Shape*".
String returnTypeText(const TypeRecord& type) {
  String text;
  if (type.isConst) text += "const ";
  text += type.text();
  if (type.indirection == kIndirectionPointer) text += "*";
  if (type.indirection == kIndirectionReference) text += "&";
  return text;
}

// A const on a value returned by value changes nothing for the caller.
bool sameReturnType(const TypeRecord& a, const TypeRecord& b) {
  // For example "const int" and "int" agree, while "const T&" and "T&" differ.
  return a.name == b.name && a.indirection == b.indirection && (a.byValue() || a.isConst == b.isConst);
}

// A type deduced from the body may well be the refined one's.
bool deduced(const TypeRecord& type) {
  String text(type.text());
  return text == "auto" || text == "decltype(auto)";
}

// The declaration itself must not be null. The result still can be, so both callers test it before
// reading a location.
const Token* nameTokenOf(const FunctionDeclaration* d) { return d->nameToken ? d->nameToken : d->first(); }

void reportAtDeclaration(const String& text, const FunctionDeclaration* d) {
  const Token* at = nameTokenOf(d);
  LogWriter::reportErrorAt(text.Text(), at ? at->location.Get() : nullptr);
}

// True means "no fault found", which includes the cases where there is nothing to compare. Only a
// proven difference is reported and answered with false.
bool checkReturnType(const ComposedClass& composed, const FunctionRecord& f) {
  const FunctionRecord* refined = f.previous;
  if (!refined || !f.declaration || !refined->declaration) return true;
  const FunctionDeclaration* d = f.declaration;
  const FunctionDeclaration* e = refined->declaration;
  // A return type that is missing or unnamed on either side cannot be compared, so the pair passes
  // without a message.
  if (!d->hasReturnType || !e->hasReturnType || d->returnType.isUnnamed() || e->returnType.isUnnamed()) return true;
  if (sameReturnType(d->returnType, e->returnType) || deduced(d->returnType) || deduced(e->returnType)) return true;
  String text("refinement of ");
  text += composed.name;
  text += "::";
  text += f.name ? f.name->text : "";
  text += " in ";
  text += declarationPlace(d);
  text += " returns ";
  text += returnTypeText(d->returnType);
  text += ", the refined method in ";
  text += declarationPlace(e);
  text += " returns ";
  text += returnTypeText(e->returnType);
  text += "; a refinement returns the type of the method it refines";
  reportAtDeclaration(text, d);
  return false;
}

// Compares f with the definition its alternative link names, and accepts the pair when an #else or
// #elif separates them. The message gives both places but is attached to f's.
bool checkDefinedOnce(const ComposedClass& composed, const FunctionRecord& f) {
  const FunctionRecord* first = f.alternative;
  if (!first || !first->declaration || !f.declaration) return true;
  if (inAlternativeBranches(first->declaration, f.declaration)) return true;
  String text("method ");
  text += functionText(composed.name.Text(), f);
  text += " is defined twice in one feature, in ";
  text += declarationPlace(first->declaration);
  text += " and in ";
  text += declarationPlace(f.declaration);
  text += "; remove one (or put them in the branches of an #if and its #else)";
  reportAtDeclaration(text, f.declaration);
  return false;
}

}  // namespace

String declarationPlace(const FunctionDeclaration* d) {
  // Stays empty when there is no declaration, token or location, so callers can append the result
  // unconditionally.
  String text;
  const Token* at = d ? nameTokenOf(d) : nullptr;
  if (at && at->location) {
    text += at->location->file.Text();
    text += ":";
    text.AppendNumber(at->location->line);
  }
  return text;
}

String functionText(const char* className, const FunctionRecord& f, const NameRecord* name) {
  // A name passed in wins over the record's own. With neither, the text keeps its shape with
  // nothing between "::" and "(".
  if (!name) name = f.name;
  String text(className);
  text += "::";
  text += name ? name->text : "";
  text += "(";
  appendParameterTexts(text, f.declaration);
  text += ")";
  text += f.signature.qualifierText();
  return text;
}

bool inAlternativeBranches(const FunctionDeclaration* earlier, const FunctionDeclaration* later) {
  const Token* from = earlier ? earlier->first() : nullptr;
  const Token* to = later ? later->first() : nullptr;
  if (!from || !to) return false;
  // Depth relative to the earlier definition: an #else (or #elif) at the
  // lowest depth reached so far belongs to a conditional that holds the
  // earlier definition; the later one is in its other branch unless that
  // conditional ends before it.
  int32_t depth = 0;
  // Falls below 0 when an #endif closes a conditional opened before the earlier definition. With
  // two enclosing #ifs, the inner #endif makes it -1, and an #else of the outer one then matches
  // at depth -1.
  int32_t lowest = 0;
  bool alternative = false;
  int32_t alternativeAt = 0;
  // Walks forward only, so `later` must follow `earlier` in the same token chain. Otherwise the
  // loop runs out and the answer is false.
  for (const Token* t = from; t; t = t->nextToken()) {
    if (t == to) return alternative;
    if (t->kind != TokenKind::preprocessor) continue;
    if (t->id == kPreIf || t->id == kPreIfdef || t->id == kPreIfndef) {
      ++depth;
    } else if (t->id == kPreElse || t->id == kPreElif) {
      // An #else inside an #if opened after the earlier definition is met at depth 1 while lowest
      // is 0, so it is ignored: that conditional does not hold the earlier definition.
      if (depth == lowest) {
        alternative = true;
        alternativeAt = depth;
      }
    } else if (t->id == kPreEndif) {
      --depth;
      if (depth < lowest) lowest = depth;
      // In "#if, f, #else, #endif, f" the #else sets alternative at depth 0 and the #endif takes
      // depth to -1. Both definitions can then be compiled together, so the answer goes back to
      // false.
      if (alternative && depth < alternativeAt) alternative = false;
    }
  }
  return false;  // in different files
}

bool checkRefinements(ComposedClass& composed) {
  // Collects the outcome without stopping the loops, so one run reports the faults of all checked
  // methods.
  bool ok = true;
  for (Module* m : composed.modules) {
    if (!m->mainClass || m->mixinApplied) continue;
    for (FunctionRecord* f : m->mainClass->functions) {
      if (f->kind != kFunctionOrdinary) continue;
      // The double definition is tested first. A method with an alternative link skips the return
      // type check even when its branches are fine, as does one whose refined module has
      // mixinApplied set.
      if (!checkDefinedOnce(composed, *f)) ok = false;
      else if (!f->alternative && f->previous && !f->previous->module->mixinApplied &&
               !checkReturnType(composed, *f))
        ok = false;
    }
  }
  // The mark is only ever set here, never cleared, so a mark made elsewhere survives a check that
  // finds nothing.
  if (!ok) composed.marks.notWritten = true;
  return ok;
}

}  // namespace vexa
