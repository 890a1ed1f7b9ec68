// Naming unnamed parameters for forwarding calls.
#include "codegen/parameter_names.h"

#include <cstring>

#include "codegen/token_edits.h"
#include "frontend/syntax_node.h"

namespace vexa {

namespace {

// Collects a list's parameter names for a forwarding call, naming the unnamed ones on the way.
// namedParameters asks generatedParameterName for a name, which hasWrittenName checks against the
// list, and writes it into the tokens and the node's text alike.
bool hasWrittenName(const FunctionDeclaration& d, const String& name) {
  if (!d.signature) return false;
  for (const SyntaxNode* child : d.signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    const auto* p = static_cast<const ParameterNode*>(child);
    if (p->nameToken && p->nameToken->text == name.Text()) return true;
  }
  return false;
}

}  // namespace

String generatedParameterName(const FunctionDeclaration& d, int32_t position) {
  String name;
  // Position 0 tries "_arg1", then "_arg1001": the step keeps clear of the names its neighbours
  // try first.
  for (int32_t n = position + 1;; n += 1000) {
    name = "_arg";
    name.AppendNumber(n);
    if (!hasWrittenName(d, name)) return name;
  }
}

String namedParameters(FunctionDeclaration& d, const char* separator) {
  String names;
  if (!d.signature) return names;
  int32_t position = 0;
  for (SyntaxNode* child : d.signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    auto* p = static_cast<ParameterNode*>(child);
    // "..." takes no name.
    if (!p->nameToken && p->last && !strstr(p->text.Text(), "...")) {
      String name = generatedParameterName(d, position);
      insertAfter(p->last, rawToken(" "));
      // The token after p->last is now the inserted blank. With nameToken set, a later call reuses
      // this name.
      p->nameToken = insertAfter(p->last->nextToken(), rawToken(name));
      p->text += " ";
      p->text += name;
    }
    // Named parameters count too: in "int a, int" the second becomes "_arg2".
    ++position;
    if (!p->nameToken) continue;
    if (!names.IsEmpty()) names += separator;
    names += p->nameToken->text.Text();
  }
  return names;
}

}  // namespace vexa
