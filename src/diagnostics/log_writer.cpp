// LogWriter: console report lines and the XML log file.
#include "diagnostics/log_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"

namespace vexa {

namespace {

// Plain process-wide state, so that closing at exit never meets a
// destroyed object.
int logFd = -1;
String* logFilePath = nullptr;
bool closeRegistered = false;
int32_t errorReports = 0;

bool hasFile(const char* file) { return file && *file; }

void closeAtExit() { LogWriter::closeLog(); }

void writeAll(int fd, const char* p, size_t n) {
  // The results of writes to the log are ignored; only interrupted or
  // partial writes are continued.
  while (n > 0) {
    ssize_t written = write(fd, p, n);
    if (written <= 0) return;
    p += written;
    n -= static_cast<size_t>(written);
  }
}

}  // namespace

void appendXmlEscaped(String& out, const char* text, bool attribute) {
  if (!text) return;
  const char* run = text;
  const char* p = text;
  for (; *p; ++p) {
    const char* reference = nullptr;
    switch (*p) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = attribute ? "&quot;" : nullptr; break;
      default: break;
    }
    if (!reference) continue;
    out.Append(run, static_cast<uint32_t>(p - run));
    out.Append(reference);
    run = p + 1;
  }
  out.Append(run, static_cast<uint32_t>(p - run));
}

String LogWriter::consoleLine(const char* kind, const char* text, const char* file, int32_t line) {
  String result;
  if (hasFile(file)) {
    String origin(file);
    origin.ReplaceChar('/', '\\');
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

void LogWriter::report(const char* kind, const char* text, const char* file, int32_t line) {
  if (kind && strcmp(kind, "error") == 0) ++errorReports;
  if (logFd >= 0) {
    String entry = logEntry(kind, text, file, line);
    writeAll(logFd, entry.Text(), entry.Length());
  }
  if (kind && strcmp(kind, "info_ext") == 0) return;
  String lineText = consoleLine(kind, text, file, line);
  FILE* out = Console::out();
  fwrite(lineText.Text(), 1, lineText.Length(), out);  // buffered, see Console::bufferOutput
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

void LogWriter::openLog(const char* path) {
  if (logFd >= 0 || !path) return;
  String hostPath(path);
  hostPath.ReplaceChar('\\', '/');
  int fd = open(hostPath.Text(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  logFd = fd;
  logFilePath = new String(hostPath);
  if (!closeRegistered) {
    closeRegistered = true;
    atexit(closeAtExit);
  }
  writeAll(logFd, "<log>\n", 6);
}

void LogWriter::closeLog() {
  if (logFd < 0) return;
  writeAll(logFd, "</log>\n", 7);
  close(logFd);
  logFd = -1;
  delete logFilePath;
  logFilePath = nullptr;
}

int32_t LogWriter::errorCount() { return errorReports; }

bool LogWriter::isLogOpen() { return logFd >= 0; }

String LogWriter::logPath() { return logFilePath ? *logFilePath : String(); }

}  // namespace vexa
