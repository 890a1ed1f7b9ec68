// Naming unnamed parameters for forwarding calls.
#include "codegen/parameter_names.h"

#include <cstring>

#include "codegen/token_edits.h"
#include "frontend/syntax_node.h"
#include "frontend/token_id.h"

namespace vexa {

namespace {

// Names that namedParameters has already generated count too, since it stores them in nameToken.
bool hasWrittenName(const FunctionDeclaration& d, const String& name) {
  if (!d.signature) return false;
  for (const SyntaxNode* child : d.signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    const auto* p = static_cast<const ParameterNode*>(child);
    if (p->nameToken && p->nameToken->text == name.Text()) return true;
  }
  return false;
}

// Types whose copy is the value itself: nothing to move.
bool isScalarType(const char* type) {
  static const char* const kWords[] = {
      "bool", "char", "signed", "unsigned", "short", "int", "long", "float", "double", "wchar_t", "char8_t",
      "char16_t", "char32_t", "size_t", "std::size_t", "ptrdiff_t", "std::ptrdiff_t", "ssize_t", "int8_t",
      "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "std::int8_t",
      "std::int16_t", "std::int32_t", "std::int64_t", "std::uint8_t", "std::uint16_t", "std::uint32_t",
      "std::uint64_t", "intptr_t", "uintptr_t", "std::intptr_t", "std::uintptr_t", "std::nullptr_t", nullptr};
  // Every word of the type must be one of them ("unsigned long long").
  const char* p = type;
  bool any = false;
  while (*p) {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end && *end != ' ') ++end;
    if (end == p) break;
    bool known = false;
    // Lengths are compared as well as letters, so "int" does not match the start of "int32_t".
    for (const char* const* w = kWords; *w && !known; ++w)
      known = strlen(*w) == static_cast<size_t>(end - p) && strncmp(*w, p, static_cast<size_t>(end - p)) == 0;
    // One unlisted word, such as a class or enum name, makes the whole type non-scalar.
    if (!known) return false;
    any = true;
    p = end;
  }
  return any;
}

}  // namespace

bool forwardsAsRvalue(const ParameterNode& p, bool lastUse) {
  uint32_t modifiers = p.type.modifiers;
  if (modifiers >> kModifierPointerShift) return false;
  // Tested before lastUse, so an rvalue reference is cast even when the body still names the
  // parameter.
  if (modifiers & kModifierRvalueReference) return true;
  if (modifiers & kModifierReference) return false;
  if (!lastUse || !p.type.type) return false;
  String type(p.type.type->text);
  // A pack's type text may carry the dots; without them "int..." is looked up as "int".
  type.ReplaceAll("...", "");
  return !isScalarType(type.Text());
}

String forwardedArgument(const ParameterNode& p, const char* name, bool lastUse) {
  String text;
  if (forwardsAsRvalue(p, lastUse)) {
    // With decltype the cast follows the declared type: a std::string taken by value becomes
    // std::string&&, while an A&& pack element bound to an lvalue collapses back to an lvalue
    // reference.
    text.Format("static_cast<decltype(%s)&&>(%s)", name, name);
  } else {
    text = name;
  }
  if (strstr(p.text.Text(), "...")) text += "...";
  return text;
}

String forwardedParameters(FunctionDeclaration& d, const char* separator,
                           bool (*isLastUse)(const Token* name, const void* context), const void* context) {
  // Called for its effect on the declaration, the returned names being dropped: the loop below
  // skips parameters that have no nameToken.
  namedParameters(d, separator);
  String arguments;
  if (!d.signature) return arguments;
  for (SyntaxNode* child : d.signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    auto* p = static_cast<ParameterNode*>(child);
    if (!p->nameToken) continue;
    if (!arguments.IsEmpty()) arguments += separator;
    bool lastUse = !isLastUse || isLastUse(p->nameToken, context);
    arguments += forwardedArgument(*p, p->nameToken->text.Text(), lastUse);
  }
  return arguments;
}

namespace {

bool unusedInBody(const Token* name, const void* context) {
  const auto* d = static_cast<const FunctionDefinition*>(context);
  if (!d->body || !d->body->open()) return false;
  // The scan compares spelling only, so a member or local of the same name also counts as a use
  // and the argument is then copied, not moved. An empty body meets its closing brace at once and
  // gives true.
  for (const Token* t = d->body->open()->nextToken(); t; t = t->nextToken()) {
    if (t->id == kTokIdentifier && t->text == name->text) return false;
    if (t == d->body->close) break;
  }
  return true;
}

}  // namespace

String chainedArguments(FunctionDefinition& d, const char* separator) {
  if (!d.declaration) return String();
  // unusedInBody casts the context back to FunctionDefinition, so exactly that type must be passed
  // here.
  return forwardedParameters(*d.declaration, separator, unusedInBody, &d);
}

String generatedParameterName(const FunctionDeclaration& d, int32_t position) {
  String name;
  // Position 0 tries _arg1, then _arg1001, then _arg2001; the wide step keeps clear of the numbers
  // that neighbouring parameters start from.
  for (int32_t n = position + 1;; n += 1000) {
    name = "_arg";
    name.AppendNumber(n);
    if (!hasWrittenName(d, name)) return name;
  }
}

// A second call adds nothing, because the first one left every name it generated in nameToken.
String namedParameters(FunctionDeclaration& d, const char* separator) {
  String names;
  if (!d.signature) return names;
  int32_t position = 0;
  for (SyntaxNode* child : d.signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    auto* p = static_cast<ParameterNode*>(child);
    // "..." takes no name.
    if (!p->nameToken && p->last && !strstr(p->text.Text(), "...")) {
      String name = generatedParameterName(d, position);
      insertAfter(p->last, rawToken(" "));
      // p->last is still the type's last token, so its next token is the space just inserted and
      // the name lands behind it: "S&&" becomes "S&& _arg1".
      p->nameToken = insertAfter(p->last->nextToken(), rawToken(name));
      p->text += " ";
      p->text += name;
    }
    // Named parameters advance the position too, so (int a, S&&) yields _arg2.
    ++position;
    if (!p->nameToken) continue;
    if (!names.IsEmpty()) names += separator;
    names += p->nameToken->text.Text();
  }
  return names;
}

}  // namespace vexa
