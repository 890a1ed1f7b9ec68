// Parameter lists: splitting a group at its top-level commas and reading
// each parameter's name and type.
#include "frontend/parameter_list.h"

#include "frontend/file_model.h"
#include "frontend/function_declaration.h"
#include "frontend/token_id.h"
#include "frontend/token_text.h"

namespace vexa {

namespace {

// These tokens stay out of the type's name. readParameter records most of them as flags or pointer
// levels before it asks here.
bool isTypeModifier(const Token* t) {
  switch (t->id) {
    case kTokConst:
    case kTokVolatile:
    case kTokStar:
    case kTokAmp:
    case kTokAndAnd:
    case kTokLeftBracket:
    case kTokRightBracket:
    case kTokRegister:
      return true;
    default:
      return false;
  }
}

// Reads one parameter from its significant tokens.
ParameterNode* readParameter(const Array<Token*>& tokens, FileModel& model) {
  // The default argument starts at the first top-level "=".
  int32_t end = tokens.Count();
  // Depth hides an "=" inside parentheses, brackets or template arguments. ">>" closes two levels:
  // in `map<int, vector<int>> m = x` the depth goes 1, 2, 0, so the "=" after `m` is found.
  int32_t depth = 0;
  for (int32_t i = 0; i < tokens.Count(); ++i) {
    int32_t id = tokens[i]->id;
    if (id == kTokLeftParen || id == kTokLeftBracket || id == kTokLess) ++depth;
    else if ((id == kTokRightParen || id == kTokRightBracket || id == kTokGreater) && depth > 0) --depth;
    else if (id == kTokShiftRight) depth = depth > 2 ? depth - 2 : 0;
    else if (id == kTokAssign && depth == 0) {
      end = i;
      break;
    }
  }
  // Nothing stands before the "=", or there are no tokens at all; tokens[0] and tokens[end - 1]
  // below need at least one.
  if (end == 0) return nullptr;
  auto* p = model.make<ParameterNode>(tokens[0], tokens[end - 1]);
  if (end < tokens.Count() && end + 1 < tokens.Count()) p->defaultValue = tokens[end + 1];

  // The name: the last top-level identifier that has type words before it,
  // followed only by array brackets; or, for a pointer to a function, the
  // identifier in "(*name)".
  int32_t nameAt = -1;
  depth = 0;
  for (int32_t i = 0; i < end; ++i) {
    int32_t id = tokens[i]->id;
    if (id == kTokLeftParen || id == kTokLess) {
      // In `void (*cb)(int)` the "(" at index 1 is followed by "*" and an identifier, so the name
      // is at index 3. Depth 0 keeps out a pointer declared inside another parameter list or
      // template argument.
      if (id == kTokLeftParen && depth == 0 && i + 2 < end && tokens[i + 1]->id == kTokStar &&
          tokens[i + 2]->id == kTokIdentifier)
        nameAt = i + 2;
      ++depth;
    } else if ((id == kTokRightParen || id == kTokGreater) && depth > 0) {
      --depth;
    } else if (id == kTokShiftRight) {
      depth = depth > 2 ? depth - 2 : 0;
    }
  }
  if (nameAt < 0) {
    int32_t last = end - 1;
    // Steps back over array bounds: for `int a[10]`, last goes from 4 to 1, the `a`.
    while (last >= 0 && (tokens[last]->id == kTokLeftBracket || tokens[last]->id == kTokRightBracket ||
                         tokens[last]->id == kTokIntValue || tokens[last]->id == kTokZero))
      --last;
    // An identifier standing alone, as in `Foo`, is a type without a name, so index 0 never
    // counts.
    if (last > 0 && tokens[last]->id == kTokIdentifier) {
      // Something before it must be able to name a type.
      for (int32_t i = 0; i < last; ++i) {
        const Token* t = tokens[i];
        // In `const Foo` only a qualifier comes before `Foo`, so `Foo` is the type and the
        // parameter stays unnamed.
        if (t->isWord() && t->id != kTokConst && t->id != kTokVolatile && t->id != kTokRegister) {
          nameAt = last;
          break;
        }
      }
      // In `std::string` the last identifier ends a qualified type name and is no parameter name.
      if (nameAt >= 0 && tokens[last - 1]->id == kTokColonColon) nameAt = -1;
    }
  }
  if (nameAt >= 0) p->nameToken = tokens[nameAt];

  // The type: everything but the name and the modifiers.
  String typeText;
  // Flags do not keep their position, so `const T&` and `T const&` give the same type.
  uint32_t modifiers = 0;
  uint32_t pointers = 0;
  for (int32_t i = 0; i < end; ++i) {
    const Token* t = tokens[i];
    if (i == nameAt) continue;
    switch (t->id) {
      case kTokConst: modifiers |= kModifierConst; continue;
      case kTokVolatile: modifiers |= kModifierVolatile; continue;
      case kTokAmp: modifiers |= kModifierReference; continue;
      case kTokAndAnd: modifiers |= kModifierRvalueReference; continue;
      case kTokStar: ++pointers; continue;
      // An array counts as one more pointer level: `char* argv[]` has two.
      case kTokLeftBracket: ++pointers; continue;
      default: break;
    }
    // Only "]" and `register` get this far; both are dropped.
    if (isTypeModifier(t)) continue;
    // Words need a space between them, as in `unsigned int`, while `std::string` is joined without
    // one. The empty check also keeps i - 1 from going below zero.
    if (!typeText.IsEmpty() && tokens[i - 1]->isWord() && t->isWord()) typeText += ' ';
    typeText.Append(t->text.Text(), t->text.Length());
  }
  p->type.type = internName(typeText.Text());
  p->type.modifiers = modifiers | (pointers << kModifierPointerShift);
  appendTokenText(p->text, tokens[0], tokens[end - 1]);
  return p;
}

}  // namespace

// Collects the tokens of one parameter in `current` and hands them to readParameter at each
// top-level comma and once at the end. The signature is cleared on entry but the group's children
// are not, so a group should be read once.
void readParameters(GroupNode& group, FileModel& model, Signature& signature) {
  signature.parameters.Clear();
  if (!group.open()) return;
  Array<Token*> current;
  int32_t depth = 0;
  auto flush = [&]() {
    // The child count limits this to the start of the list; `void* p` has more tokens and is kept.
    bool lonelyVoid = current.Count() == 1 && current[0]->id == kTokVoid &&
                      group.childCount() == 0;
    if (!current.IsEmpty() && !lonelyVoid) {
      if (ParameterNode* p = readParameter(current, model)) {
        group.addChild(p);
        signature.parameters.Append(p->type);
      }
    }
    current.Clear();
  };
  for (Token* t = group.open()->nextToken(); t && t != group.close; t = t->nextToken()) {
    // With whitespace and comments left out, readParameter can look at neighbouring indexes
    // directly.
    if (!isSignificant(t)) continue;
    int32_t id = t->id;
    if (id == kTokLeftParen || id == kTokLeftBracket || id == kTokLeftBrace) ++depth;
    else if ((id == kTokRightParen || id == kTokRightBracket || id == kTokRightBrace) && depth > 0) --depth;
    else if (id == kTokLess && depth == 0 && !current.IsEmpty() && current.Last()->isWord()) {
      // Template arguments: their commas do not separate parameters.
      current.Append(t);
      // In `map<int, vector<int>> m, int n` the count goes 1, 2, 0 at ">>", so only the comma
      // after `m` separates.
      int32_t angle = 1;
      for (t = t->nextToken(); t && t != group.close; t = t->nextToken()) {
        if (!isSignificant(t)) continue;
        current.Append(t);
        if (t->id == kTokLess) ++angle;
        else if (t->id == kTokGreater) --angle;
        else if (t->id == kTokShiftRight) angle -= 2;
        if (angle <= 0) break;
      }
      // The list ended inside the template arguments. Going on would step from null or past the
      // closing ")"; the tokens gathered so far still reach the last flush.
      if (!t || t == group.close) break;
      continue;
    } else if (id == kTokComma && depth == 0) {
      flush();
      continue;
    }
    current.Append(t);
  }
  // No comma follows the last parameter.
  flush();
}

// Leaves `out` untouched when it returns false; `any` also decides whether a separator is due.
bool appendParameterTexts(String& out, const FunctionDeclaration* d) {
  bool any = false;
  if (!d || !d->signature || !d->signature->group) return false;
  for (const SyntaxNode* child : d->signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    if (any) out += ", ";
    out += static_cast<const ParameterNode*>(child)->text;
    any = true;
  }
  return any;
}

}  // namespace vexa
