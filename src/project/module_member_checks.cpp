// checkRepeatedMembers and checkDestructors.
#include "project/module_member_checks.h"

#include <cstring>

#include "diagnostics/log_writer.h"
#include "frontend/class_node.h"
#include "frontend/token.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"

namespace vexa {

namespace {

// "file:line" of a token.
String placeOf(const Token* token) {
  // Without a token or location the phrase still completes the messages below, as in "is declared
  // already in its first module".
  if (!token || !token->location) return String("its first module");
  return token->location->Text();
}

// A module with no feature or no entry counts as unit "base", so it is compared with the modules
// of a unit really named "base".
const char* unitOf(const Module& m) {
  return m.feature && m.feature->entry ? m.feature->entry->bindingUnitText() : "base";
}

// Modules whose class is checked: parsed, with a class, not a mixin's
// application (whose members come from another class).
bool takesPart(const Module* m) { return m && m->parsed && m->mainClass && !m->mixinApplied; }

// A data member of the earlier module named like `variable`, or null.
const VariableNode* sameVariable(const ClassNode& earlier, const VariableNode& variable) {
  // Names are compared by pointer, not by text, so this relies on equal names sharing one name
  // object.
  for (const VariableNode* v : earlier.variables)
    if (v->name == variable.name) return v;
  return nullptr;
}

// Bases are matched by their text as written. Mixin bases are passed over here, as the caller does
// on the later side.
const BaseNode* sameBase(const ClassNode& earlier, const BaseNode& base) {
  for (const BaseNode* b : earlier.bases)
    if (b->access != kAccessMixin && strcmp(b->nameText(), base.nameText()) == 0) return b;
  return nullptr;
}

}  // namespace

bool checkRepeatedMembers(ComposedClass& composed) {
  bool ok = true;
  const Array<Module*>& modules = composed.modules;
  // Starts at 1 because the first module has nothing before it; three modules give the pairs
  // (1,0), (2,0) and (2,1).
  for (int32_t later = 1; later < modules.Count(); ++later) {
    const Module* m = modules[later];
    if (!takesPart(m)) continue;
    const ClassNode& c = *m->mainClass;
    for (int32_t k = 0; k < later; ++k) {
      const Module* e = modules[k];
      if (!takesPart(e) || strcmp(unitOf(*e), unitOf(*m)) != 0) continue;
      const ClassNode& earlier = *e->mainClass;
      for (const VariableNode* v : c.variables) {
        // The search goes on after a match, so a member declared in three modules of one unit
        // gives three errors: one at the second declaration, two at the third.
        const VariableNode* first = sameVariable(earlier, *v);
        if (!first) continue;
        String text("data member ");
        text += composed.name;
        text += "::";
        text += v->name->text;
        text += " is declared already in ";
        text += placeOf(first->nameToken);
        text += "; a refinement adds new members only: remove this declaration or rename it";
        LogWriter::reportErrorAt(text.Text(), v->nameToken ? v->nameToken->location.Get() : nullptr);
        ok = false;
      }
      for (const BaseNode* b : c.bases) {
        if (b->access == kAccessMixin) continue;
        const BaseNode* first = sameBase(earlier, *b);
        if (!first) continue;
        String text("base class ");
        text += b->nameText();
        text += " of ";
        text += composed.name;
        text += " is given already in ";
        text += placeOf(first->first());
        text += "; a refinement adds new base classes only: remove it here";
        LogWriter::reportErrorAt(text.Text(), b->first() ? b->first()->location.Get() : nullptr);
        ok = false;
      }
    }
  }
  // Marked only after the loops, so one run reports every repeat.
  if (!ok) composed.marks.notWritten = true;
  return ok;
}

// Unlike the check above, this one also looks at mixin applications. It stops at the first
// destructor it reports.
bool checkDestructors(Module& m) {
  if (!m.mainClass) return true;
  for (const FunctionRecord* f : m.mainClass->functions) {
    if (!f->isDestructor || f->signature.parameters.IsEmpty()) continue;
    // "~X(void)" takes none.
    const Array<ParameterType>& parameters = f->signature.parameters;
    // Only a single plain void passes; a void with modifiers, or a parameter without a type, is
    // reported.
    if (parameters.Count() == 1 && parameters[0].type && strcmp(parameters[0].type->text, "void") == 0 &&
        parameters[0].modifiers == 0)
      continue;
    const Token* at = f->declaration ? f->declaration->nameToken : nullptr;
    String text("destructor ~");
    text += m.mainClassName;
    text += " takes parameters; a destructor takes none: remove them";
    LogWriter::reportErrorAt(text.Text(), at ? at->location.Get() : nullptr);
    // A module not linked to a composed class has nothing to mark, so the false result alone tells
    // the caller.
    if (m.composedClass) m.composedClass->marks.notWritten = true;
    return false;
  }
  return true;
}

}  // namespace vexa
