// Reading and writing the module files' records of all classes.
#include "output/source_records.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "diagnostics/log_writer.h"
#include "output/source_stamps.h"
#include "platform/files.h"
#include "platform/folder_relative_path.h"
#include "project/composed_class.h"
#include "project/project.h"

namespace vexa {

namespace {

const char kShapePrefix[] = "shape:";
const char kClassPrefix[] = "class:";
const char kNamesPrefix[] = "names:";
const char kInputsPrefix[] = "inputs:";

String recordsPath(const Project& project) {
  String path = project.outputDir;
  path += "/";
  path += kSourceRecordsName;
  return path;
}

bool parseHex(const char* p, uint32_t n, uint64_t& value) {
  if (n == 0 || n > 16) return false;
  value = 0;
  for (uint32_t i = 0; i < n; ++i) {
    char c = p[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}

// Four times 16 hex digits, a blank between: the equation, the program,
// the templates, the layout.
bool parseInputs(const String& text, Project::RunInputs& inputs) {
  const char* p = text.Text();
  if (text.Length() != 67 || p[16] != ' ' || p[33] != ' ' || p[50] != ' ') return false;
  return parseHex(p, 16, inputs.equation) && parseHex(p + 17, 16, inputs.program) &&
         parseHex(p + 34, 16, inputs.templates) && parseHex(p + 51, 16, inputs.layout);
}

// Digits only, at most 18 of them.
bool parseNumber(const char* p, uint32_t n, int64_t& value) {
  if (n == 0 || n > 18) return false;
  value = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    value = value * 10 + (p[i] - '0');
  }
  return true;
}

// "<seconds>.<nine digits>", not both zero.
bool parseTime(const char* p, uint32_t n, FileTime& time) {
  if (n < 11 || p[n - 10] != '.') return false;
  int64_t seconds = 0, nanoseconds = 0;
  if (!parseNumber(p, n - 10, seconds) || !parseNumber(p + n - 9, 9, nanoseconds)) return false;
  if (seconds == 0 && nanoseconds == 0) return false;
  time = FileTime(seconds, static_cast<int32_t>(nanoseconds));
  return true;
}

// One blank-ended field of [p, end): its start and length; false when no
// blank follows.
bool nextField(const char*& p, const char* end, const char*& field, uint32_t& length) {
  const char* blank = static_cast<const char*>(memchr(p, ' ', static_cast<size_t>(end - p)));
  if (!blank) return false;
  field = p;
  length = static_cast<uint32_t>(blank - p);
  p = blank + 1;
  return true;
}

bool parseStamp(const char* folder, const char* p, const char* end, SourceStamp& stamp) {
  const char *size, *time, *changeTime, *hash, *feature;
  uint32_t sizeLength, timeLength, changeLength, hashLength, featureLength;
  if (!nextField(p, end, size, sizeLength) || !nextField(p, end, time, timeLength) ||
      !nextField(p, end, changeTime, changeLength) || !nextField(p, end, hash, hashLength) ||
      !nextField(p, end, feature, featureLength) || p >= end)
    return false;
  if (!parseNumber(size, sizeLength, stamp.size)) return false;
  // A mark of an earlier form of the record; whether a time is trusted
  // is told by the record's own time now.
  if (timeLength > 0 && time[timeLength - 1] == '?') --timeLength;
  if (!parseTime(time, timeLength, stamp.time) || !parseTime(changeTime, changeLength, stamp.changeTime)) return false;
  stamp.hashKnown = !(hashLength == 1 && hash[0] == '-');
  if (stamp.hashKnown && !parseHex(hash, hashLength, stamp.hash)) return false;
  stamp.feature = String(feature, featureLength);
  // Recorded from the output folder (absolute in records of an earlier form).
  stamp.path = pathInFolder(folder, String(p, static_cast<uint32_t>(end - p)).Text());
  return true;
}

}  // namespace

// The names of a "names:" line, separated by blanks.
void addNames(const String& text, HashMap<bool>& names) {
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    const char* start = p;
    while (p < end && *p != ' ') ++p;
    if (p > start) names.Slot(String(start, static_cast<uint32_t>(p - start))) = true;
    ++p;
  }
}

void addSourceRecords(Project& project, const String& text) {
  uint64_t shape = 0;
  HashMap<bool> names;
  bool namesRead = false;
  ComposedClass* current = nullptr;
  const char* p = text.Text();
  const char* end = p + text.Length();
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    const char* lineStart = p;
    p = lineEnd + 1;
    // A file's line, the most of them, is read in place.
    if (current && *lineStart >= '0' && *lineStart <= '9') {
      SourceStamp stamp;
      if (!parseStamp(project.outputDir.Text(), lineStart, lineEnd, stamp)) stamp = SourceStamp();
      current->record.sources.push_back(std::move(stamp));
      continue;
    }
    String line(lineStart, static_cast<uint32_t>(lineEnd - lineStart));
    if (line.StartsWith(kShapePrefix)) {
      String rest = line.Mid(sizeof kShapePrefix - 1);
      if (!parseHex(rest.Text(), rest.Length(), shape)) shape = 0;
      current = nullptr;
      continue;
    }
    if (line.StartsWith(kInputsPrefix)) {
      project.inputsRecorded = parseInputs(line.Mid(sizeof kInputsPrefix - 1), project.recordedInputs);
      current = nullptr;
      continue;
    }
    if (line.StartsWith(kNamesPrefix)) {
      addNames(line.Mid(sizeof kNamesPrefix - 1), names);
      namesRead = true;
      current = nullptr;
      continue;
    }
    if (line.StartsWith(kClassPrefix)) {
      ComposedClass** found = project.classes.Find(line.Mid(sizeof kClassPrefix - 1));
      current = found ? *found : nullptr;
      if (current) {
        current->record.sources.clear();
        current->record.sourcesRecorded = true;
        current->record.shape = shape;
      }
      continue;
    }
    if (!current) continue;
    SourceStamp stamp;
    // A line not understood stays as a file that nothing matches.
    if (!parseStamp(project.outputDir.Text(), line.Text(), line.Text() + line.Length(), stamp)) stamp = SourceStamp();
    current->record.sources.push_back(std::move(stamp));
  }
  // Without the names of the last run, every record is of no use: which
  // names were classes decides every class's text.
  if (!namesRead) {
    for (auto& entry : project.classes) entry.value->record.sourcesRecorded = false;
    return;
  }
  for (const auto& entry : project.classes)
    if (!names.Contains(entry.key)) project.classNamesChanged.Slot(entry.key) = true;
  for (const auto& entry : names)
    if (!project.classes.Contains(entry.key)) project.classNamesChanged.Slot(entry.key) = true;
}

void readSourceRecords(Project& project) {
  project.sourceRecordsChanged = false;
  project.classNamesChanged.Clear();
  project.inputsRecorded = false;
  String text;
  FileTime written;
  if (readRegularFile(recordsPath(project).Text(), text, &written)) {
    addSourceRecords(project, text);
    // A file time is trusted when it was older than the record by a clock
    // tick: a change made after the record was taken gives another time.
    for (auto& entry : project.classes)
      for (SourceStamp& stamp : entry.value->record.sources)
        stamp.trusted = timeTrustedAt(stamp.time, written) && timeTrustedAt(stamp.changeTime, written);
  }
  project.sourceRecordsRead = text;
}

String sourceRecordsText(const Project& project) {
  String text;
  char line[96];
  snprintf(line, sizeof line, "%s%016" PRIx64 "\n", kShapePrefix, project.outputShape);
  String head(line);
  const Project::RunInputs& inputs = project.runInputs;
  snprintf(line, sizeof line, "%s%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", kInputsPrefix,
           inputs.equation, inputs.program, inputs.templates, inputs.layout);
  head += line;
  bool any = false;
  // The names of the product's classes, sorted.
  std::vector<const String*> names;
  for (const auto& entry : project.classes) names.push_back(&entry.key);
  std::sort(names.begin(), names.end(),
            [](const String* a, const String* b) { return strcmp(a->Text(), b->Text()) < 0; });
  String nameLine(kNamesPrefix);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) nameLine += " ";
    nameLine += *names[i];
  }
  nameLine += "\n";
  for (const auto& entry : project.classes) {
    const ComposedClass& c = *entry.value;
    // A class recorded with another shape is not: it was not made again.
    if (!c.record.sourcesRecorded || c.record.shape != project.outputShape || c.marks.notIntroduced) continue;
    // Without a class there is nothing to record: a product of none
    // is made whole on every run.
    if (!any) {
      text += head;
      text += nameLine;
    }
    any = true;
    text += kClassPrefix;
    text += c.name;
    text += "\n";
    for (const SourceStamp& stamp : c.record.sources) {
      snprintf(line, sizeof line, "%" PRId64 " %" PRId64 ".%09" PRId32 " %" PRId64 ".%09" PRId32 " ", stamp.size,
               stamp.time.seconds, stamp.time.nanoseconds, stamp.changeTime.seconds, stamp.changeTime.nanoseconds);
      text += line;
      if (stamp.hashKnown)
        snprintf(line, sizeof line, "%016" PRIx64 " ", stamp.hash);
      else
        snprintf(line, sizeof line, "- ");
      text += line;
      text += stamp.feature;
      text += " ";
      // From the output folder, so that the record reads the same in
      // every checkout of the product.
      text += pathFromFolder(project.outputDir.Text(), stamp.path.Text());
      text += "\n";
    }
  }
  return text;
}

bool writeSourceRecords(Project& project) {
  // Nothing to write when no record changed, no class was added or
  // removed and no class lost its introduction (whose record then goes).
  const Project::RunInputs& now = project.runInputs;
  const Project::RunInputs& was = project.recordedInputs;
  bool any = project.sourceRecordsChanged || project.classNamesChanged.Count() > 0 ||
             project.sourceRecordsRead.IsEmpty() || !project.inputsRecorded || now.equation != was.equation ||
             now.program != was.program || now.templates != was.templates || now.layout != was.layout;
  for (const auto& entry : project.classes)
    if (entry.value->marks.notIntroduced && entry.value->record.sourcesRecorded) any = true;
  if (!any) return true;
  String text = sourceRecordsText(project);
  // A time not trusted when it was recorded stays so (its file is hashed
  // on each run) until the class is made again: the same text is not
  // written again only to give the record a new time.
  if (text == project.sourceRecordsRead) return true;
  String path = recordsPath(project);
  errno = 0;
  if (replaceWholeFile(path.Text(), text.Text(), text.Length())) {
    project.sourceRecordsRead = text;
    return true;
  }
  LogWriter::reportError(failureText("could not write file", errno ? errno : EIO).Text(), path.Text());
  return false;
}

}  // namespace vexa
