// MessageStream: building, printing and resetting front-end messages.
#include "diagnostics/message_stream.h"

#include "diagnostics/gnu_format.h"
#include "platform/console.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

// The kind of a located message in the GNU form: the names that editors
// know ("note" for a message without a severity of its own).
const char* gnuKind(const Severity& severity) {
  // Severities are compared by level, not by name. Warning and error fall through to their own
  // names, so level 200 gives "warning".
  if (severity.level == Severity::none.level || severity.level == Severity::message.level) return "note";
  if (severity.level == Severity::fatal.level) return "fatal error";
  return severity.name;
}

}  // namespace

MessageStream::MessageStream(FILE* out) : out_(out) {}

MessageStream::~MessageStream() = default;

FILE* MessageStream::output() const { return out_ ? out_ : Console::err(); }

// This is how `ms << endm` ends a message: endm is called with this stream and calls endMessage().
MessageStream& MessageStream::operator<<(MessageStream& (*manipulator)(MessageStream&)) {
  return manipulator(*this);
}

MessageStream& MessageStream::operator<<(const MessageManipulator& manipulator) {
  return manipulator.apply(*this, manipulator.argument);
}

MessageStream& MessageStream::operator<<(const Location& location) {
  setLocation(location.file.Text(), location.line);
  return *this;
}

MessageStream& MessageStream::operator<<(const Location* location) {
  // A null pointer clears a location set earlier in the same message instead of leaving it in
  // place.
  if (location) return *this << *location;
  setLocation(nullptr, 0);
  return *this;
}

MessageStream& MessageStream::operator<<(const Severity& severity) {
  setSeverity(severity);
  return *this;
}

MessageStream& MessageStream::operator<<(double value) {
  char buffer[64];
  // %g keeps six significant digits: 3.14159265 is appended as 3.14159 and 1000000.0 as 1e+06.
  int n = snprintf(buffer, sizeof buffer, "%g", value);
  if (n > 0) text_.Append(buffer, static_cast<uint32_t>(n));
  return *this;
}

MessageStream& MessageStream::operator<<(int value) {
  text_.AppendNumber(static_cast<int64_t>(value));
  return *this;
}

MessageStream& MessageStream::operator<<(unsigned int value) {
  // Widening to the unsigned type keeps large values positive: 4294967295 is not appended as -1.
  text_.AppendNumber(static_cast<uint64_t>(value));
  return *this;
}

MessageStream& MessageStream::operator<<(long value) {
  text_.AppendNumber(static_cast<int64_t>(value));
  return *this;
}

MessageStream& MessageStream::operator<<(unsigned long value) {
  text_.AppendNumber(static_cast<uint64_t>(value));
  return *this;
}

MessageStream& MessageStream::operator<<(long long value) {
  text_.AppendNumber(static_cast<int64_t>(value));
  return *this;
}

MessageStream& MessageStream::operator<<(unsigned long long value) {
  text_.AppendNumber(static_cast<uint64_t>(value));
  return *this;
}

MessageStream& MessageStream::operator<<(const char* text) {
  text_.Append(text ? text : "(null)");
  return *this;
}

MessageStream& MessageStream::operator<<(char c) {
  text_ += c;
  return *this;
}

MessageStream& MessageStream::endMessage() {
  // Printing has to come first, as reset() empties the text. While muted, nothing is printed but
  // the message is still dropped.
  print();
  reset();
  return *this;
}

void MessageStream::setLocation(const char* file, int32_t line) {
  file_ = file;
  line_ = line;
  hasLocation_ = !file_.IsEmpty();
}

void MessageStream::setSeverity(const Severity& severity) {
  severity_ = severity;
  // The worst level rises as soon as a severity is set, so muted messages count too. After warning
  // (200), error (300), message (100) it stays at error.
  if (severity.level > worst_.level) worst_ = severity;
}

void MessageStream::print() {
  if (muted_) return;
  FILE* out = output();
  // Messages without a location take the plain form below even when GNU diagnostics are on.
  if (hasLocation_ && gnuDiagnostics()) {
    String line = gnuMessageLine(file_.Text(), line_, gnuKind(severity_), text_.Text());
    fwrite(line.Text(), 1, line.Length(), out);
    fflush(out);
    return;
  }
  if (hasLocation_) {
    // A backslash names no folder here: the path is printed as it opens.
    String path(file_);
    toSlashes(path);
    fprintf(out, "%s:%d: ", path.Text(), static_cast<int>(line_));
  }
  if (severity_.level != Severity::none.level) fprintf(out, "%s: ", severity_.name);
  // Written by length, not as a format, so a percent sign in the text is printed as it is.
  fwrite(text_.Text(), 1, text_.Length(), out);
  fputc('\n', out);
  fflush(out);
}

void MessageStream::reset() {
  // Assigned directly, leaving worst_ alone. The output and the muted state also carry over to the
  // next message.
  severity_ = Severity::none;
  file_ = String();
  line_ = 0;
  hasLocation_ = false;
  text_ = String();
}

void MessageStream::resetAll() {
  reset();
  worst_ = Severity::none;
}

}  // namespace vexa
