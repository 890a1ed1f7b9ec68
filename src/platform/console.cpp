// Console: the redirectable standard output and standard error.
#include "platform/console.h"

#include <stdio_ext.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/check.h"
#include "core/out_of_memory.h"

namespace vexa {

namespace {
FILE* redirectedOut = nullptr;
FILE* redirectedErr = nullptr;

// Standard output as the run writes it, once bufferOutput has put it in
// place: whole lines wait in one buffer and go out in large writes; a line
// begun waits until it is complete. Before anything goes to standard
// error the whole lines go out and a begun line keeps waiting, so where
// the two channels meet (a terminal, "2>&1") every byte stands where it
// stood when each line was written out as it was completed.
class LineBuffer {
public:
  explicit LineBuffer(bool terminal) : terminal_(terminal) {}

  void add(const char* p, size_t n) {
    bytes_.Append(p, static_cast<uint32_t>(n));
    if (terminal_ || bytes_.Length() >= kBlock) writeLines();
    // A line longer than any real one is not held back whole.
    if (bytes_.Length() >= 4 * kBlock) writeOut(bytes_.Length());
  }
  // Writes every complete line.
  void writeLines() {
    const char* p = bytes_.Text();
    uint32_t n = bytes_.Length();
    while (n > 0 && p[n - 1] != '\n') --n;
    writeOut(n);
  }
  void writeAll() { writeOut(bytes_.Length()); }
  int failure() const { return failure_; }

private:
  static constexpr uint32_t kBlock = 1 << 16;

  // The first n bytes, to the standard output's descriptor.
  void writeOut(uint32_t n) {
    if (n == 0) return;
    const char* p = bytes_.Text();
    uint32_t done = 0;
    while (done < n) {
      ssize_t w = write(STDOUT_FILENO, p + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // As stdio does: what cannot be written is dropped; the first
        // failure is kept for the exit code.
        if (failure_ == 0) failure_ = w < 0 ? errno : EIO;
        break;
      }
      done += static_cast<uint32_t>(w);
    }
    bytes_ = String(p + n, bytes_.Length() - n);
  }

  bool terminal_;
  String bytes_;
  int failure_ = 0;  // errno of the first write that failed
};

LineBuffer* lines = nullptr;  // null until bufferOutput

ssize_t writeLines(void* cookie, const char* p, size_t n) {
  static_cast<LineBuffer*>(cookie)->add(p, n);
  return static_cast<ssize_t>(n);
}

int closeLines(void* cookie) {
  static_cast<LineBuffer*>(cookie)->writeAll();
  return 0;
}

void writeAllLines() {
  if (!lines) return;
  flockfile(stdout);
  lines->writeAll();
  funlockfile(stdout);
}

// The complete lines that wait for standard output, written out now (a
// begun line keeps waiting).
void writeCompleteLines() {
  flockfile(stdout);
  lines->writeLines();
  funlockfile(stdout);
}

// The recording channels of one thread, made on its first recording.
struct Recording {
  FILE* out = nullptr;
  FILE* err = nullptr;
  ConsoleRecord* record = nullptr;  // while a recorder is active
  bool finishing = false;           // the recorder's last flush
  ~Recording() {
    if (out) fclose(out);
    if (err) fclose(err);
  }
};

thread_local Recording recording;

// Where the recording streams put what they are given: standard output
// when its buffer is flushed (or at the recorder's end, unflushed),
// standard error at once.
ssize_t keep(bool error, const char* text, size_t size) {
  if (recording.record && size > 0) recording.record->append(error, !error && !recording.finishing, text, size);
  return static_cast<ssize_t>(size);
}

ssize_t keepOut(void*, const char* text, size_t size) { return keep(false, text, size); }
ssize_t keepErr(void*, const char* text, size_t size) { return keep(true, text, size); }

// Large enough for everything one piece of work prints between flushes.
constexpr size_t kRecordBuffer = size_t(64) << 10;

FILE* recordingStream(bool error) {
  cookie_io_functions_t functions{};
  functions.write = error ? keepErr : keepOut;
  FILE* f = fopencookie(nullptr, "w", functions);
  if (!f) return nullptr;
  if (error) {
    setvbuf(f, nullptr, _IONBF, 0);
  } else {
    FILE* real = redirectedOut ? redirectedOut : stdout;
    setvbuf(f, nullptr, __flbf(real) ? _IOLBF : _IOFBF, kRecordBuffer);
  }
  return f;
}

}  // namespace

FILE* Console::out() {
  if (recording.record) return recording.out;
  return redirectedOut ? redirectedOut : stdout;
}

void Console::flushOut() {
  fflush(out());
  if (recording.record || redirectedOut || !lines) return;
  writeCompleteLines();
}

FILE* Console::err() {
  if (recording.record) {
    // As below: what was printed before goes first.
    fflush(recording.out);
    return recording.err;
  }
  if (!redirectedOut && lines) {
    writeCompleteLines();
  } else {
    fflush(out());  // no system call when nothing waits
  }
  return redirectedErr ? redirectedErr : stderr;
}

void ConsoleRecord::append(bool error, bool flushed, const char* text, size_t size) {
  if (!error && !pieces_.empty()) {
    Piece& last = pieces_.back();
    if (!last.error && !last.flushed && !last.action) {
      last.text.append(text, size);
      last.flushed = flushed;
      return;
    }
  }
  pieces_.push_back(Piece{error, flushed, std::string(text, size), nullptr});
}

void ConsoleRecord::defer(std::function<void()> action) {
  pieces_.push_back(Piece{false, false, std::string(), std::move(action)});
}

ConsoleRecord* ConsoleRecorder::active() { return recording.record; }

ConsoleRecorder::ConsoleRecorder(ConsoleRecord& record) {
  VEXA_CHECK(!recording.record);  // one recorder at a time on a thread
  if (!recording.out) recording.out = recordingStream(false);
  if (!recording.err) recording.err = recordingStream(true);
  if (!recording.out || !recording.err) outOfMemory();
  recording.record = &record;
}

ConsoleRecorder::~ConsoleRecorder() {
  recording.finishing = true;
  fflush(recording.out);
  fflush(recording.err);
  recording.finishing = false;
  recording.record = nullptr;
}

void ConsoleRecord::replay() const {
  FILE* out = Console::out();
  for (const Piece& piece : pieces_) {
    if (piece.action) {
      piece.action();
      continue;
    }
    // Standard error is asked for each piece: asking writes out the lines
    // printed before it.
    FILE* to = piece.error ? Console::err() : out;
    fwrite(piece.text.data(), 1, piece.text.size(), to);
    if (piece.flushed) fflush(to);
  }
}

void Console::bufferOutput() {
  if (lines) return;
  fflush(stdout);
  auto* buffer = new LineBuffer(isatty(STDOUT_FILENO) == 1);
  cookie_io_functions_t io = {nullptr, writeLines, nullptr, closeLines};
  FILE* stream = fopencookie(buffer, "w", io);
  if (!stream) {
    delete buffer;
    return;  // standard output stays as it is
  }
  // Unbuffered: every write reaches the line buffer at once.
  setvbuf(stream, nullptr, _IONBF, 0);
  lines = buffer;
  // The C library's standard streams are variables that may be set.
  stdout = stream;
  atexit(writeAllLines);
}

int Console::finishOutput() {
  if (lines) {
    writeAllLines();
    return lines->failure();
  }
  errno = 0;
  if (fflush(stdout) != 0 || ferror(stdout)) return errno != 0 ? errno : EIO;
  return 0;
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
