// Scanner: making tokens and the scan loop.
#include "frontend/scanner.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/check.h"
#include "core/out_of_memory.h"
#include "diagnostics/log_writer.h"
#include "frontend/canonical_text.h"
#include "frontend/pooled_location.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/unit.h"

namespace vexa {

namespace {

// Token texts shorter than this are put together on the stack.
constexpr uint32_t kStackText = 512;

// The kind and the flags of a token by what the lexer recognised. On a
// directive line every token but a comment is of kind "Directive".
struct KindOfType {
  TokenKindField kind;
  uint16_t flags;
};

using Kind = TokenKindField;

constexpr KindOfType kKindOfType[] = {
    {Kind(TokenKind::kComment), kTokenIsComment}, {Kind(TokenKind::kPreprocessor), 0},
    {Kind(TokenKind::kDirective), 0},             {Kind(TokenKind::kWhitespace), 0},
    {Kind(TokenKind::kMacroOperator), 0},         {Kind(TokenKind::kCpp), kTokenIsCpp},
    {Kind(TokenKind::kCpp), kTokenIsCpp},         {Kind(TokenKind::kKeyword), kTokenIsCpp},
    {Kind(TokenKind::kIdentifier), kTokenIsCpp},  {Kind(TokenKind::kWildcard), kTokenIsCpp},
    {Kind(TokenKind::kNone), 0},
};
constexpr KindOfType kDirectiveKind = {Kind(TokenKind::kDirective), 0};
constexpr KindOfType kLeftParenKind = {Kind(TokenKind::kLeftParen), kTokenIsCpp};
constexpr KindOfType kCommaKind = {Kind(TokenKind::kComma), kTokenIsCpp};
constexpr KindOfType kRightParenKind = {Kind(TokenKind::kRightParen), kTokenIsCpp};

KindOfType kindOf(int type, int32_t id, int lineState) {
  if (lineState == Lexer::kLineDirective && type != kLexComment) return kDirectiveKind;
  if (type == kLexOperator) {
    if (id == kTokLeftParen) return kLeftParenKind;
    if (id == kTokComma) return kCommaKind;
    if (id == kTokRightParen) return kRightParenKind;
  }
  return kKindOfType[type];
}

}  // namespace

Scanner::Scanner(MessageStream* messages)
    : messages_(messages), canonicalKeys_(canonicalKeyTable()), emptyText_(DString().Key()) {
  // This compiler scans C, C++ and the feature-oriented words; aspect words
  // and wildcards stay off.
  lexer_.cKeywords = true;
  lexer_.cppKeywords = true;
  lexer_.featureKeywords = true;
  lexer_.aspectKeywords = false;
  lexer_.wildcards = false;
  lexer_.macroMode = false;
}

Scanner::~Scanner() { refundPrepaid(); }

namespace {

// The message about an unknown byte: "Unknown token '$' (byte 0x24)", the
// character left out for a byte that is not printable. The byte in
// hexadecimal: the text of an unknown token is empty, and a stray byte
// such as part of a UTF-8 character cannot be seen otherwise.
String unknownTokenText(unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  String text("Unknown token ");
  if (byte > 0x20 && byte < 0x7F) {
    text += "'";
    text.Append(reinterpret_cast<const char*>(&byte), 1);
    text += "' ";
  }
  text += "(byte 0x";
  text.Append(&kHex[byte >> 4], 1);
  text.Append(&kHex[byte & 15], 1);
  text += ")";
  return text;
}

bool endsWithNoCase(const String& s, const char* tail) {
  size_t n = s.Length();
  size_t m = strlen(tail);
  return m <= n && strcasecmp(s.Text() + n - m, tail) == 0;
}

// A quote that no literal could be made of opens a literal that is never
// closed; any other byte is unknown.
String unknownByteText(unsigned char byte) {
  if (byte == '"') return String("unterminated string literal: this \" has no closing \" before the end of the file");
  if (byte == '\'') return String("unterminated character literal: this ' has no closing '");
  return unknownTokenText(byte);
}

}  // namespace

void Scanner::report(const char* text, const Location* location) {
  if (!messages_) return;
  bool shown = !messages_->isMuted();
  *messages_ << Severity::error << location << text << endm;
  // The message stream prints it; the log keeps it with the other reports.
  if (shown)
    LogWriter::logOnly("error", text, location ? location->file.Text() : nullptr, location ? location->line : 0);
}

Token* Scanner::nextToken() {
  ContinuationFilter& in = lexer_.input();
  int type = kLexUnknown;
  int32_t id = 0;
  uint32_t length = 0;
  // Most tokens are names, blanks and one-byte punctuators with no line
  // continuation near them: they take the short way.
  if (lexer_.nextCommon(&type, &id, &length)) {
    // Blanks and names outside directive lines, the commonest of all, with
    // their kinds and flags known.
    if (lexer_.lineState != Lexer::kLineDirective) {
      if (type == kLexWhitespace) {
        DString text = interned_.intern(in.tokenStart(), length);
        in.accept(length);
        return new Token(kTokWhitespace, Kind(TokenKind::kWhitespace), text, 0, countedLocation(), Token::Prepared());
      }
      if (type == kLexIdentifier) {
        DString text = interned_.intern(in.tokenStart(), length);
        in.acceptWithinLine(length);
        return new Token(kTokIdentifier, Kind(TokenKind::kIdentifier), text, kTokenIsCpp, countedLocation(),
                         Token::Prepared());
      }
    }
    return withoutContinuations(type, id, length);
  }

  int status = in.status();
  if (status != CharSource::kMore)
    return placed(new Token(status == CharSource::kEnd ? kTokEnd : kTokScanError, nullptr, nullptr));

  if (lexer_.next(&type, &id, &length) < 0)
    return placed(new Token(kTokScanError, nullptr, nullptr));
  if (type == kLexUnknown) {
    id = kTokUnknown;
    unknownByte_ = static_cast<unsigned char>(*in.tokenStart());
  }
  const Array<uint32_t>& offsets = in.continuationOffsets();
  if (offsets.IsEmpty() || offsets[0] > length) return withoutContinuations(type, id, length);

  const KindOfType kindAndFlags = kindOf(type, id, lexer_.lineState);
  Token* token = withContinuations(id, kindAndFlags.kind, kindAndFlags.flags, length);
  in.accept(length);
  placed(token);
  return token;
}

// A token with no continuation inside: its text is the bytes as they stand.
Token* Scanner::withoutContinuations(int type, int32_t id, uint32_t length) {
  ContinuationFilter& in = lexer_.input();
  const KindOfType kindAndFlags = kindOf(type, id, lexer_.lineState);
  DString text = usesCanonicalTextFor(id, kindAndFlags.kind) ? canonicalText(id)
                                                             : interned_.intern(in.tokenStart(), length);
  // Only comments, blanks and literals can hold line feeds.
  if (type == kLexComment || type == kLexWhitespace || type == kLexLiteral) {
    in.accept(length);
  } else {
    in.acceptWithinLine(length);
  }
  return new Token(id, kindAndFlags.kind, text, kindAndFlags.flags, countedLocation(), Token::Prepared());
}

// A token with continuations inside: the text without them, and the
// lengths of the pieces that ended in one.
Token* Scanner::withContinuations(int32_t id, TokenKindField kind, uint16_t flags, uint32_t length) {
  ContinuationFilter& in = lexer_.input();
  const char* raw = in.tokenStart();
  const Array<uint32_t>& offsets = in.continuationOffsets();
  int32_t pieces = 0;
  for (uint32_t r : offsets) {
    if (r > length) break;
    ++pieces;
  }
  DString text;
  if (usesCanonicalTextFor(id, kind)) {
    text = canonicalKey(id);
  } else {
    char stackText[kStackText];
    char* joined = length < kStackText ? stackText : static_cast<char*>(malloc(length + 1));
    if (!joined) outOfMemory();
    uint32_t n = 0;
    uint32_t at = 0;
    for (int32_t i = 0; i < pieces; ++i) {
      uint32_t r = offsets[i];
      memcpy(joined + n, raw + at, r - at);
      n += r - at;
      at = r + (r + 1 < length && raw[r + 1] == '\r' ? 3 : 2);
      if (at > length) at = length;
    }
    memcpy(joined + n, raw + at, length - at);
    n += length - at;
    joined[n] = 0;
    text = interned_.intern(joined, n);
    if (joined != stackText) free(joined);
  }
  Token* token = new Token(id, kind, text, flags, nullptr, Token::Prepared());
  Array<int32_t>& lengths = token->newContinuations();
  lengths.Resize(pieces, 5);
  uint32_t after = 0;
  for (int32_t i = 0; i < pieces; ++i) {
    uint32_t r = offsets[i];
    lengths[i] = static_cast<int32_t>(r - after);
    after = r + (r + 1 < length && raw[r + 1] == '\r' ? 3 : 2);
  }
  return token;
}

// The token gets the line on which it ends; one Location serves all the
// tokens of a line. End and error tokens get the line where the input
// stopped, so that a message about them names it.
Location* Scanner::newLocation(int32_t line) {
  refundPrepaid();
  location_ = location_ ? new PooledLocation(location_->file, line)
                        : new PooledLocation(DString("<anonymous unit>"), line);
  return location_.Get();
}

void Scanner::refundPrepaid() {
  if (prepaid_ > 0) location_->Release(prepaid_);  // the scanner's own reference stays
  prepaid_ = 0;
}

Token* Scanner::placed(Token* token) {
  token->location = location();
  return token;
}

void Scanner::start(CharSource* source, Unit& unit) {
  lexer_.attach(source);
  unit.scanErrors = false;
  DString file(unit.hasName() ? unit.name().Text() : "<anonymous unit>");
  refundPrepaid();
  location_ = new PooledLocation(file, -1);
}

void Scanner::run(Unit& unit) {
  // "@" is a token of the Java-like dialects' annotations only.
  bool javaLike = unit.hasName() && (endsWithNoCase(unit.name(), ".jak") ||
                                     endsWithNoCase(unit.name(), ".java") || endsWithNoCase(unit.name(), ".cs"));
  LocationRef commentOpen;  // where the open block comment began
  for (;;) {
    Token* t = nextToken();
    if (t->id == kTokEnd) {
      t->destroy();
      break;
    }
    if (t->id == kTokScanError) {
      report("Error while scanning tokens", t->location.Get());
      unit.scanErrors = true;
      t->destroy();
      break;
    }
    if (t->id == kTokCommentOpen) commentOpen = t->location;
    else if (t->id == kTokCommentClose) commentOpen = LocationRef();
    if (t->id == kTokUnknown || (t->id == kTokAt && !javaLike && t->text == "@")) {
      report(unknownByteText(t->id == kTokAt ? '@' : unknownByte_).Text(), t->location.Get());
      unit.scanErrors = true;
    }
    unit.tokens.append(t);
  }
  if (lexer_.commentState == Lexer::kInBlockComment && commentOpen) {
    // The comment swallowed the rest of the file: said where it opens.
    report("unterminated comment: this /* has no */ before the end of the file", commentOpen.Get());
    unit.scanErrors = true;
  }
  refundPrepaid();
  location_ = LocationRef();
}

void Scanner::scan(InputFile& file, Unit& unit) {
  int64_t size = file.size();
  if (size > 0) {
    BufferSource::LoadResult loaded = fileBuffer_.load(file, size);
    if (loaded == BufferSource::kShortRead) report("can't load input file", nullptr);
    if (loaded == BufferSource::kOutOfMemory) {
      // Offsets in a file are 32-bit: a file of 4 GB or more cannot be held.
      String text("out of memory while reading ");
      text += unit.hasName() ? unit.name().Text() : "<anonymous unit>";
      report(text.Text(), nullptr);
    }
    if (loaded != BufferSource::kLoaded) {
      // Said once, above: a scan of what was not read would only add a
      // second message for the same cause.
      unit.scanErrors = true;
      return;
    }
    start(&fileBuffer_, unit);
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
