// LogWriter: console report lines and the XML log file.
#include "diagnostics/log_writer.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "diagnostics/gnu_format.h"
#include "platform/path_text.h"
#include "diagnostics/report_tally.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/replacing_file.h"

namespace vexa {

namespace {

// Plain process-wide state, so that closing at exit never meets a
// destroyed object. The log is written into a temporary beside it and
// takes the old log's place when it is closed: a run that dies leaves the
// last whole log.
ReplacingFile* logFile = nullptr;
// Reports come from the run's thread (work done ahead defers them there);
// the lock keeps the log whole should one come from elsewhere.
std::mutex& logLock() {
  static std::mutex* lock = new std::mutex();  // lives for the process
  return *lock;
}
bool closeRegistered = false;

bool hasFile(const char* file) { return file && *file; }

void closeAtExit() { LogWriter::closeLog(); }

}  // namespace

namespace {

// The length of the valid UTF-8 sequence at p (up to end) of a character
// that XML may hold, or 0: no overlong forms, no surrogates, nothing above
// U+10FFFF, not U+FFFE or U+FFFF.
uint32_t xmlCharacterLength(const unsigned char* p, const unsigned char* end) {
  unsigned char c = p[0];
  if (c < 0x80) return 1;
  uint32_t n;
  uint32_t code;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (end - p < static_cast<ptrdiff_t>(n)) return 0;
  for (uint32_t k = 1; k < n; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[k] & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[n] || code > 0x10FFFF) return 0;
  if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
  return n;
}

void appendHexByte(String& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  char text[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
  out.Append(text, 4);
}

}  // namespace

void appendXmlEscaped(String& out, const char* text, bool attribute) {
  if (!text) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + strlen(text);
  const unsigned char* run = p;  // bytes taken as they are
  auto flush = [&](const unsigned char* upTo) {
    out.Append(reinterpret_cast<const char*>(run), static_cast<uint32_t>(upTo - run));
  };
  while (p < end) {
    unsigned char c = *p;
    const char* reference = nullptr;
    switch (c) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = attribute ? "&quot;" : nullptr; break;
      // A reader turns a raw "\r" into "\n", and in attribute values tabs
      // and line feeds into blanks: references keep them.
      case '\r': reference = "&#13;"; break;
      case '\t': reference = attribute ? "&#9;" : nullptr; break;
      case '\n': reference = attribute ? "&#10;" : nullptr; break;
      default: break;
    }
    if (reference) {
      flush(p);
      out.Append(reference);
      run = ++p;
      continue;
    }
    uint32_t n = c < 0x20 && c != '\t' && c != '\n' ? 0 : xmlCharacterLength(p, end);
    if (n == 0) {
      // A control character or a byte of no valid character: shown, not
      // written, since XML cannot hold it.
      flush(p);
      appendHexByte(out, c);
      run = ++p;
      continue;
    }
    p += n;
  }
  flush(p);
}

String LogWriter::consoleLine(const char* kind, const char* text, const char* file, int32_t line) {
  if (gnuDiagnostics()) return gnuMessageLine(file, line, kind ? kind : "info", text);
  String result;
  if (hasFile(file)) {
    String origin(file);
    toSlashes(origin);
    result += origin;
  } else {
    result += "vexa";
  }
  if (line != 0) {
    result += "(";
    result.AppendNumber(line);
    result += ")";
  }
  result += " : ";
  result += kind ? kind : "info";
  result += ": ";
  result += text ? text : "";
  result += "\n";
  return result;
}

String LogWriter::logEntry(const char* kind, const char* text, const char* file, int32_t line) {
  String attributes("type=\"");
  appendXmlEscaped(attributes, kind ? kind : "info", true);
  attributes += "\" file=\"";
  if (hasFile(file)) appendXmlEscaped(attributes, file, true);
  attributes += "\" ";
  if (hasFile(file)) {
    attributes += "line=\"";
    attributes.AppendNumber(line);
    attributes += "\" ";
  }
  String content;
  appendXmlEscaped(content, text, false);
  String entry;
  entry.AppendElement("MSG", attributes.Text(), content.Text());
  entry += "\n";
  return entry;
}

namespace {

using ReportCall = void (*)(const char* kind, const char* text, const char* file, int32_t line);

// Work done ahead on another thread: the call is made again, with copies
// of its texts, when the run takes the work's results, in the order of a
// run on one thread. True when it was kept so.
bool keptForLater(ReportCall call, const char* kind, const char* text, const char* file, int32_t line) {
  ConsoleRecord* record = ConsoleRecorder::active();
  if (!record) return false;
  auto copy = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
  record->defer([call, kind = copy(kind), text = copy(text), file = copy(file), line] {
    auto pointer = [](const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; };
    call(pointer(kind), pointer(text), pointer(file), line);
  });
  return true;
}

}  // namespace

void LogWriter::report(const char* kind, const char* text, const char* file, int32_t line) {
  if (keptForLater(&LogWriter::report, kind, text, file, line)) return;
  if (kind && strcmp(kind, "error") == 0) ReportTally::noteError();
  writeToLog(kind, text, file, line);
  if (kind && strcmp(kind, "info_ext") == 0) return;
  String lineText = consoleLine(kind, text, file, line);
  // In the GNU form errors and warnings go to standard error, as a
  // compiler's do, and progress stays alone on standard output; the usual
  // form keeps every report on standard output, where callers read it.
  bool problem = kind && (strcmp(kind, "error") == 0 || strcmp(kind, "warning") == 0);
  FILE* out = problem && gnuDiagnostics() ? Console::err() : Console::out();
  fwrite(lineText.Text(), 1, lineText.Length(), out);  // buffered, see Console::bufferOutput
}

void LogWriter::writeToLog(const char* kind, const char* text, const char* file, int32_t line) {
  std::lock_guard<std::mutex> lock(logLock());
  if (!logFile) return;
  // A failed write shows when the log is closed.
  String entry = logEntry(kind, text, file, line);
  logFile->write(entry.Text(), entry.Length());
}

void LogWriter::logOnly(const char* kind, const char* text, const char* file, int32_t line) {
  if (keptForLater(&LogWriter::logOnly, kind, text, file, line)) return;
  writeToLog(kind, text, file, line);
}

void LogWriter::reportError(const char* text, const char* file, int32_t line) {
  report("error", text, file, line);
}

void LogWriter::reportWarning(const char* text, const char* file, int32_t line) {
  report("warning", text, file, line);
}

void LogWriter::reportInfo(const char* text, const char* file, int32_t line) {
  report("info", text, file, line);
}

void LogWriter::reportInfoExt(const char* text, const char* file, int32_t line) {
  report("info_ext", text, file, line);
}

void LogWriter::reportErrorAt(const char* text, const Location* position) {
  if (position) report("error", text, position->file.Text(), position->line);
  else report("error", text, nullptr, 0);
}

void LogWriter::reportWarningAt(const char* text, const Location* position) {
  if (position) report("warning", text, position->file.Text(), position->line);
  else report("warning", text, nullptr, 0);
}

bool LogWriter::openLog(const char* path) {
  int failure = 0;
  {
    std::lock_guard<std::mutex> lock(logLock());
    if (logFile || !path) return true;
    auto* file = new ReplacingFile();
    if (file->open(path)) {
      logFile = file;
      if (!closeRegistered) {
        closeRegistered = true;
        atexit(closeAtExit);
      }
      logFile->write("<log>\n", 6);
      return true;
    }
    failure = errno;
    delete file;
  }
  // Reported once the lock is free: the report itself takes it. The run
  // goes on without a log and ends with exit code 1.
  String where(path);
  toSlashes(where);
  reportError(failureText("could not write file", failure).Text(), where.Text());
  return false;
}

bool LogWriter::closeLog() {
  ReplacingFile* file;
  {
    std::lock_guard<std::mutex> lock(logLock());
    file = logFile;
    logFile = nullptr;  // the report of a failure goes to the console only
  }
  if (!file) return true;
  file->write("</log>\n", 7);
  bool ok = file->commit();
  if (!ok) reportError(failureText("could not write file", errno).Text(), file->path().Text());
  delete file;
  return ok;
}


bool LogWriter::isLogOpen() {
  std::lock_guard<std::mutex> lock(logLock());
  return logFile != nullptr;
}

String LogWriter::logPath() {
  std::lock_guard<std::mutex> lock(logLock());
  return logFile ? logFile->path() : String();
}

}  // namespace vexa
