// SyntaxNode: one node of the tree the parser builds for a file. Nodes
// point at tokens of the unit and never copy them; a node's kind says
// which of the small shapes below it is. The file model owns every node it
// made and deletes them together.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/name_pool.h"
#include "frontend/token.h"

namespace vexa {

enum NodeKind : int32_t {
  kNodeBlock = 0,             // "{" ... "}"
  kNodeName = 1,              // a closed, possibly qualified name
  kNodeFile = 2,              // the root
  kNodeClassName = 3,
  kNodeClass = 4,
  kNodeBaseList = 5,
  kNodeBase = 6,
  kNodeGroup = 7,             // "(" ... ")"
  kNodeBracket = 8,           // "[" ... "]"
  kNodeSignature = 9,
  kNodeDefinition = 10,
  kNodeDeclaration = 11,
  kNodeInitializerMarker = 12,
  kNodeNamespaceWrapper = 13,
  kNodeNamespace = 14,
  kNodeKeyword = 15,
  kNodeType = 16,
  kNodeModifier = 17,
  kNodeAccess = 18,
  kNodeLiteral = 19,
  kNodeUsing = 20,
  kNodeHead = 21,             // class key, refines, super, asm, register
  kNodeOperator = 22,
  kNodeTemplate = 29,
  kNodeTemplateArguments = 30,
  kNodeParameter = 31,        // one parameter of a parameter list
  kNodeVariable = 32,         // a data member
};

class SyntaxNode {
public:
  explicit SyntaxNode(int32_t kind, Token* token = nullptr);
  virtual ~SyntaxNode() = default;
  SyntaxNode(const SyntaxNode&) = delete;
  SyntaxNode& operator=(const SyntaxNode&) = delete;

  void addChild(SyntaxNode* child);
  int32_t childCount() const { return children.Count(); }
  SyntaxNode* child(int32_t i) const { return i < children.Count() ? children[i] : nullptr; }

  // Nodes made since the process started (for the statistics).
  static uint64_t createdCount();

  int32_t kind;
  Array<SyntaxNode*> children;  // a slot may be null
  SyntaxNode* parent = nullptr;
  const char* separator = " ";  // between children when printed
  Token* token;                 // the token a leaf holds; first token otherwise
};

// A closed name: its tokens as written and its pooled name record.
class NameNode : public SyntaxNode {
public:
  NameNode(Token* first, Token* last, NameRecord* name, int32_t kind = kNodeName)
      : SyntaxNode(kind, first), last(last), name(name) {}
  const char* text() const { return name->text; }

  Token* last;
  NameRecord* name;
  Array<Token*> modifiers;  // the modifier tokens pending when it closed
};

// A "{" "}" group; `open` is `token`. `owner` is the class node or function
// definition whose body it is, or null.
class BlockNode : public SyntaxNode {
public:
  BlockNode(int32_t kind, Token* open) : SyntaxNode(kind, open) {}
  Token* open() const { return token; }

  Token* close = nullptr;
  SyntaxNode* owner = nullptr;
  // The first token of the macro that opens the block (NS_BEGIN {), or
  // null: the block is read like a namespace's body.
  Token* macro = nullptr;
};

// A "(" ")" or "[" "]" group. `linked` is the name (or throw leaf) the group
// follows.
class GroupNode : public SyntaxNode {
public:
  GroupNode(int32_t kind, Token* open) : SyntaxNode(kind, open) {}
  Token* open() const { return token; }

  Token* close = nullptr;
  SyntaxNode* linked = nullptr;
};

// Interns a name in the name pool of its shape: qualified names (holding
// "::") in the qualified pool, others in the simple pool, so that equal
// texts always share one record.
NameRecord* internName(const char* text);

}  // namespace vexa
