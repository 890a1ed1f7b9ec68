// ParseState: everything the parser knows while it reads one file: the
// current and recent tokens, the open scopes and containers, the name being
// read, the shape of the declaration so far, the class head being read and
// the ring of the last 100 nodes made. It is reset for every file.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/name_pool.h"
#include "core/string.h"
#include "frontend/class_node.h"
#include "frontend/function_declaration.h"
#include "frontend/scope.h"
#include "frontend/syntax_node.h"
#include "frontend/token.h"

namespace vexa {

class NamespaceNode;

// The name being read: its tokens from first to last and its text.
struct PendingName {
  Token* first = nullptr;
  Token* last = nullptr;
  String text;
  bool isEmpty() const { return first == nullptr; }
  void clear() {
    first = last = nullptr;
    text.Clear();
  }
};

// What the declaration read since the last ";", "{", "}" or label looks
// like so far.
struct DeclarationShape {
  Token* first = nullptr;      // first significant token
  Token* typeStart = nullptr;  // first token after a template header
  GroupNode* group = nullptr;  // the declarator's parameter group
  NameNode* name = nullptr;    // the declarator's name
  bool groupClosed = false;
  bool assignSeen = false;     // a top-level "=" before the declarator
  bool newSeen = false;
  bool typedefSeen = false;
  bool friendSeen = false;
  bool usingSeen = false;
  bool enumSeen = false;
  bool classKeySeen = false;
  bool asmSeen = false;
  bool templateExpected = false;  // `template` read, its "<" not yet
  Token* namespaceKey = nullptr;
  Token* refinesToken = nullptr;
  Token* lastHead = nullptr;   // the most recent declaration-head word
  Array<Token*> modifiers;

  void reset() {
    first = typeStart = nullptr;
    group = nullptr;
    name = nullptr;
    groupClosed = assignSeen = newSeen = typedefSeen = friendSeen = usingSeen = false;
    enumSeen = classKeySeen = asmSeen = templateExpected = false;
    namespaceKey = refinesToken = lastHead = nullptr;
    modifiers.Clear();
  }
};

enum HeadState : int32_t {
  kHeadNone = 0,
  kHeadKey,    // class key read
  kHeadName,   // its name read
  kHeadBases,  // in the base clause
  kHeadJava,   // after extends / implements
};

// The class head being read.
struct ClassHead {
  int32_t state = kHeadNone;
  Token* key = nullptr;
  Token* refines = nullptr;
  Token* access = nullptr;
  PendingName name;
  int32_t angle = 0;       // open "<" of template arguments in the head
  int32_t parens = 0;      // open "(" of an attribute in the head
  int32_t brackets = 0;    // open "[" of an attribute such as [[nodiscard]]
  ClassNode* node = nullptr;  // made at the base clause's ":"
  Token* colon = nullptr;
  // The base being read.
  int32_t baseAccess = 0;
  Token* baseFirst = nullptr;
  PendingName baseName;

  void reset() {
    state = kHeadNone;
    key = refines = access = nullptr;
    name.clear();
    angle = parens = brackets = 0;
    node = nullptr;
    colon = nullptr;
    baseAccess = 0;
    baseFirst = nullptr;
    baseName.clear();
  }
};

class ParseState {
public:
  static constexpr int32_t kRecentNodes = 100;

  ParseState() = default;
  ~ParseState();
  ParseState(const ParseState&) = delete;
  ParseState& operator=(const ParseState&) = delete;

  // Clears everything for a new file.
  void reset();
  // Enters a node into the ring of recent nodes.
  void remember(SyntaxNode* node) {
    recentNodes[recentCount % kRecentNodes] = node;
    ++recentCount;
    lastNode = node;
  }
  // The node made `back` nodes ago (0 = the last), or null.
  SyntaxNode* recent(int32_t back) const {
    if (back < 0 || back >= kRecentNodes || back >= recentCount) return nullptr;
    return recentNodes[(recentCount - 1 - back) % kRecentNodes];
  }

  Scope* scope() const { return scopes.IsEmpty() ? nullptr : scopes.Last(); }
  int32_t scopeKind() const { return scopes.IsEmpty() ? kScopeFile : scopes.Last()->kind; }
  SyntaxNode* container() const { return containers.IsEmpty() ? nullptr : containers.Last(); }

  // Tokens.
  Token* current = nullptr;
  Token* previous = nullptr;
  Token* beforePrevious = nullptr;
  Token* lastSignificant = nullptr;  // last one before current
  int32_t currentId = 0;
  bool consumed = false;
  bool failed = false;
  bool isJavaLike = false;
  bool skipFunctionBodies = true;
  bool skipInitialisers = true;
  NameRecord* fileName = nullptr;

  Array<Scope*> scopes;          // owned
  Array<SyntaxNode*> containers;
  PendingName pendingName;
  DeclarationShape declaration;
  ClassHead head;
  int32_t groupDepth = 0;        // open "(" groups
  int32_t bracketDepth = 0;      // open "[" groups
  GroupNode* openGroup = nullptr;  // the outermost open "(" group
  int32_t templateDepth = 0;     // open "<" of template arguments
  bool templateIntoName = false;  // the arguments belong to the pending name
  int32_t operatorState = 0;     // reading an operator's name (see the parser)
  FunctionDefinition* pendingDefinition = nullptr;

  SyntaxNode* recentNodes[kRecentNodes] = {};
  int32_t recentCount = 0;
  SyntaxNode* lastNode = nullptr;

  ClassNode* currentClass = nullptr;
  NamespaceNode* currentNamespace = nullptr;
  FunctionDefinition* currentFunction = nullptr;
  int32_t currentAccess = kAccessPrivate;
};

}  // namespace vexa
