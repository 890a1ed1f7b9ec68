// Console: the two console channels of the process. Every console line of
// the system goes through Console::out() (status lines, reports) or
// Console::err() (front-end messages), so that tests can capture them, and
// so that work done ahead on another thread can keep what it prints and
// have it printed later at the place where it belongs (ConsoleRecord).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
  // Writes out everything that waits for standard output. Returns the
  // errno of the first write to standard output that failed (a closed
  // pipe, a full disk), 0 when everything went out.
  static int finishOutput();
  // Flushes the output channel and writes out now the complete lines that
  // bufferOutput holds back: for a line that must be seen while the run
  // waits.
  static void flushOut();
  // Sends the channels elsewhere; a null stream restores the standard one.
  static void redirect(FILE* out, FILE* err);
};

// What one thread printed on the two channels while a ConsoleRecorder was
// active on it, in the order it reached them.
class ConsoleRecord {
public:
  // Prints it on the channels of the calling thread, in the same order;
  // standard output is flushed where the recording thread flushed it.
  void replay() const;
  bool isEmpty() const { return pieces_.empty(); }
  void clear() { pieces_.clear(); }
  // Keeps a piece printed on one channel.
  void append(bool error, bool flushed, const char* text, size_t size);
  // Keeps something to do in the piece's place instead of printing (a
  // report that also goes into the log): the replay does it.
  void defer(std::function<void()> action);

private:
  struct Piece {
    bool error;    // standard error, else standard output
    bool flushed;  // output that was flushed after it
    std::string text;
    std::function<void()> action;  // when set, the piece is this
  };
  std::vector<Piece> pieces_;
};

// While it lives, Console::out() and Console::err() on the thread that made
// it keep what is printed in `record` instead of printing it. Standard
// output is kept as a buffered stream keeps it (line by line when the real
// one is line buffered, as on a terminal), standard error at once, so that
// a replay mixes the two as the original prints would have.
class ConsoleRecorder {
public:
  explicit ConsoleRecorder(ConsoleRecord& record);
  ~ConsoleRecorder();
  ConsoleRecorder(const ConsoleRecorder&) = delete;
  ConsoleRecorder& operator=(const ConsoleRecorder&) = delete;

  // The record of the recorder active on the calling thread; null when
  // none is. Reports that write more than the console defer themselves
  // there (ConsoleRecord::defer).
  static ConsoleRecord* active();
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
