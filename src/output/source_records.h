// ".vexa.sources" in the output directory: for every composed class, the
// module files its outputs were made from (feature, path, size, time and a
// hash of the bytes, see SourceStamp), and once for all of them the output
// shape they were made with. The next run reads it back to decide by
// content which classes changed. Plain text, a line each:
//   "shape:<16 hex digits>"
//   "inputs:<equation> <program> <templates> <layout>"  (16 hex digits each: the
//     hashes a full rebuild is decided by, see Project::RunInputs)
//   "names:<the product's class names, sorted, separated by blanks>"
//   "class:<name>"  followed by its files, in composition order:
//   "<size> <time> <status change time> <16 hex digits or -> <feature> <path>"
// (the path relative to the output folder; an absolute one is read too)
// (times as "<seconds>.<nine digits of nanoseconds>"; "-": no hash could be
// taken). Times not older than the file itself by a clock tick are not
// trusted to stand for the bytes. A line of
// another form leaves its class with a record that matches no files.
#pragma once

#include "core/string.h"

namespace vexa {

class Project;
struct ComposedClass;

constexpr const char* kSourceRecordsName = ".vexa.sources";

// Adds the records of the text to the project's classes of those names.
void addSourceRecords(Project& project, const String& text);
// Reads ".vexa.sources" of the output directory (a missing or unreadable
// file, or a link in its place, records nothing: every class is made again)
// and keeps its text, to tell later whether it must be written.
void readSourceRecords(Project& project);

// The text for the records the classes hold now, in the map's order;
// classes without a record are left out.
String sourceRecordsText(const Project& project);
// Writes the text when it differs from the one read, through a temporary
// renamed over the file. A failure is reported as an error with the
// system's reason; false then.
bool writeSourceRecords(Project& project);

}  // namespace vexa
