// Fuzz harness of the scanner: the input is one source file. It is scanned
// the way a run scans a file with a known size (read whole into the
// scanner's buffer) and the way it scans a pipe (a stream of unknown
// size); the two must give the same tokens, with the same kinds, lines and
// continuations, except that a stream stops at a token longer than its
// window, reported as a scanning error, keeping the tokens before it.
// Token lines never go back. The tokens are then printed back and copied, as the writer and the
// composition do.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/message_stream.h"
#include "frontend/input_file.h"
#include "frontend/scanner.h"
#include "frontend/token.h"
#include "frontend/unit.h"
#include "fuzz_support.h"
#include "platform/memory_file.h"

namespace {

using namespace vexa;

// Everything a token carries, one line per token.
std::string describe(const Unit& unit) {
  std::string out;
  for (Token* t = unit.tokens.first(); t; t = t->nextToken()) {
    out += std::to_string(t->id) + " " + (t->kind ? t->kind : "null") + " " + std::to_string(t->line()) + " [" +
           std::string(t->text.Text(), t->text.Length()) + "]";
    if (const Array<int32_t>* pieces = t->continuations())
      for (int32_t piece : *pieces) out += " c" + std::to_string(piece);
    out += "\n";
  }
  return out;
}

void fail(const char* what, const std::string& a, const std::string& b) {
  fprintf(stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", what, a.c_str(), b.c_str());
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietConsole();
  if (size > 1u << 20) return 0;
  const char* text = reinterpret_cast<const char*>(data);

  MemoryFile bufferMessages;
  MessageStream messages(nullptr);
  messages.setOutput(bufferMessages.file());
  Scanner scanner(&messages);

  Unit fromBuffer("fuzz.h");
  MemoryInput whole(text, size, true);
  scanner.scan(whole, fromBuffer);

  MemoryFile streamMessages;
  messages.setOutput(streamMessages.file());
  Unit fromStream("fuzz.h");
  MemoryInput stream(text, size, false);
  scanner.scan(stream, fromStream);

  std::string buffered = describe(fromBuffer);
  std::string streamed = describe(fromStream);
  bool streamStopped = streamMessages.text().find("Error while scanning tokens") != std::string::npos;
  if (bufferMessages.text().find("Error while scanning tokens") != std::string::npos)
    fail("a whole buffer gave a scanning error", bufferMessages.text(), buffered);
  if (streamStopped ? buffered.compare(0, streamed.size(), streamed) != 0 : buffered != streamed)
    fail("buffer and stream scans differ", buffered, streamed);

  // A token has the line it ends on: lines never go back, and none lies
  // past the input's last line (a carriage return may end a line too).
  int32_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += text[i] == '\n' || text[i] == '\r';
  int32_t previous = 1;
  for (Token* t = fromBuffer.tokens.first(); t; t = t->nextToken()) {
    if (t->line() < previous || t->line() > lines) fail("a token's line is out of order", std::to_string(t->line()), buffered);
    previous = t->line();
  }

  // Printing and copying, as the writer and the composition do.
  String printed = fromBuffer.text();
  Unit* copy = fromBuffer.clone();
  if (copy->text() != printed) fail("a copied unit prints differently", printed.Text(), copy->text().Text());
  delete copy;
  return 0;
}
