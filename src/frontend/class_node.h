// ClassNode: the class record of the source model. It holds the class head
// (key, refines marker, name, base list with access kinds and their
// tokens), the body block and the members found in the body: function
// records, declarations, definitions and data members.
#pragma once

#include "core/array.h"
#include "frontend/function_declaration.h"
#include "frontend/function_record.h"
#include "frontend/syntax_node.h"
#include "frontend/type_record.h"

namespace vexa {

// One base of a class head: access kind, name and its tokens as written
// (`first` is the access word when there is one).
class BaseNode : public SyntaxNode {
public:
  BaseNode(Token* first, Token* last, int32_t access, NameRecord* name)
      : SyntaxNode(kNodeBase, first), last(last), access(access), name(name) {}
  Token* first() const { return token; }
  const char* nameText() const { return name->text; }

  Token* last;
  int32_t access;
  NameRecord* name;  // with template arguments as written: "Base<T>"
};

// A data member: its name and type.
class VariableNode : public SyntaxNode {
public:
  VariableNode(Token* first, Token* nameToken, NameRecord* name)
      : SyntaxNode(kNodeVariable, first), nameToken(nameToken), name(name) {}

  Token* nameToken;
  NameRecord* name;
  TypeRecord type;
  int32_t access = kAccessPrivate;
};

class ClassNode : public SyntaxNode {
public:
  ClassNode(Token* key, NameNode* className)
      : SyntaxNode(kNodeClass, key), className(className), name(className->name) {
    addChild(className);
  }

  Token* key() const { return token; }  // class, struct, interface or aspect
  const char* nameText() const { return name->text; }
  Token* nameToken() const { return className->last; }
  int32_t line() const { return nameToken()->line(); }
  // The function record of a member, or null.
  FunctionRecord* findFunction(const NameRecord* n, int32_t kind, bool forDefinition,
                               const Signature* s) const {
    return functions.find(n, kind, forDefinition, s);
  }
  bool hasBases() const { return !bases.IsEmpty(); }

  NameNode* className;
  NameRecord* name;
  Token* refinesToken = nullptr;  // the `refines` word of the head, or null
  bool refines = false;
  Token* accessToken = nullptr;   // an access word written before the head (Java)
  SyntaxNode* baseList = nullptr;  // kind 5, null without bases
  Token* baseColon = nullptr;      // the ":" of the base clause
  Array<BaseNode*> bases;
  BlockNode* body = nullptr;
  ClassNode* outer = nullptr;      // the class it is nested in
  Array<SyntaxNode*> members;      // declarations, definitions, variables, in order
  FunctionTable functions;
  Array<FunctionDeclaration*> declarations;
  Array<FunctionDefinition*> definitions;
  Array<VariableNode*> variables;
};

}  // namespace vexa
