// Project::findFeatureFolder: where the folder of a dotted feature name is
// found: in the source directory, through a shortcut "<first
// component>.lnk" there, or in the VEXA_HOME library of ready-made
// features.
#include <cstdlib>
#include <cstring>

#include "diagnostics/log_writer.h"
#include "core/near_names.h"
#include "platform/file_info.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"
#include "project/equation_entry.h"
#include "project/project.h"

namespace vexa {

namespace {

bool isLibraryRoot(const String& component) {
  return component == "env" || component == "vexadk" || component == "MetaLevelProgram" ||
         component == "org";
}

// VEXA_HOME when it is set and not empty.
const char* libraryHome() {
  const char* home = getenv("VEXA_HOME");
  return home && *home ? home : nullptr;
}

// The first component of a slashed name, and the rest after its slash.
void splitFirst(const String& name, String& first, String& rest) {
  first = name;
  rest.Clear();
  for (uint32_t i = 0; i < name.Length(); ++i)
    if (name[i] == '/') {
      first = name.Left(i);
      rest = name.Mid(i + 1);
      return;
    }
}

}  // namespace

String Project::libraryFolder(const String& featureName) {
  String name(featureName);
  name.ReplaceChar('.', '/');
  String first;
  String rest;
  splitFirst(name, first, rest);
  const char* home = libraryHome();
  if (!home || !isLibraryRoot(first)) return String();
  String second;
  String inner;
  splitFirst(rest, second, inner);
  // "vexadk.env.y" is refused, not looked for in the library.
  if (!inner.IsEmpty() && (second == "env" || second == "MetaLevelProgram")) return String();
  String library(home);
  toSlashes(library);
  trimTrailing(library, "/");
  library += "/";
  library += first == "vexadk" ? String("src") : first;
  library += "/";
  library += rest;
  return library;
}

String Project::missingFolderHint(const String& featureName, const String& folder) const {
  String name(featureName);
  name.ReplaceChar('.', '/');
  String first;
  String rest;
  splitFirst(name, first, rest);
  if (isLibraryRoot(first)) {
    // A name of the library of ready-made features: say where it was
    // looked for there, or that there is no library to look in.
    String library = libraryFolder(featureName);
    if (library.IsEmpty() && !libraryHome())
      return String(" (VEXA_HOME, the folder of the library features, is not set)");
    if (!library.IsEmpty() && library != folder) {
      String hint(", nor under VEXA_HOME=");
      hint += libraryHome();
      hint += " (no folder ";
      hint += library;
      hint += ")";
      return hint;
    }
  }
  // The nearest name among the folders beside the one looked for.
  int32_t slash = folder.FindLast("/");
  if (slash <= 0) return String();
  String parent = folder.Left(static_cast<uint32_t>(slash));
  String last = folder.Mid(static_cast<uint32_t>(slash) + 1);
  Array<FolderEntry> entries;
  int error = 0;
  if (!listFolderEntries(parent.Text(), entries, &error)) return String();
  Array<String> names;
  for (const FolderEntry& entry : entries)
    if (entry.kind == EntryKind::folder && !entry.name.StartsWith(".")) names.Append(entry.name);
  // The listing's order is the host's; the hint must not depend on it.
  for (int32_t i = 1; i < names.Count(); ++i)
    for (int32_t k = i; k > 0 && strcmp(names[k - 1].Text(), names[k].Text()) > 0; --k) {
      String moved = names[k];
      names[k] = names[k - 1];
      names[k - 1] = moved;
    }
  String nearest = nearestName(last.Text(), names);
  if (nearest.IsEmpty()) return String();
  String meant = featureName;
  int32_t dot = meant.FindLast(".");
  meant = dot >= 0 ? joined(meant.Left(static_cast<uint32_t>(dot)), ".", nearest) : nearest;
  String hint("; did you mean ");
  hint += meant;
  hint += "?";
  return hint;
}

String Project::findFeatureFolder(const String& featureName, bool report, bool* entered, const EquationEntry* at) {
  if (entered) *entered = false;
  String name(featureName);
  name.ReplaceChar('.', '/');
  String candidate = joined(sourceDir, "/", name);
  if (folderExists(candidate.Text())) {
    if (entered) *entered = true;
    return candidate;
  }

  String first;
  String rest;
  splitFirst(name, first, rest);

  String shortcut = joined(sourceDir, "/", first);
  shortcut += ".lnk";
  if (fileExists(shortcut.Text())) {
    String target = resolveShortcut(shortcut.Text());
    if (!target.IsEmpty()) return joined(target, "/", rest);
    return candidate;
  }

  if (isLibraryRoot(first) && libraryHome()) {
    for (uint32_t i = 0; i < rest.Length(); ++i)
      if (rest[i] == '/') {
        String second = rest.Left(i);
        if (second == "env" || second == "MetaLevelProgram") {
          String text("'");
          text += second;
          text += "' should not follow 'vexadk' in ";
          text += name;
          if (report)
            LogWriter::reportError(text.Text(), at && at->line > 0 ? at->file.Text() : nullptr, at ? at->line : 0);
          return candidate;
        }
        break;
      }
    String library = libraryFolder(featureName);
    if (folderExists(library.Text())) {
      String text("using folder '");
      text += library;
      text += "' for feature '";
      text += name;
      text += "'";
      if (report) LogWriter::reportInfoExt(text.Text());
      if (entered) *entered = true;
      return library;
    }
  }
  return candidate;
}

}  // namespace vexa
