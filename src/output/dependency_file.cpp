// Reading and writing ".dep" files.
#include "output/dependency_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "diagnostics/log_writer.h"
#include "platform/files.h"
#include "project/composed_class.h"

namespace vexa {

namespace {

String depPath(const ComposedClass& composedClass) {
  String path = composedClass.record.basePath;
  path += ".dep";
  return path;
}

const char kSourcesPrefix[] = "sources:";

// "<seconds>.<nanoseconds>": digits, a dot and nine digits, nothing else;
// false for any other text.
bool parseTime(const String& text, FileTime& time) {
  const char* p = text.Text();
  uint32_t n = text.Length();
  if (n < 11 || n > 30 || p[n - 10] != '.') return false;
  int64_t seconds = 0;
  int32_t nanoseconds = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (i == n - 10) continue;
    if (p[i] < '0' || p[i] > '9') return false;
    if (i < n - 10) {
      if (seconds > (INT64_MAX - 9) / 10) return false;
      seconds = seconds * 10 + (p[i] - '0');
    } else {
      nanoseconds = nanoseconds * 10 + (p[i] - '0');
    }
  }
  if (seconds == 0 && nanoseconds == 0) return false;
  time = FileTime(seconds, nanoseconds);
  return true;
}

void addLine(ComposedClass& composedClass, const char* line, uint32_t length) {
  // A name ends at a NUL byte, as every text of the system does; cut there
  // first, so that the carriage returns dropped are those at the end of
  // the name kept, and the name written back is the one read.
  length = static_cast<uint32_t>(strnlen(line, length));
  while (length > 0 && line[length - 1] == '\r') --length;
  if (length == 0) return;
  String text(line, length);
  if (text.StartsWith(kSourcesPrefix)) {
    // A class name never holds a colon, so this is no name.
    FileTime time;
    if (parseTime(text.Mid(sizeof kSourcesPrefix - 1), time)) composedClass.record.sourcesTime = time;
    return;
  }
  if (text.StartsWith("impl:"))
    composedClass.record.implNames.Slot(text.Mid(5)) = true;
  else if (text.StartsWith("decl:"))
    composedClass.record.declNames.Slot(text.Mid(5)) = true;
  else
    composedClass.record.declNames.Slot(text) = true;
}

void appendLines(String& text, const HashMap<bool>& names, const char* prefix, const String& own) {
  for (const auto& entry : names) {
    if (entry.key == own) continue;
    text += prefix;
    text += entry.key;
    text += "\n";
  }
}

}  // namespace

void addDependencies(ComposedClass& composedClass, const String& text) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    addLine(composedClass, p, static_cast<uint32_t>(lineEnd - p));
    p = lineEnd + 1;
  }
}

void readDependencies(ComposedClass& composedClass) {
  if (composedClass.record.basePath.IsEmpty()) return;
  String text;
  // Only a plain file: a link in its place is no record of vexa's.
  if (readRegularFile(depPath(composedClass).Text(), text)) addDependencies(composedClass, text);
}

String dependencyText(const ComposedClass& composedClass) {
  String text;
  appendLines(text, composedClass.record.declNames, "decl:", composedClass.name);
  appendLines(text, composedClass.record.implNames, "impl:", composedClass.name);
  const FileTime& time = composedClass.record.sourcesTime;
  if (!time.isZero()) {
    char line[64];
    snprintf(line, sizeof line, "%s%" PRId64 ".%09" PRId32 "\n", kSourcesPrefix, time.seconds, time.nanoseconds);
    text += line;
  }
  return text;
}

bool writeDependencies(const ComposedClass& composedClass) {
  if (composedClass.record.basePath.IsEmpty()) return true;
  String path = depPath(composedClass);
  String text = dependencyText(composedClass);
  errno = 0;
  if (text.IsEmpty()) {
    // A record left by an earlier run would name includes that are gone.
    struct stat status;
    if (lstat(path.Text(), &status) != 0 || removeFile(path.Text())) return true;
    LogWriter::reportError(failureText("could not remove file", errno ? errno : EIO).Text(), path.Text());
    return false;
  }
  if (replaceWholeFile(path.Text(), text.Text(), text.Length())) return true;
  LogWriter::reportError(failureText("could not write file", errno ? errno : EIO).Text(), path.Text());
  return false;
}

}  // namespace vexa
