// Function declarations and definitions of the source model. A declaration
// is the declarator the parser recognised (name, return type, parameter
// list, specifiers, terminating token); a definition pairs a declaration
// with its body, kept as the token range from "{" to "}". Both point at
// the FunctionRecord they share.
#pragma once

#include "frontend/function_record.h"
#include "frontend/syntax_node.h"
#include "frontend/type_record.h"

namespace vexa {

class ClassNode;
class FunctionDefinition;

// The parameter group of a function with its record; a member function
// prints its object's qualifiers (" const", " &&", ...) after the list.
class SignatureNode : public SyntaxNode {
public:
  SignatureNode(GroupNode* group, FunctionRecord* record)
      : SyntaxNode(kNodeSignature, group->open()), group(group), record(record) {
    addChild(group);
  }
  GroupNode* group;
  FunctionRecord* record;
  bool constMember = false;
  const char* qualifiers = "";  // Signature::qualifierText of the declarator
};

class FunctionDeclaration : public SyntaxNode {
public:
  explicit FunctionDeclaration(Token* first) : SyntaxNode(kNodeDeclaration, first) {}

  Token* first() const { return token; }  // first token of the declaration
  // The declarator name as written ("f", "X::f", "~X", "operator=="); the
  // last of its tokens is the simple name's.
  const char* nameText() const { return name ? name->text() : ""; }

  // The small fields sit together, so that a declaration, made for every
  // function of every module, carries no padding between them.
  FunctionRecord* record = nullptr;
  ClassNode* owner = nullptr;         // the class it belongs to, or null
  SyntaxNode* ownerNamespace = nullptr;  // the namespace node, or null
  TypeRecord returnType;
  NameNode* name = nullptr;
  Token* nameToken = nullptr;  // the simple name's token
  SignatureNode* signature = nullptr;
  Array<Token*> modifiers;     // specifier tokens in front and behind
  Token* terminator = nullptr;  // ";", "{" or ":" ending it
  Token* last = nullptr;        // last token before the terminator
  FunctionDefinition* definition = nullptr;  // when this declarator is a definition's
  int32_t access = kAccessPrivate;
  bool hasReturnType = false;  // false: printed without a type
  // The record had a declaration of its own before this declarator.
  bool separateDeclaration = false;
  // Entered in the model's lists (friend declarations are not).
  bool registered = true;
};

class FunctionDefinition : public SyntaxNode {
public:
  FunctionDefinition(FunctionDeclaration* declaration, BlockNode* body)
      : SyntaxNode(kNodeDefinition, declaration->first()), declaration(declaration), body(body) {
    addChild(declaration);
    addChild(body);
  }

  // The qualifier the definition is printed with: "X::" for a member.
  String qualifier() const;

  FunctionDeclaration* declaration;
  BlockNode* body;                   // "{" ... "}"; may be unclosed at the end of a file
  Token* initializerColon = nullptr;  // ":" of a constructor's initialiser list
  ClassNode* owner = nullptr;
};

}  // namespace vexa
