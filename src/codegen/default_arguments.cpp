// Default arguments along a refinement chain.
#include "codegen/default_arguments.h"

#include "codegen/factory_constructor.h"
#include "codegen/token_edits.h"

namespace vexa {

// Matches parameters along a chain by position, not by name, so declarations may name them
// differently. carryChainDefaults asks parameterAt for positions 0, 1, 2 and so on until it gets
// null, and fills each gap with what chainDefault finds from the chain's start. The result goes
// into the token stream as text.
const ParameterNode* parameterAt(const FunctionDeclaration* d, int32_t position) {
  if (!d || !d->signature || !d->signature->group) return nullptr;
  int32_t i = 0;
  for (const SyntaxNode* child : d->signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    if (i++ == position) return static_cast<const ParameterNode*>(child);
  }
  return nullptr;
}

String chainDefault(const FunctionRecord* f, int32_t position) {
  if (!f) return String();
  while (f->previous) f = f->previous;
  for (; f; f = f->next) {
    const ParameterNode* p = parameterAt(f->declaration, position);
    if (p && p->defaultValue) return defaultArgumentText(*p);
  }
  return String();
}

void carryChainDefaults(FunctionDeclaration* d) {
  if (!d || !d->record) return;
  for (int32_t i = 0;; ++i) {
    const ParameterNode* p = parameterAt(d, i);
    if (!p) return;
    // A default the declaration writes itself wins over the chain's.
    if (p->defaultValue || !p->last) continue;
    String value = chainDefault(d->record, i);
    if (value.IsEmpty()) continue;
    String text(" = ");
    text += value;
    insertAfter(p->last, rawToken(text));
  }
}

}  // namespace vexa
