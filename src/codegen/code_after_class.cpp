// Cutting the code after a class into header and source pieces.
#include "codegen/code_after_class.h"

#include <cstring>

#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {

namespace {

using Place = AfterClassPlace;

bool isLineStart(const Token* t) {
  return t->kind == TokenKind::preprocessor || t->kind == TokenKind::directive;
}

bool blankOrComment(const Token* t) { return t->kind == TokenKind::whitespace || t->isComment(); }

bool textIs(const Token* t, const char* text) { return t && strcmp(t->text.Text(), text) == 0; }

// Walks a range: first..last inclusive, or to the end of the list.
struct Cursor {
  const Token* last;
  const Token* next(const Token* t) const { return t == last ? nullptr : t->nextToken(); }
  // The last token of the directive line starting at t: the whitespace
  // holding its line feed, or the range's end.
  const Token* lineEnd(const Token* t) const {
    for (;;) {
      if (t->kind == TokenKind::whitespace && strchr(t->text.Text(), '\n')) return t;
      const Token* n = next(t);
      if (!n) return t;
      t = n;
    }
  }
  // The next token from t on (t included) that is code: no blank, comment
  // or directive line.
  const Token* code(const Token* t) const {
    while (t && (blankOrComment(t) || isLineStart(t))) t = next(isLineStart(t) ? lineEnd(t) : t);
    return t;
  }
  const Token* nextCode(const Token* t) const { return code(next(t)); }
};

bool opens(const Token* t) { return t->id == kTokLeftParen || t->id == kTokLeftBracket || t->id == kTokLeftBrace; }
bool closes(const Token* t) {
  return t->id == kTokRightParen || t->id == kTokRightBracket || t->id == kTokRightBrace;
}

// The token that closes the group opened at `open`, or the last one.
const Token* groupEnd(const Cursor& c, const Token* open) {
  int32_t depth = 0;
  const Token* t = open;
  for (const Token* u = open; u; u = c.next(u)) {
    t = u;
    if (isLineStart(u)) {
      u = t = c.lineEnd(u);
      continue;
    }
    if (opens(u)) ++depth;
    else if (closes(u) && --depth == 0) return u;
  }
  return t;
}

bool isAllCaps(const Token* t) {
  if (t->kind != TokenKind::identifier) return false;
  bool letter = false;
  for (const char* p = t->text.Text(); *p; ++p) {
    if (*p >= 'a' && *p <= 'z') return false;
    if (*p >= 'A' && *p <= 'Z') letter = true;
  }
  return letter;
}

// A macro word that, by its name, makes what follows inline or constexpr
// (FMT_CONSTEXPR, BOOST_FORCEINLINE, TOML_ALWAYS_INLINE).
bool isInlineMacro(const Token* t) {
  return isAllCaps(t) && (strstr(t->text.Text(), "INLINE") || strstr(t->text.Text(), "CONSTEXPR"));
}

// A macro word that, by its name, closes what another opened
// (FMT_END_NAMESPACE, NS_END).
bool isClosingMacro(const Token* t) { return isAllCaps(t) && strstr(t->text.Text(), "END"); }

bool isConditionalLine(const Token* t) {
  return t->kind == TokenKind::preprocessor &&
         (t->id == kPreIf || t->id == kPreIfdef || t->id == kPreIfndef || t->id == kPreElif ||
          t->id == kPreElse || t->id == kPreEndif);
}

// Where a directive line goes: conditionals and macro definitions to both
// halves (the source's code may stand inside them or use them), the rest
// (includes, pragmas) to the header.
Place placeOfLine(const Token* t) {
  if (isConditionalLine(t)) return Place::both;
  if (t->kind == TokenKind::preprocessor && (t->id == kPreDefine || t->id == kPreUndef)) return Place::both;
  return Place::header;
}

// What the tokens of one declaration show, at its outer level.
struct Shape {
  const Token* first = nullptr;
  const Token* end = nullptr;  // its last token
  bool body = false;           // ended by a block: a function body or a block of declarations
  const Token* bodyOpen = nullptr;
  bool hasEquals = false;
  bool hasParens = false;
  bool hasClassKey = false;
  bool hasConst = false;
  bool hasPointer = false;
  bool hasStatic = false;
  bool hasExtern = false;
  bool hasInline = false;    // inline, constexpr, consteval
  bool defaulted = false;    // "= default"
  bool deleted = false;      // "= delete"
  bool literalInParens = false;
  bool ctorInitialiser = false;
  int32_t wordsBeforeParen = 0;  // code tokens before the first "("
  bool qualifiedBeforeParen = false;
  bool endsWithSemicolon = false;
  int32_t codeTokens = 0;
  int32_t nameRunStart = 0;  // code token number where the last qualified name began
};

// Reads one declaration from `first` (a code token): up to its ";" at the
// outer level, or through the block that ends it.
Shape readDeclaration(const Cursor& c, const Token* first) {
  Shape s;
  s.first = first;
  const Token* previous = nullptr;
  bool parenClosed = false;
  // Conditionals opened inside the declaration: a declaration written in
  // branches (#if ... ; #else ... ; #endif) ends with its #endif.
  int32_t conditionals = 0;
  bool ended = false;
  for (const Token* t = first; t; t = c.next(t)) {
    s.end = t;
    if (isLineStart(t)) {
      if (t->kind == TokenKind::preprocessor && (t->id == kPreIf || t->id == kPreIfdef || t->id == kPreIfndef)) {
        ++conditionals;
      } else if (t->kind == TokenKind::preprocessor && t->id == kPreEndif && conditionals > 0 &&
                 --conditionals == 0 && ended) {
        s.end = c.lineEnd(t);
        return s;
      }
      t = s.end = c.lineEnd(t);
      continue;
    }
    if (blankOrComment(t)) continue;
    ++s.codeTokens;
    if (t->id == kTokSemicolon) {
      s.endsWithSemicolon = true;
      if (conditionals == 0) return s;
      ended = true;
      continue;
    }
    if (t->id == kTokLeftParen) {
      const Token* close = groupEnd(c, t);
      if (!s.hasParens) {
        for (const Token* u = t; u && u != close; u = c.next(u))
          if (u->id == kTokIntValue || u->id == kTokZero || u->id == kTokFloatValue || u->id == kTokStringValue ||
              u->id == kTokCharValue || u->id == kTokBoolValue || u->id == kTokLeftBrace)
            s.literalInParens = true;
      }
      s.hasParens = true;
      parenClosed = true;
      previous = close;
      t = s.end = close;
      continue;
    }
    if (t->id == kTokLeftBracket) {
      previous = t = s.end = groupEnd(c, t);
      continue;
    }
    if (t->id == kTokLeftBrace) {
      // A block that ends the declaration: a function body, a namespace or
      // linkage block, a block a macro opens. An initialiser, a type's
      // body or a member initialiser in a constructor's list does not.
      bool memberInit = s.ctorInitialiser && previous &&
                        (previous->kind == TokenKind::identifier || previous->id == kTokGreater);
      if (!s.hasEquals && !s.hasClassKey && !memberInit) {
        s.body = true;
        s.bodyOpen = t;
        s.end = groupEnd(c, t);
        // An empty declaration after the body belongs to it.
        const Token* after = c.nextCode(s.end);
        if (after && after->id == kTokSemicolon) s.end = after;
        return s;
      }
      previous = t = s.end = groupEnd(c, t);
      continue;
    }
    if (!s.hasParens) {
      ++s.wordsBeforeParen;
      if (t->id == kTokColonColon) s.qualifiedBeforeParen = true;
    }
    switch (t->id) {
      case kTokAssign:
        if (!s.ctorInitialiser) {
          s.hasEquals = true;
          const Token* value = c.nextCode(t);
          if (value && value->id == kTokDefault) s.defaulted = true;
          if (value && value->id == kTokDelete) s.deleted = true;
        }
        break;
      case kTokColon:
        if (parenClosed && !s.hasEquals) s.ctorInitialiser = true;
        break;
      case kTokClass:
      case kTokStruct:
      case kTokUnion:
      case kTokEnum:
        if (!s.hasParens) s.hasClassKey = true;
        break;
      case kTokConst:
        if (!s.hasParens) s.hasConst = true;
        break;
      case kTokStar:
      case kTokAmp:
        if (!s.hasParens) s.hasPointer = true;
        break;
      case kTokStatic: s.hasStatic = true; break;
      case kTokExtern: s.hasExtern = true; break;
      case kTokInline: s.hasInline = true; break;
      default:
        if (t->kind == TokenKind::identifier &&
            (textIs(t, "constexpr") || textIs(t, "consteval") || (!s.hasParens && isInlineMacro(t))))
          s.hasInline = true;
        break;
    }
    // The qualified name read last (a run of names and "::"): a
    // declaration that is nothing else declares nothing.
    if (t->kind == TokenKind::identifier || t->id == kTokColonColon) {
      bool continues = previous && (previous->id == kTokColonColon || (t->id == kTokColonColon && previous->kind == TokenKind::identifier));
      s.nameRunStart = continues ? s.nameRunStart : s.codeTokens;
    } else {
      s.nameRunStart = 0;
    }
    previous = t;
  }
  return s;
}

// Where one declaration goes, by its shape (first is its first code token).
Place placeOf(const Cursor& c, const Shape& s) {
  const Token* first = s.first;
  if (first->id == kTokTemplate) {
    const Token* open = c.nextCode(first);
    if (!open || open->id != kTokLess) return Place::source;  // an explicit instantiation
    const Token* close = c.nextCode(open);
    if (!close || close->id != kTokGreater) return Place::header;  // a template
    // An explicit specialisation is no template: it is defined once unless
    // it is inline.
    if (s.hasInline || s.deleted) return Place::header;
    if (s.body || s.defaulted) return Place::source;
    return Place::header;
  }
  if (first->id == kTokUsing || first->id == kTokTypedef || textIs(first, "static_assert") ||
      first->id == kTokFriend)
    return Place::header;
  if (s.hasInline || s.deleted) return Place::header;
  if (s.body) {
    // A function body: a definition, unless the block belongs to a macro
    // (a name, perhaps with arguments, and the block: no return type and
    // no qualified name before the parentheses).
    bool function = s.hasParens && (s.wordsBeforeParen > 1 || s.qualifiedBeforeParen);
    if (!function) return Place::header;
    return Place::source;
  }
  if (s.defaulted) return Place::source;
  if (!s.endsWithSemicolon) return Place::header;  // a macro left open, a closing brace
  if (s.hasExtern || s.hasClassKey) return Place::header;
  if (s.hasParens && !s.hasEquals) {
    // A macro call, a function declaration, or a variable made with
    // arguments.
    if (s.wordsBeforeParen <= 1 && !s.qualifiedBeforeParen) return Place::header;
    if (!s.literalInParens) return Place::header;
  } else if (s.codeTokens <= 2 || s.nameRunStart == 1) {
    return Place::header;  // a name and ";": a macro, or a type alone
  }
  // A variable's definition; a constant without a pointer in its type has
  // internal linkage and is for every unit.
  if (s.hasConst && !s.hasPointer && !s.hasStatic) return Place::header;
  return Place::source;
}

void append(Array<AfterClassPiece>& pieces, const Token* first, const Token* last, Place place) {
  // Neighbours going to the same place are one piece.
  if (!pieces.IsEmpty()) {
    AfterClassPiece& previous = pieces[pieces.Count() - 1];
    if (previous.place == place && previous.last && previous.last->nextToken() == first) {
      previous.last = last;
      return;
    }
  }
  pieces.Append(AfterClassPiece{first, last, place});
}

void split(const Cursor& c, const Token* first, Array<AfterClassPiece>& pieces);

// A namespace or linkage block after the class: its head and end go where
// its content needs them.
bool splitBlock(const Cursor& c, const Token* start, const Shape& s, Array<AfterClassPiece>& pieces) {
  const Token* first = s.first;
  bool named = first->id == kTokNamespace && c.nextCode(first) && c.nextCode(first) != s.bodyOpen;
  bool linkage = first->id == kTokExtern && c.nextCode(first) && c.nextCode(first)->id == kTokStringValue;
  bool inlineNamespace = first->id == kTokInline && c.nextCode(first) && c.nextCode(first)->id == kTokNamespace;
  if (!s.body || !(named || linkage || inlineNamespace)) return false;
  const Token* close = s.end->id == kTokRightBrace ? s.end : nullptr;
  if (!close) {
    for (const Token* t = s.end; t; t = t->prevToken())
      if (t->id == kTokRightBrace) {
        close = t;
        break;
      }
  }
  if (!close || close == s.bodyOpen) return false;
  Array<AfterClassPiece> inner;
  if (s.bodyOpen->nextToken() != close) {
    Cursor innerCursor{close->prevToken()};
    split(innerCursor, s.bodyOpen->nextToken(), inner);
  }
  Place ends = needsSourcePiece(inner) ? Place::both : Place::header;
  append(pieces, start, s.bodyOpen, ends);
  for (const AfterClassPiece& p : inner) append(pieces, p.first, p.last, p.place);
  append(pieces, close, s.end, ends);
  return true;
}

void split(const Cursor& c, const Token* first, Array<AfterClassPiece>& pieces) {
  const Token* t = first;
  while (t) {
    const Token* start = t;
    const Token* code = t;
    while (code && blankOrComment(code)) code = c.next(code);
    if (!code) {
      // Blanks and comments at the end: they stay with header text before
      // them, else they end the text in both files.
      const Token* end = start;
      for (const Token* u = start; u; u = c.next(u)) end = u;
      bool afterHeader = !pieces.IsEmpty() && pieces[pieces.Count() - 1].place == Place::header;
      append(pieces, start, end, afterHeader ? Place::header : Place::both);
      return;
    }
    if (isLineStart(code)) {
      const Token* end = c.lineEnd(code);
      append(pieces, start, end, placeOfLine(code));
      t = c.next(end);
      continue;
    }
    // A brace that closes a block opened before the class (by a macro).
    if (code->id == kTokRightBrace) {
      const Token* end = code;
      const Token* after = c.nextCode(code);
      if (after && after->id == kTokSemicolon) end = after;
      append(pieces, start, end, Place::header);
      t = c.next(end);
      continue;
    }
    // A macro on a line of its own (a name, perhaps with arguments), such
    // as one that closes a namespace or registers a type: for every unit.
    if (isAllCaps(code)) {
      const Token* end = code;
      const Token* after = c.nextCode(code);
      if (after && after->id == kTokLeftParen) {
        end = groupEnd(c, after);
        after = c.nextCode(end);
      }
      bool alone = !after || after->line() - after->lineBreakCount() > end->line();
      if (alone && after && (after->id == kTokSemicolon || after->id == kTokLeftBrace)) alone = false;
      // A word alone may be an attribute of the declaration on the next
      // line: it stays with a definition for the source, and one that
      // makes it inline keeps it in the header. A macro that closes
      // something, or one with arguments, stands alone.
      if (alone && after && end == code && !isClosingMacro(code) && !isLineStart(after)) {
        Shape next = readDeclaration(c, after);
        if (placeOf(c, next) == Place::source) {
          append(pieces, start, next.end, isInlineMacro(code) ? Place::header : Place::source);
          t = c.next(next.end);
          continue;
        }
      }
      if (alone) {
        append(pieces, start, end, Place::header);
        t = c.next(end);
        continue;
      }
    }
    Shape s = readDeclaration(c, code);
    if (code->id == kTokNamespace && s.body && c.nextCode(code) == s.bodyOpen) {
      // An anonymous namespace: its own to the source.
      append(pieces, start, s.end, Place::source);
    } else if (!splitBlock(c, start, s, pieces)) {
      append(pieces, start, s.end, placeOf(c, s));
    }
    t = c.next(s.end);
  }
}

}  // namespace

void splitCodeAfterClass(const Token* first, const Token* last, Array<AfterClassPiece>& pieces) {
  if (!first) return;
  Cursor c{last};
  split(c, first, pieces);
}

bool needsSourcePiece(const Array<AfterClassPiece>& pieces) {
  for (const AfterClassPiece& p : pieces)
    if (p.place == Place::source) return true;
  return false;
}

int32_t conditionalsClosed(const Array<AfterClassPiece>& pieces) {
  int32_t depth = 0;
  int32_t closed = 0;
  for (const AfterClassPiece& p : pieces) {
    for (const Token* t = p.first; t; t = t == p.last ? nullptr : t->nextToken()) {
      if (t->kind != TokenKind::preprocessor) continue;
      if (t->id == kPreIf || t->id == kPreIfdef || t->id == kPreIfndef) ++depth;
      else if (t->id == kPreEndif && --depth < -closed) closed = -depth;
    }
  }
  return closed;
}

}  // namespace vexa
