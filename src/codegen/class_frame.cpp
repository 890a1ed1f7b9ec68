// Finding the frame of a class declaration and the include guard of a file.
#include "codegen/class_frame.h"

#include "codegen/token_edits.h"
#include "frontend/class_node.h"
#include "frontend/file_model.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

namespace {

bool isPreprocessor(const Token* t, int32_t id) {
  return t && t->kind == TokenKind::preprocessor && t->id == id;
}

bool startsConditional(const Token* t) {
  return isPreprocessor(t, kPreIf) || isPreprocessor(t, kPreIfdef) || isPreprocessor(t, kPreIfndef);
}

bool continuesConditional(const Token* t) { return isPreprocessor(t, kPreElif) || isPreprocessor(t, kPreElse); }

// The last token of the directive line that starts at t: the whitespace
// holding its line break, or the list's last token.
Token* lineEnd(Token* t) {
  for (; t; t = t->nextToken()) {
    if (t->kind == TokenKind::whitespace && hasLineFeed(t)) return t;
    if (!t->nextToken()) return t;
  }
  return nullptr;
}

// The first token that is no whitespace or comment, from t itself on.
Token* significantFrom(Token* t) { return t && isBlankOrComment(t) ? nextSignificant(t) : t; }

// The identifier on the directive line of t, or null.
const Token* directiveName(Token* t) {
  Token* end = lineEnd(t);
  for (Token* u = t->nextToken(); u; u = u->nextToken()) {
    if (u->kind == TokenKind::identifier) return u;
    if (u == end) break;
  }
  return nullptr;
}

// The `template` of the head directly before `first`, or null: walks back
// over "template < ... >" with balanced angle brackets.
Token* templateHeadBefore(Token* first) {
  Token* t = previousSignificant(first);
  // "<...>>" closes two angle brackets in one token.
  if (!t || (t->id != kTokGreater && t->id != kTokShiftRight)) return nullptr;
  int32_t depth = 0;
  for (; t; t = previousSignificant(t)) {
    if (t->id == kTokGreater) ++depth;
    else if (t->id == kTokShiftRight) depth += 2;
    else if (t->id == kTokLess && --depth == 0) break;
    else if (t->id == kTokSemicolon || t->id == kTokLeftBrace || t->id == kTokRightBrace) return nullptr;
  }
  Token* key = t ? previousSignificant(t) : nullptr;
  return key && key->id == kTokTemplate ? key : nullptr;
}

// Adds first..last unless it holds only blanks (or first comes after
// last: an empty stretch).
void addRange(Array<TokenRange>& ranges, const Token* first, const Token* last) {
  if (!first || !last) return;
  bool text = false;
  for (const Token* t = first; t; t = t->nextToken()) {
    if (t->kind != TokenKind::whitespace) text = true;
    if (t == last) {
      if (text) ranges.Append(TokenRange{first, last});
      return;
    }
  }
}

struct NamespaceBlock {
  String name;
  Token* key;  // the head's first word: `inline`, `namespace` or the macro
  BlockNode* body;
  String head;
  bool macro;
};

// A namespace head from its `namespace` word: with the `inline` before it
// when it has one.
NamespaceBlock namespaceBlock(String name, Token* namespaceWord, BlockNode* body) {
  Token* before = previousSignificant(namespaceWord);
  bool isInline = before && before->id == kTokInline;
  String head(isInline ? "inline namespace" : "namespace");
  if (!name.IsEmpty()) {
    head += " ";
    head += name;
  }
  return NamespaceBlock{static_cast<String&&>(name), isInline ? before : namespaceWord, body, head, false};
}

bool isMacroName(const Token* t) {
  if (!t || t->kind != TokenKind::identifier) return false;
  bool letter = false;
  for (const char* p = t->text.Text(); *p; ++p) {
    if (*p >= 'a' && *p <= 'z') return false;
    if (*p >= 'A' && *p <= 'Z') letter = true;
  }
  return letter;
}

// After the "}" of a macro block: a macro name alone (and its ";") that
// ends what the opening macro began. Its last token, or null.
Token* macroEndAfter(Token* close, String& text) {
  Token* name = nextSignificant(close);
  if (!isMacroName(name)) return nullptr;
  Token* last = name;
  Token* after = nextSignificant(name);
  if (after && after->id == kTokSemicolon) last = after;
  text = name->text.Text();
  if (last != name) text += ";";
  return last;
}

// A block a macro opens: its head is the macro's text up to the "{", each
// run of blanks one blank.
NamespaceBlock macroBlock(BlockNode* body) {
  String head;
  for (Token* t = body->macro; t && t != body->open(); t = t->nextToken()) {
    if (isBlankOrComment(t)) {
      if (!head.IsEmpty() && !head.EndsWith(" ")) head += " ";
      continue;
    }
    head += t->text.Text();
  }
  while (head.EndsWith(" ")) head = head.Left(head.Length() - 1);
  return NamespaceBlock{head, body->macro, body, head, true};
}

}  // namespace

String ClassFrame::namespaceName() const {
  String name;
  for (const String& n : namespaces) {
    if (!name.IsEmpty() || n.IsEmpty()) name += "::";
    name += n.IsEmpty() ? String("(anonymous)") : n;
  }
  return name;
}

bool ClassFrame::hasCodeAfter() const { return needsSourcePiece(insidePieces) || needsSourcePiece(tailPieces); }

ClassFrame frameOf(const ClassNode& c, const Token* classStart) {
  ClassFrame frame;
  Token* start = const_cast<Token*>(classStart);
  if (Token* head = templateHeadBefore(start)) {
    frame.classFirst = head;
    frame.isTemplate = true;
  } else {
    frame.classFirst = start;
  }

  // The namespaces: blocks around the class owned by a namespace, or
  // opened right after the word `namespace` (an anonymous one).
  Array<NamespaceBlock> blocks;  // innermost first
  for (SyntaxNode* n = c.parent; n; n = n->parent) {
    if (n->kind != kNodeBlock) continue;
    auto* block = static_cast<BlockNode*>(n);
    if (block->owner && block->owner->kind == kNodeNamespace) {
      auto* ns = static_cast<NamespaceNode*>(block->owner);
      blocks.Append(namespaceBlock(String(ns->name ? ns->name->text() : ""), ns->token, block));
    } else if (block->macro) {
      blocks.Append(macroBlock(block));
    } else if (!block->owner) {
      Token* before = previousSignificant(block->open());
      if (before && before->id == kTokNamespace) blocks.Append(namespaceBlock(String(), before, block));
    }
  }

  // The class's ";" (or its closing brace).
  Token* classEnd = c.body ? c.body->close : nullptr;
  if (classEnd) {
    Token* semicolon = nextSignificant(classEnd);
    if (semicolon && semicolon->id == kTokSemicolon) classEnd = semicolon;
  }

  for (int32_t i = blocks.Count() - 1; i >= 0; --i) {
    frame.namespaces.Append(blocks[i].name);
    frame.heads.Append(blocks[i].head);
    frame.macroBlocks.Append(blocks[i].macro);
  }
  if (!blocks.IsEmpty()) {
    frame.namespaceKey = blocks.Last().key;
    // Before the class: from each namespace's "{" to the next head (or the
    // class), outermost first.
    for (int32_t i = blocks.Count() - 1; i >= 0; --i) {
      Token* from = blocks[i].body->open()->nextToken();
      Token* to = i > 0 ? blocks[i - 1].key->prevToken() : frame.classFirst->prevToken();
      addRange(frame.insideBefore, from, to);
    }
    // After it: up to each closing brace, innermost first.
    Token* from = classEnd ? classEnd->nextToken() : nullptr;
    Array<String> ends;  // innermost first
    for (int32_t i = 0; i < blocks.Count(); ++i) ends.Append(String());
    for (int32_t i = 0; i < blocks.Count() && from; ++i) {
      Token* close = blocks[i].body->close;
      if (!close) {
        from = nullptr;
        break;
      }
      addRange(frame.insideAfter, from, close->prevToken());
      if (Token* end = blocks[i].macro ? macroEndAfter(close, ends[i]) : nullptr) close = end;
      from = close->nextToken();
    }
    for (int32_t i = ends.Count() - 1; i >= 0; --i) frame.macroEnds.Append(ends[i]);
    frame.tail = from;
  } else {
    frame.tail = classEnd ? classEnd->nextToken() : nullptr;
  }

  for (const TokenRange& r : frame.insideAfter) splitCodeAfterClass(r.first, r.last, frame.insidePieces);
  splitCodeAfterClass(frame.tail, nullptr, frame.tailPieces);

  // Conditionals still open at the class, each with the namespace side it
  // was opened on.
  struct Open {
    Token* first;
    Token* last;
    bool inside;
  };
  Array<Open> open;
  bool inside = false;
  Token* origin = start;
  while (origin->prevToken()) origin = origin->prevToken();
  for (Token* t = origin; t && t != frame.classFirst; t = t->nextToken()) {
    if (frame.namespaceKey && t == frame.namespaceKey) inside = true;
    if (t->kind != TokenKind::preprocessor) continue;
    Token* end = lineEnd(t);
    if (startsConditional(t)) open.Append(Open{t, end, inside});
    else if (continuesConditional(t) && !open.IsEmpty()) open[open.Count() - 1].last = end;
    else if (isPreprocessor(t, kPreEndif) && !open.IsEmpty()) open.Remove(open.Count() - 1, 1);
    if (!end) break;
    // The class never starts inside a directive line.
    for (Token* u = t; u != end; u = u->nextToken())
      if (u == frame.classFirst) return frame;
    t = end;
  }
  for (const Open& o : open) (o.inside ? frame.innerConditionals : frame.outerConditionals).Append(TokenRange{o.first, o.last});
  return frame;
}

bool removeIncludeGuard(Token* first) {
  Token* ifndef = significantFrom(first);
  if (!isPreprocessor(ifndef, kPreIfndef)) return false;
  const Token* name = directiveName(ifndef);
  Token* ifndefEnd = lineEnd(ifndef);
  Token* define = ifndefEnd ? nextSignificant(ifndefEnd) : nullptr;
  if (!name || !isPreprocessor(define, kPreDefine)) return false;
  const Token* defined = directiveName(define);
  if (!defined || defined->text != name->text) return false;
  Token* defineEnd = lineEnd(define);
  // The #endif that closes the #ifndef must be the file's last text.
  int32_t depth = 0;
  Token* endif = nullptr;
  for (Token* t = defineEnd ? defineEnd->nextToken() : nullptr; t; t = t->nextToken()) {
    if (t->kind != TokenKind::preprocessor) continue;
    if (startsConditional(t)) ++depth;
    else if (isPreprocessor(t, kPreEndif) && depth-- == 0) {
      endif = t;
      break;
    } else if (continuesConditional(t) && depth == 0) {
      return false;  // #else of the guard: no guard
    }
  }
  if (!endif) return false;
  Token* endifEnd = lineEnd(endif);
  if (endifEnd && nextSignificant(endifEnd)) return false;
  detachRange(endif, endifEnd);
  detachRange(define, defineEnd);
  detachRange(ifndef, ifndefEnd);
  return true;
}

}  // namespace vexa
