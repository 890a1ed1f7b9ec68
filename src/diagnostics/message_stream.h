// MessageStream: the front end's stream-like message builder. A message is
// built by appending texts and numbers, given a severity and optionally a
// source location, and printed as one line when it is ended:
//   ms << Severity::error << location << "Unknown token" << endm;
// The stream remembers the worst severity it has seen over its lifetime.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/str_hash_table.h"
#include "core/string.h"
#include "diagnostics/location.h"

namespace vexa {

// A severity is a level and the name printed before the message text.
struct Severity {
  int16_t level;
  const char* name;

  static const Severity none;     // 0, printed without a name
  static const Severity message;  // 100
  static const Severity warning;  // 200
  static const Severity error;    // 300
  static const Severity fatal;    // 400

  bool operator==(const Severity& o) const { return level == o.level; }
  bool operator!=(const Severity& o) const { return level != o.level; }
};

constexpr Severity Severity::none{0, "none"};
constexpr Severity Severity::message{100, "message"};
constexpr Severity Severity::warning{200, "warning"};
constexpr Severity Severity::error{300, "error"};
constexpr Severity Severity::fatal{400, "fatal"};

class MessageStream;

// A manipulator that takes one argument, e.g. `ms << MessageManipulator{f, 3}`.
struct MessageManipulator {
  MessageStream& (*apply)(MessageStream&, int64_t);
  int64_t argument;
};

class MessageStream {
public:
  // Finished messages go to `out`; without one, to Console::err()
  // (standard error unless a test captures it), looked up at each print.
  explicit MessageStream(FILE* out = nullptr);
  MessageStream(const MessageStream&) = delete;
  MessageStream& operator=(const MessageStream&) = delete;

  // Manipulators, e.g. endm.
  virtual MessageStream& operator<<(MessageStream& (*manipulator)(MessageStream&));
  virtual MessageStream& operator<<(const MessageManipulator& manipulator);
  // Sets the location; a location with an empty file name counts as none.
  virtual MessageStream& operator<<(const Location& location);
  virtual MessageStream& operator<<(const Severity& severity);
  virtual MessageStream& operator<<(double value);
  virtual MessageStream& operator<<(int value);
  virtual MessageStream& operator<<(unsigned int value);
  virtual MessageStream& operator<<(long value);
  virtual MessageStream& operator<<(unsigned long value);
  virtual MessageStream& operator<<(long long value);
  virtual MessageStream& operator<<(unsigned long long value);
  virtual MessageStream& operator<<(const char* text);
  // Prints the message (unless muted) and starts a new one.
  virtual MessageStream& endMessage();
  virtual ~MessageStream();

  MessageStream& operator<<(const String& text) { return *this << text.Text(); }
  MessageStream& operator<<(const DString& text) { return *this << text.Text(); }
  MessageStream& operator<<(char c);
  MessageStream& operator<<(const Location* location);  // null: no location
  MessageStream& operator<<(const LocationRef& location) { return *this << location.Get(); }

  void setLocation(const char* file, int32_t line);
  void setSeverity(const Severity& severity);

  // Prints the message as it stands: "file:line: ", "severity: ", the
  // text and a line feed; nothing while muted.
  void print();
  // Severity none, no location, empty text; the worst severity stays.
  void reset();
  // reset() and forget the worst severity too.
  void resetAll();

  const Severity& severity() const { return severity_; }
  const Severity& worst() const { return worst_; }
  bool hasLocation() const { return hasLocation_; }
  const String& locationFile() const { return file_; }
  int32_t locationLine() const { return line_; }
  const String& text() const { return text_; }

  void setMuted(bool muted) { muted_ = muted; }
  bool isMuted() const { return muted_; }

  // The stream messages go to now.
  FILE* output() const;
  void setOutput(FILE* out) { out_ = out; }

private:
  FILE* out_;
  Severity severity_ = Severity::none;
  Severity worst_ = Severity::none;
  String file_;
  int32_t line_ = 0;
  bool hasLocation_ = false;
  String text_;
  bool muted_ = false;
};

// Ends the message: `ms << "text" << endm;`
inline MessageStream& endm(MessageStream& ms) { return ms.endMessage(); }

}  // namespace vexa
