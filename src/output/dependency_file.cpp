// Reading and writing ".dep" files.
#include "output/dependency_file.h"

#include <cstring>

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
  // A name ends at a NUL byte, as every text of the system does; cut there
  // first, so that the carriage returns dropped are those at the end of
  // the name kept, and the name written back is the one read.
  length = static_cast<uint32_t>(strnlen(line, length));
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
  if (readWholeFile(depPath(composedClass).Text(), text)) addDependencies(composedClass, text);
}

String dependencyText(const ComposedClass& composedClass) {
  String text;
  appendLines(text, composedClass.record.declNames, "decl:", composedClass.name);
  appendLines(text, composedClass.record.implNames, "impl:", composedClass.name);
  return text;
}

void writeDependencies(const ComposedClass& composedClass) {
  if (composedClass.record.basePath.IsEmpty()) return;
  String path = depPath(composedClass);
  String text = dependencyText(composedClass);
  if (text.IsEmpty()) {
    // A record left by an earlier run would name includes that are gone.
    removeFile(path.Text());
    return;
  }
  replaceWholeFile(path.Text(), text.Text(), text.Length(), 0600);  // owner read and write
}

}  // namespace vexa
