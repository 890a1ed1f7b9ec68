// ParseState: resetting between files.
#include "frontend/parse_state.h"

namespace vexa {

ParseState::~ParseState() {
  for (Scope* s : scopes) delete s;
}

// Keeps fileName, isJavaLike and the two skip options; Parser::parse sets the first two right
// after this call.
void ParseState::reset() {
  current = previous = beforePrevious = lastSignificant = nullptr;
  currentId = 0;
  consumed = false;
  failed = false;
  // The scopes are owned here, so they are deleted before the array forgets them; containers and
  // nodes are merely dropped.
  for (Scope* s : scopes) delete s;
  scopes.Clear();
  containers.Clear();
  pendingName.clear();
  declaration.reset();
  head.reset();
  groupDepth = bracketDepth = templateDepth = operatorState = 0;
  openGroup = nullptr;
  templateIntoName = false;
  pendingDefinition = nullptr;
  for (SyntaxNode*& n : recentNodes) n = nullptr;
  recentCount = 0;
  lastNode = nullptr;
  currentClass = nullptr;
  currentNamespace = nullptr;
  currentFunction = nullptr;
  currentAccess = kAccessPrivate;
}

}  // namespace vexa
