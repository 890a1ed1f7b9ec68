// SyntaxNode: construction, children and the process-wide node counter.
#include "frontend/syntax_node.h"

#include <cstring>

namespace vexa {

namespace {
uint64_t nodesCreated = 0;
}

SyntaxNode::SyntaxNode(int32_t k, Token* t) : kind(k), token(t) { ++nodesCreated; }

void SyntaxNode::addChild(SyntaxNode* c) {
  children.Append(c);
  if (c) c->parent = this;
}

uint64_t SyntaxNode::createdCount() { return nodesCreated; }

NameRecord* internName(const char* text) {
  if (strstr(text, "::")) return NamePool::qualifiedNames().Request(text);
  return NamePool::simpleNames().Request(text);
}

}  // namespace vexa
