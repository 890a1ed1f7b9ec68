// Console: the redirectable standard output and standard error.
#include "platform/console.h"

#include <unistd.h>

namespace vexa {

namespace {
FILE* redirectedOut = nullptr;
FILE* redirectedErr = nullptr;
}  // namespace

FILE* Console::out() { return redirectedOut ? redirectedOut : stdout; }

FILE* Console::err() {
  fflush(out());  // no system call when nothing waits
  return redirectedErr ? redirectedErr : stderr;
}

void Console::bufferOutput() {
  if (isatty(STDOUT_FILENO)) {
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return;
  }
  static char buffer[1 << 16];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void Console::redirect(FILE* out, FILE* err) {
  redirectedOut = out;
  redirectedErr = err;
}

ConsoleCapture::ConsoleCapture()
    : out_(tmpfile()), err_(tmpfile()), previousOut_(redirectedOut), previousErr_(redirectedErr) {
  Console::redirect(out_, err_);
}

ConsoleCapture::~ConsoleCapture() {
  Console::redirect(previousOut_, previousErr_);
  if (out_) fclose(out_);
  if (err_) fclose(err_);
}

String ConsoleCapture::contents(FILE* f) {
  String text;
  if (!f) return text;
  fflush(f);
  long end = ftell(f);
  if (end <= 0) return text;
  rewind(f);
  char piece[4096];
  size_t n;
  while ((n = fread(piece, 1, sizeof piece, f)) > 0) text.Append(piece, static_cast<uint32_t>(n));
  fseek(f, 0, SEEK_END);
  return text;
}

}  // namespace vexa
