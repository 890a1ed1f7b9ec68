// LogWriter: the compiler's own reports. Each report is one console line in
// the style of a compiler message,
//   "a\b.h(12) : error: text"   or   "vexa : warning: text",
// and one <MSG> element of the XML log "vexa.log.xml" while that is open.
// Process-wide; the log is closed ("</log>") at process exit.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "diagnostics/location.h"

namespace vexa {

class LogWriter {
public:
  // `file` may be null or empty (no file); a line of 0 is not printed on
  // the console. Texts are taken as they are.
  static void reportError(const char* text, const char* file = nullptr, int32_t line = 0);
  static void reportWarning(const char* text, const char* file = nullptr, int32_t line = 0);
  static void reportInfo(const char* text, const char* file = nullptr, int32_t line = 0);
  // Written to the log only.
  static void reportInfoExt(const char* text, const char* file = nullptr, int32_t line = 0);
  // At the file and line of a source position; null means no file.
  static void reportErrorAt(const char* text, const Location* position);
  static void reportWarningAt(const char* text, const Location* position);

  // The common form: kind "error", "warning", "info" or "info_ext".
  static void report(const char* kind, const char* text, const char* file, int32_t line);
  // The log entry of a report whose console line is printed elsewhere (the
  // front end's messages): nothing on the console, no error counted. Kept,
  // as reports are, in the order of the run when made by work done ahead.
  static void logOnly(const char* kind, const char* text, const char* file, int32_t line);

  // Opens the XML log at `path` (with the mode the umask gives a new file)
  // and writes "<log>". Does nothing when a log is open already. A log
  // that cannot be made (its temporary cannot be created, or its place
  // holds a folder or a read-only file) is an error at the log's path with
  // the system's reason, and the run has no log; false then.
  // The log is written, in large pieces, into a temporary beside `path`;
  // until it is closed a log at `path` stays as it was.
  static bool openLog(const char* path);
  // Writes "</log>" and puts the log in place of the old one; runs by
  // itself at process exit. False, reported as an error with the system's
  // reason (on the console), when the log could not be written.
  static bool closeLog();

  static bool isLogOpen();
  // The open log's path; empty when none is open.
  static String logPath();

  // The console line of a report, "%s%s : %s: %s\n".
  static String consoleLine(const char* kind, const char* text, const char* file, int32_t line);
  // The log element of a report, with the text and attributes escaped.
  static String logEntry(const char* kind, const char* text, const char* file, int32_t line);

private:
  static void writeToLog(const char* kind, const char* text, const char* file, int32_t line);
};

// Appends `text` with "&", "<" and ">" (and, for attribute values, '"')
// written as character references, so that it reads back as it was given.
// "\r" (and in attribute values tab and line feed) become character
// references too. A byte that starts no valid UTF-8 character XML may hold
// (a control character, a byte of another encoding, a broken sequence) is
// written as the text \xNN: the log stays well-formed whatever it is given.
void appendXmlEscaped(String& out, const char* text, bool attribute);

}  // namespace vexa
