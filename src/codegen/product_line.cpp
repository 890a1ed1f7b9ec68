// Use graph, product-line decision and members.
#include "codegen/product_line.h"

#include "codegen/class_composition.h"
#include "core/string.h"
#include "frontend/class_node.h"
#include "project/composed_class.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

// Works out which composed classes take part in the product line and builds the members they get
// for it. Member types held by value become uses; pointers, unnamed types and the class itself are
// passed over, while repeats stay in the list. findMemberUses only lists the uses and
// addMemberUses enters them through addUse. decideProductLine spreads the decision along usedBy,
// which must be filled before it runs, and buildProductLineMembers reads the state it leaves.
void useByValue(ClassComposition& user, const TypeRecord& type, Compositions& compositions, const Project& project,
                Array<ClassComposition*>& used) {
  if (!type.byValue() || !type.name || !type.name->text) return;
  ClassComposition* found = compositions.named(project, type.name->text);
  if (found && found != &user) used.Append(found);
}

}  // namespace

void findMemberUses(ClassComposition& composition, Compositions& compositions, const Project& project,
                    Array<ClassComposition*>& used) {
  for (const Module* m : composition.composedClass->modules) {
    if (!m->mainClass) continue;
    for (const VariableNode* v : m->mainClass->variables) useByValue(composition, v->type, compositions, project, used);
    for (const FunctionDeclaration* d : m->mainClass->declarations)
      if (d->hasReturnType) useByValue(composition, d->returnType, compositions, project, used);
  }
}

void addMemberUses(ClassComposition& composition, Compositions& compositions, const Project& project) {
  Array<ClassComposition*> used;
  findMemberUses(composition, compositions, project, used);
  for (ClassComposition* u : used) addUse(composition, *u);
}

int32_t decideProductLine(ClassComposition& a, int32_t inherited) {
  if (a.productLineState != 0) return a.productLineState;
  // The state is written before the recursion so that cycles end: if A and B use each other and A
  // has a dynamic part, A becomes 1, B becomes 1 through it, and the visit back to A returns at
  // once. A result of 0 still counts as undecided, so a later call with inherited 1 can raise it.
  a.productLineState = a.hasDynamicPart ? 1 : inherited;
  if (a.productLineState == 1)
    for (auto& entry : a.usedBy) decideProductLine(*entry.value, 1);
  return a.productLineState;
}

void buildProductLineMembers(ClassComposition& a, const char* productLineType) {
  a.usesProductLine = a.productLineState == 1;
  if (!a.usesProductLine || !a.hasOneClassFile()) return;
  const Array<Module*>& modules = a.composedClass->modules;
  const char* className = "NULL";
  if (!modules.IsEmpty() && modules[0]->mainClass) className = modules[0]->mainClass->nameText();
  String pointer, getter, setter, assignment;
  pointer.Format("\t%s* __SPL_PTR;", productLineType);
  getter.Format("\t%s& GetSPL() { %s };", productLineType, "return *__SPL_PTR;");
  assignment.Format("__SPL_PTR = (%s*)&ptr;", productLineType);
  setter.Format("\tpublic: %s* SetSplPtr(%s& ptr) { %s return this; }", className, productLineType,
                assignment.Text());
  // Its header, not a forward declaration: the class's bodies call the
  // product-line object's factory methods (the new expressions of
  // layered classes), which need the type complete. That header includes
  // no class header, so no cycle of headers can close.
  addOnce(a.classFiles[0]->headerIncludes, String(productLineType));
  // The three members follow each other on one line, each behind a tab. The "public:" of the
  // setter also covers whatever is placed after this text.
  a.productLineMembers = "\n";
  a.productLineMembers += pointer;
  a.productLineMembers += getter;
  a.productLineMembers += setter;
}

}  // namespace vexa
