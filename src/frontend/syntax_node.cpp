// SyntaxNode: construction, children and the process-wide node counter.
#include "frontend/syntax_node.h"

#include <atomic>
#include <cstring>

namespace vexa {

namespace {
std::atomic<uint64_t> nodesCreated{0};  // files are parsed on several threads
}

SyntaxNode::SyntaxNode(int32_t k, Token* t) : kind(k), token(t) { nodesCreated.fetch_add(1, std::memory_order_relaxed); }

void SyntaxNode::addChild(SyntaxNode* c) {
  children.Append(c);
  if (c) c->parent = this;
}

uint64_t SyntaxNode::createdCount() { return nodesCreated.load(std::memory_order_relaxed); }

NameRecord* internName(const char* text) {
  if (strstr(text, "::")) return NamePool::qualifiedNames().Request(text);
  return NamePool::simpleNames().Request(text);
}

}  // namespace vexa
