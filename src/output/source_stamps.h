// Whether the module files of a class are the ones its outputs were made
// from, decided by their bytes: each file's size and time as recorded in
// the class's ".dep" file say only when its hash must be compared. A
// different hash, a different list of files (a module added, removed,
// moved to another feature or swapped with another), or a different
// output shape makes the class out of date.
#pragma once

namespace vexa {

class Project;
struct ComposedClass;
struct FileTime;

// Whether a file time read, or recorded, at the moment `at` may stand for
// the file's bytes: it is older than `at` by more than a clock tick (two
// seconds for a time of whole seconds), so a later change gives another.
bool timeTrustedAt(const FileTime& time, const FileTime& at);

// Reads the size and time of every module file of the project (both files
// of each module), feature by feature, on the pool for many modules. Also
// notes when the reading began, against which a time counts as trusted.
void readModuleFileStatus(Project& project);

// Fills the class's found files from its modules and compares them with
// its record; true when they differ (or there is no record, or the record
// has another output shape). Hashes only files whose size or time is not
// the trusted one recorded; notes a restamp when hashes matched although
// sizes or times did not.
bool sourcesChanged(Project& project, ComposedClass& composedClass);

// Whether a module file of the class names, as a word, a class that was
// added or removed since the last run (the project's classNamesChanged):
// its includes and declarations may then differ. Reads the files.
bool usesChangedClassName(const Project& project, const ComposedClass& composedClass);

// Makes the found files, every one hashed, the class's record (with the
// project's output shape), for writing it. A module that joined since the
// parse decision is taken in; a file that cannot be hashed is recorded
// with no hash, which no later file matches.
void recordFoundSources(Project& project, ComposedClass& composedClass);

}  // namespace vexa
