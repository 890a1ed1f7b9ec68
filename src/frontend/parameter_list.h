// Parameter lists: the parameters of a function's "(" ")" group, each with
// its declaration text (without a default argument), its name and the type
// facts that signatures compare.
#pragma once

#include "frontend/function_record.h"
#include "frontend/syntax_node.h"

namespace vexa {

class FileModel;

class ParameterNode : public SyntaxNode {
public:
  ParameterNode(Token* first, Token* last) : SyntaxNode(kNodeParameter, first), last(last) {}

  Token* last;                      // last token before any default argument
  Token* nameToken = nullptr;       // null for an unnamed parameter
  Token* defaultValue = nullptr;    // first token after "=", or null
  ParameterType type;
  String text;                      // the declaration as printed: "const T& x"
};

// Splits the group (open and close set) into parameters, adds them to the
// group as children (nodes owned by model) and fills `signature`. A lone
// `void` is no parameter. Stops safely at the end of the list when the
// group was never closed.
void readParameters(GroupNode& group, FileModel& model, Signature& signature);

// Appends the declaration's parameters as printed, separated by ", ";
// false when it has none.
bool appendParameterTexts(String& out, const FunctionDeclaration* d);

}  // namespace vexa
