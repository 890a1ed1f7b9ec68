// Scanner: making tokens and the scan loop.
#include "frontend/scanner.h"

#include <cstdlib>
#include <cstring>

#include "frontend/canonical_text.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/unit.h"

namespace vexa {

namespace {

// Token texts shorter than this are put together on the stack.
constexpr uint32_t kStackText = 512;

const char* kindOf(int type, int32_t id, int lineState) {
  if (lineState == Lexer::kLineDirective && type != kLexComment) return TokenKind::directive;
  if (type == kLexOperator) {
    if (id == kTokLeftParen) return TokenKind::leftParen;
    if (id == kTokComma) return TokenKind::comma;
    if (id == kTokRightParen) return TokenKind::rightParen;
  }
  return TokenKind::forType(type);
}

}  // namespace

Scanner::Scanner(MessageStream* messages) : messages_(messages) {
  // This compiler scans C, C++ and the feature-oriented words; aspect words
  // and wildcards stay off.
  lexer_.cKeywords = true;
  lexer_.cppKeywords = true;
  lexer_.featureKeywords = true;
  lexer_.aspectKeywords = false;
  lexer_.wildcards = false;
  lexer_.macroMode = false;
}

Scanner::~Scanner() = default;

void Scanner::report(const char* text, const Location* location) {
  if (!messages_) return;
  *messages_ << Severity::error << location << text << endm;
}

Token* Scanner::nextToken() {
  ContinuationFilter& in = lexer_.input();
  int status = in.status();
  if (status == CharSource::kEnd) return placed(new Token(kTokEnd, nullptr, nullptr));
  if (status != CharSource::kMore) return placed(new Token(kTokScanError, nullptr, nullptr));

  int type = kLexUnknown;
  int32_t id = 0;
  uint32_t length = 0;
  if (lexer_.next(&type, &id, &length) < 0)
    return placed(new Token(kTokScanError, nullptr, nullptr));
  if (type == kLexUnknown) id = kTokUnknown;
  const char* kind = kindOf(type, id, lexer_.lineState);

  // The text, with the continuations inside the token taken out.
  const char* raw = in.tokenStart();
  const Array<uint32_t>& offsets = in.continuationOffsets();
  int32_t pieces = 0;
  for (uint32_t r : offsets) {
    if (r > length) break;
    ++pieces;
  }
  const uint16_t flags = tokenFlagsOf(kind);
  Token* token;
  if (usesCanonicalTextFor(id, kind)) {
    token = new Token(id, kind, canonicalKey(id), flags, Token::Prepared());
  } else if (pieces == 0) {
    token = new Token(id, kind, interned_.intern(raw, length), flags, Token::Prepared());
  } else {
    char stackText[kStackText];
    char* text = length < kStackText ? stackText : static_cast<char*>(malloc(length + 1));
    uint32_t n = 0;
    uint32_t at = 0;
    for (int32_t i = 0; i < pieces; ++i) {
      uint32_t r = offsets[i];
      memcpy(text + n, raw + at, r - at);
      n += r - at;
      at = r + (r + 1 < length && raw[r + 1] == '\r' ? 3 : 2);
      if (at > length) at = length;
    }
    memcpy(text + n, raw + at, length - at);
    n += length - at;
    text[n] = 0;
    token = new Token(id, kind, interned_.intern(text, n), flags, Token::Prepared());
    if (text != stackText) free(text);
  }
  if (pieces > 0) {
    // Lengths of the text pieces, each ending where a continuation was.
    token->continuations = new Array<int32_t>();
    token->continuations->Resize(pieces, 5);
    uint32_t after = 0;
    for (int32_t i = 0; i < pieces; ++i) {
      uint32_t r = offsets[i];
      (*token->continuations)[i] = static_cast<int32_t>(r - after);
      after = r + (r + 1 < length && raw[r + 1] == '\r' ? 3 : 2);
    }
  }

  in.accept(length);
  return placed(token);
}

// The token gets the line on which it ends; one Location serves all the
// tokens of a line. End and error tokens get the line where the input
// stopped, so that a message about them names it.
Token* Scanner::placed(Token* token) {
  int32_t line = lexer_.lines().line;
  if (!location_) location_ = new Location(DString("<anonymous unit>"), line);
  if (location_->line != line) location_ = new Location(location_->file, line);
  token->location = location_;
  return token;
}

void Scanner::start(CharSource* source, Unit& unit) {
  lexer_.attach(source);
  DString file(unit.hasName() ? unit.name().Text() : "<anonymous unit>");
  location_ = new Location(file, -1);
}

void Scanner::run(Unit& unit) {
  for (;;) {
    Token* t = nextToken();
    if (t->id == kTokEnd) {
      t->destroy();
      break;
    }
    if (t->id == kTokScanError) {
      report("Error while scanning tokens", t->location.Get());
      t->destroy();
      break;
    }
    if (t->id == kTokUnknown) report("Unknown token", t->location.Get());
    unit.tokens.append(t);
  }
  location_ = LocationRef();
}

void Scanner::scan(InputFile& file, Unit& unit) {
  int64_t size = file.size();
  if (size > 0) {
    BufferSource source;
    BufferSource::LoadResult loaded = source.load(file, size);
    if (loaded == BufferSource::kShortRead) report("can't load input file", nullptr);
    if (loaded == BufferSource::kOutOfMemory) report("Out of memory", nullptr);
    start(&source, unit);
    run(unit);
  } else {
    StreamSource source(file);
    start(&source, unit);
    run(unit);
  }
}

void Scanner::scanText(const char* text, uint32_t length, Unit& unit) {
  BufferSource source(text, length);
  start(&source, unit);
  run(unit);
}

}  // namespace vexa
