// Console: the two console channels of the process. Every console line of
// the system goes through Console::out() (status lines, reports) or
// Console::err() (front-end messages), so that tests can capture them.
#pragma once

#include <cstdio>

#include "core/string.h"

namespace vexa {

class Console {
public:
  // Standard output and standard error unless redirected. Asking for the
  // error channel first writes out the complete lines that wait for the
  // output channel (a begun line keeps waiting), so that the two keep
  // their order where they meet (a terminal, "2>&1").
  static FILE* out();
  static FILE* err();
  // Called once at start-up, before anything is printed: standard output
  // then keeps complete lines in one buffer and writes them in large
  // blocks (on a terminal each line as it is completed), a begun line when
  // it is completed, and everything at exit.
  static void bufferOutput();
  // Sends the channels elsewhere; a null stream restores the standard one.
  static void redirect(FILE* out, FILE* err);
};

// Captures both channels into temporary files while it lives, for tests:
//   ConsoleCapture capture;  ...;  EXPECT_EQ(capture.out(), "...")
class ConsoleCapture {
public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Everything written to the channel so far.
  String out() const { return contents(out_); }
  String err() const { return contents(err_); }

private:
  static String contents(FILE* f);

  FILE* out_;
  FILE* err_;
  FILE* previousOut_;
  FILE* previousErr_;
};

}  // namespace vexa
