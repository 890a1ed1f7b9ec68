// Appending and copying the features' non-source files.
#include "output/non_source_files.h"

#include <cerrno>
#include <cstdio>

#include "core/string_literal.h"
#include "diagnostics/log_writer.h"
#include "output/find_composed_class.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "project/appended_file.h"
#include "project/feature.h"
#include "project/file_sorting.h"
#include "project/project.h"
#include "platform/path_prefix_map.h"

namespace vexa {

namespace {

// The file name without its extension.
String baseNameOf(const String& fileName) {
  // Cuts at the last dot only, so "a.b.cpp" gives "a.b"; a name without a dot comes back whole.
  int32_t dot = fileName.FindLast(".");
  return dot >= 0 ? fileName.Left(static_cast<uint32_t>(dot)) : fileName;
}

// The format must hold one %s when b is null and two otherwise.
void printLine(const char* format, const char* a, const char* b = nullptr) {
  if (b)
    fprintf(Console::out(), format, a, b);
  else
    fprintf(Console::out(), format, a);
  fflush(Console::out());
}

}  // namespace

String appendMarker(const String& path, bool noline) {
  static const char* const kMarked[] = {"cpp", "cc", "c", "h", "mk", "rc", "rc2", "hpp", "rcinc", nullptr};
  static const char* const kResource[] = {"rc", "rc2", "rcinc", nullptr};
  String extension = lowerExtension(path);
  if (!extensionIsOneOf(extension, kMarked)) return String();
  String marker("\n");
  if (extension == "mk") marker += "# src: ";
  if (extensionIsOneOf(extension, kResource) || noline) marker += "//";
  // The path in slashes; the literal's own escapes keep their backslashes.
  String slashed(path);
  toSlashes(slashed);
  marker += "#line 1 ";
  appendStringLiteral(marker, writtenPath(slashed.Text()));
  marker += '\n';
  return marker;
}

// A ".cpp" piece named like a composed class: its output is the class's
// source, which the composition has just written.
bool isComposedSource(const Project& project, const String& path, const String& fileName) {
  return lowerExtension(path) == "cpp" && findComposedClass(project, baseNameOf(fileName));
}

void appendFile(Project& project, const Feature& feature, const String& path) {
  String fileName = fileNameOf(path.Text());
  // Decided before the output file is opened: opening empties it.
  if (isComposedSource(project, path, fileName)) {
    printLine("skip append file %s\n", fileName.Text());
    return;
  }
  AppendedFile* output = project.openOutputFile(fileName);

  String text;
  errno = 0;
  if (!readWholeFile(path.Text(), text)) {
    // The output keeps what it held: it never holds a part of its pieces.
    LogWriter::reportError(failureText("could not read from file", errno ? errno : EIO).Text(), path.Text());
    output->giveUp();
    printLine("appending file %s/%s\n", feature.plainName.Text(), fileName.Text());
    return;
  }
  String marker = appendMarker(path, project.options.noline);
  if (!marker.IsEmpty()) output->append(marker);
  printLine("appending file %s/%s\n", feature.plainName.Text(), fileName.Text());
  if (!output->append(text)) LogWriter::reportWarning("could not write to file", fileName.Text());
}

void copyFile(const Feature& feature, const String& path) {
  String fileName = fileNameOf(path.Text());
  String destination = feature.outputFolder;
  destination += "/";
  destination += fileName;
  printLine("copy file %s\n", fileName.Text());
  // Cleared so that the message below cannot carry the reason of an earlier failure; EIO stands in
  // when none is set.
  errno = 0;
  // Two C strings select the platform's copyFile, not this function, so there is no recursion.
  if (!copyFile(path.Text(), destination.Text()))
    LogWriter::reportError(failureText("could not copy file", errno ? errno : EIO).Text(), path.Text());
}

void copyAndAppendFiles(Project& project, const Feature& feature) {
  // An output missing a piece the scan could not read is not written.
  for (const String& path : feature.unreadableAppendFiles) {
    String fileName = fileNameOf(path.Text());
    if (isComposedSource(project, path, fileName)) continue;
    project.openOutputFile(fileName)->giveUp();
  }
  for (const String& path : feature.copyFiles) copyFile(feature, path);
  for (const String& path : feature.appendFiles) appendFile(project, feature, path);
}

}  // namespace vexa
