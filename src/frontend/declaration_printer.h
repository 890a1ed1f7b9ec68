// DeclarationPrinter: the text of declarations taken from the source model
// rather than from the tokens: decorator methods, the model dump and the
// product-line interface are built from it. Every node kind prints through
// printNode; the printer appends to a String and recurses into children.
// The process-wide printer is the code-writer form; the base form writes
// access labels as "<public> ", bases by name and classes without bases.
#pragma once

#include "core/string.h"
#include "frontend/class_node.h"
#include "frontend/file_model.h"
#include "frontend/function_declaration.h"
#include "frontend/parameter_list.h"
#include "frontend/syntax_node.h"
#include "frontend/type_record.h"

namespace vexa {

class DeclarationPrinter {
public:
  DeclarationPrinter() = default;
  virtual ~DeclarationPrinter() = default;
  DeclarationPrinter(const DeclarationPrinter&) = delete;
  DeclarationPrinter& operator=(const DeclarationPrinter&) = delete;

  // The process-wide code-writer printer.
  static DeclarationPrinter& instance();

  virtual void printType(const TypeRecord& type, String& out);
  virtual void printDeclarator(const FunctionDeclaration& d, String& out);
  virtual void printAccess(int32_t access, String& out);
  virtual void printBase(const BaseNode& base, String& out);
  virtual void printVariable(const VariableNode& v, String& out);
  virtual void printBody(const BlockNode& body, String& out);
  virtual void printParameters(const GroupNode& group, String& out);
  virtual void printMembers(const ClassNode& c, String& out);
  virtual void printClass(const ClassNode& c, String& out);
  virtual void printMember(const FunctionDeclaration& d, String& out);
  // A null node prints "<NULL>".
  virtual void printNode(const SyntaxNode* node, String& out);
  virtual void printDeclaration(const FunctionDeclaration& d, String& out);
  virtual void printClassMembers(const ClassNode& c, String& out) { printMembers(c, out); }

  String memberSeparator = "\n";
  String parameterSeparator = ", ";
  String baseSeparator = ", ";
  bool inDeclaration = false;
  bool printBodies = true;

protected:
  // The type as printType writes it, followed by a blank when not empty.
  void printTypePrefix(const TypeRecord& type, String& out);
};

// The base form.
class BaseDeclarationPrinter : public DeclarationPrinter {
public:
  void printAccess(int32_t access, String& out) override;
  void printBase(const BaseNode& base, String& out) override;
  void printClass(const ClassNode& c, String& out) override;
  void printMember(const FunctionDeclaration& d, String& out) override;
};

// Makes the process-wide printer on first use.
struct DeclarationPrinterFactory {
  const char* language = "C++";
  DeclarationPrinter* create() const { return new DeclarationPrinter(); }
};

// The declaration of a function as C++ text ("virtual const T& d(int x)").
// Unless raw, the word virtual is taken out, runs of blanks become one
// blank and the text is trimmed.
String declarationText(const FunctionRecord& record, bool raw);
// The same for a declaration node.
String declarationText(const FunctionDeclaration& declaration, bool raw);
// The text of any node.
String nodeText(const SyntaxNode* node);
// What post-processing does to a declaration text.
String tidyDeclarationText(const String& text);
// The text with every whole-word occurrence of the words (a list ended by
// null) taken out; a word inside a longer name stays ("inlineSize" keeps
// its "inline").
String removeWords(const String& text, const char* const* words);

// Runs of blanks made one blank, and blanks, tabs and line breaks at both
// ends removed.
String tidiedBlanks(const String& text);

}  // namespace vexa
