// Reading and writing ".dep" files.
#include "output/dependency_file.h"

#include <sys/stat.h>

#include <cerrno>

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

void addLine(ComposedClass& composedClass, const char* line, uint32_t length) {
  while (length > 0 && line[length - 1] == '\r') --length;
  if (length == 0) return;
  String text(line, length);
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
  if (replaceWholeFile(path.Text(), text.Text(), text.Length(), 0600)) return true;  // owner read and write
  LogWriter::reportError(failureText("could not write file", errno ? errno : EIO).Text(), path.Text());
  return false;
}

}  // namespace vexa
