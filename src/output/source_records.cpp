// Reading and writing the module files' records of all classes.
#include "output/source_records.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "diagnostics/log_writer.h"
#include "platform/files.h"
#include "project/composed_class.h"
#include "project/project.h"

namespace vexa {

namespace {

const char kShapePrefix[] = "shape:";
const char kClassPrefix[] = "class:";
const char kNamesPrefix[] = "names:";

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

bool parseNumber(const String& text, int64_t& value) {
  if (text.IsEmpty() || text.Length() > 18) return false;
  value = 0;
  for (uint32_t i = 0; i < text.Length(); ++i) {
    char c = text.Text()[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// "<seconds>.<nine digits>", not both zero.
bool parseTime(const String& text, FileTime& time) {
  int32_t dot = text.FindLast(".");
  if (dot < 1 || text.Length() - static_cast<uint32_t>(dot) != 10) return false;
  int64_t seconds = 0, nanoseconds = 0;
  if (!parseNumber(text.Left(static_cast<uint32_t>(dot)), seconds) ||
      !parseNumber(text.Mid(static_cast<uint32_t>(dot) + 1), nanoseconds))
    return false;
  if (seconds == 0 && nanoseconds == 0) return false;
  time = FileTime(seconds, static_cast<int32_t>(nanoseconds));
  return true;
}

// The next field, up to a blank; false when no blank follows.
bool nextField(const String& text, uint32_t& from, String& field) {
  const char* p = text.Text();
  uint32_t end = from;
  while (end < text.Length() && p[end] != ' ') ++end;
  if (end >= text.Length()) return false;
  field = String(p + from, end - from);
  from = end + 1;
  return true;
}

bool parseStamp(const String& text, SourceStamp& stamp) {
  uint32_t at = 0;
  String size, time, changeTime, hash;
  if (!nextField(text, at, size) || !nextField(text, at, time) || !nextField(text, at, changeTime) ||
      !nextField(text, at, hash) ||
      !nextField(text, at, stamp.feature) || at >= text.Length())
    return false;
  stamp.path = text.Mid(at);
  if (!parseNumber(size, stamp.size)) return false;
  stamp.trusted = !time.EndsWith("?");
  if (!stamp.trusted) time = time.Left(time.Length() - 1);
  if (!parseTime(time, stamp.time) || !parseTime(changeTime, stamp.changeTime)) return false;
  stamp.hashKnown = !(hash == "-");
  return !stamp.hashKnown || parseHex(hash.Text(), hash.Length(), stamp.hash);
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
    String line(p, static_cast<uint32_t>(lineEnd - p));
    p = lineEnd + 1;
    if (line.StartsWith(kShapePrefix)) {
      String rest = line.Mid(sizeof kShapePrefix - 1);
      if (!parseHex(rest.Text(), rest.Length(), shape)) shape = 0;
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
    if (!parseStamp(line, stamp)) stamp = SourceStamp();
    current->record.sources.push_back(stamp);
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
  String text;
  if (readRegularFile(recordsPath(project).Text(), text)) addSourceRecords(project, text);
  project.sourceRecordsRead = text;
}

String sourceRecordsText(const Project& project) {
  String text;
  char line[96];
  snprintf(line, sizeof line, "%s%016" PRIx64 "\n", kShapePrefix, project.outputShape);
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
    if (!any) {
      text += line;
      text += nameLine;
    }
    any = true;
    text += kClassPrefix;
    text += c.name;
    text += "\n";
    for (const SourceStamp& stamp : c.record.sources) {
      snprintf(line, sizeof line, "%" PRId64 " %" PRId64 ".%09" PRId32 "%s %" PRId64 ".%09" PRId32 " ", stamp.size,
               stamp.time.seconds, stamp.time.nanoseconds, stamp.trusted ? "" : "?", stamp.changeTime.seconds,
               stamp.changeTime.nanoseconds);
      text += line;
      if (stamp.hashKnown)
        snprintf(line, sizeof line, "%016" PRIx64 " ", stamp.hash);
      else
        snprintf(line, sizeof line, "- ");
      text += line;
      text += stamp.feature;
      text += " ";
      text += stamp.path;
      text += "\n";
    }
  }
  return text;
}

bool writeSourceRecords(Project& project) {
  String text = sourceRecordsText(project);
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
