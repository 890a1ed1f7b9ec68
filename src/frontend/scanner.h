// Scanner: turns the bytes of one source file into the unit's token list.
// It wraps the Lexer, makes Token objects with their texts, continuations
// and shared line positions, and reports problems on the MessageStream.
// One Scanner serves a whole compiler run; every scan starts afresh.
#pragma once

#include <cstdint>

#include "diagnostics/location.h"
#include "diagnostics/message_stream.h"
#include "frontend/canonical_text.h"
#include "frontend/char_source.h"
#include "frontend/input_file.h"
#include "frontend/intern_cache.h"
#include "frontend/lexer.h"
#include "frontend/token.h"

namespace vexa {

class Unit;

class Scanner {
public:
  // Messages go to `messages` (not owned; may be null for none).
  explicit Scanner(MessageStream* messages);
  virtual ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Fills the unit's token list from the open file. A file with a size is
  // read into memory in one go; any other is read as a stream. Problems are
  // reported on the message stream; after a fatal one the unit keeps the
  // tokens made before it.
  virtual void scan(InputFile& file, Unit& unit);
  // The same over bytes the caller keeps alive for the call.
  void scanText(const char* text, uint32_t length, Unit& unit);

  // The next token of the attached input: an end token (id -1) at the end,
  // an error token (id -3) when the input cannot be read. The caller owns
  // the token.
  Token* nextToken();

  Lexer& lexer() { return lexer_; }

private:
  void start(CharSource* source, Unit& unit);
  void run(Unit& unit);
  void report(const char* text, const Location* location);
  Token* withoutContinuations(int type, int32_t id, uint32_t length);
  Token* withContinuations(int32_t id, TokenKindField kind, uint16_t flags, uint32_t length);
  // The position of the next token: the current one, or a new one when the
  // line has changed.
  Location* location() {
    int32_t line = lexer_.lines().line;
    if (location_ && location_->line == line) return location_.Get();
    return newLocation(line);
  }
  Location* newLocation(int32_t line);
  // location() with a reference counted for the token that takes it. The
  // count is raised for kPrepaid tokens at once, rather than one atomic
  // step per token; what is left goes back when the line changes and when
  // the scan ends.
  Location* countedLocation() {
    Location* at = location();
    if (prepaid_ == 0) {
      at->AddRef(kPrepaid);
      prepaid_ = kPrepaid;
    }
    --prepaid_;
    return at;
  }
  void refundPrepaid();
  Token* placed(Token* token);
  DString canonicalText(int32_t id) const {
    return DString(static_cast<uint32_t>(id) < static_cast<uint32_t>(kCanonicalIdCount) ? canonicalKeys_[id] : emptyText_);
  }

  Lexer lexer_;
  // The bytes of the file being scanned; kept from file to file, so it
  // holds on to the memory of the largest file scanned so far.
  BufferSource fileBuffer_;
  MessageStream* messages_;
  LocationRef location_;  // the position shared by the tokens of one line
  static constexpr int32_t kPrepaid = 64;
  int32_t prepaid_ = 0;  // references counted on location_ that no token holds yet
  InternCache interned_;
  StrItem* const* canonicalKeys_;  // by id, below kCanonicalIdCount
  StrItem* emptyText_;
  unsigned char unknownByte_ = 0;  // the byte of the last unknown token
};

}  // namespace vexa
