// Scope: one open scope of the parse (file, namespace, class, function or
// asm block), its owning node and the names declared in it. The kind
// decides which TokenHandler reads the scope's tokens.
#pragma once

#include <cstdint>

#include "core/hash_map.h"
#include "frontend/syntax_node.h"

namespace vexa {

class ClassNode;
class NamespaceNode;

enum ScopeKind : int32_t {
  kScopeFile = 0,
  kScopeNamespace = 1,
  kScopeClass = 2,
  kScopeAspect = 3,
  kScopeFunction = 4,
  kScopeAsm = 5,
};

struct Scope {
  Scope(int32_t kind, SyntaxNode* owner) : kind(kind), owner(owner) {}

  int32_t kind;
  SyntaxNode* owner;
  HashMap<bool> names;           // declared here; values unused
  int32_t outerAccess = 0;       // the access label current outside
  ClassNode* outerClass = nullptr;
  NamespaceNode* outerNamespace = nullptr;
};

}  // namespace vexa
