// Project::findFeatureFolder: where the folder of a dotted feature name is
// found: in the source directory, through a shortcut "<first
// component>.lnk" there, or in the VEXA_HOME library of ready-made
// features.
#include <cstdlib>

#include "diagnostics/log_writer.h"
#include "platform/file_info.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"
#include "project/project.h"

namespace vexa {

namespace {

bool isLibraryRoot(const String& component) {
  return component == "env" || component == "vexadk" || component == "MetaLevelProgram" ||
         component == "org";
}

}  // namespace

// Tries the source directory, then a shortcut, then the library, and returns a path even when all
// of them fail: the source directory candidate, which may not exist. *entered becomes true only
// where folderExists accepted the very path returned. A shortcut's result leaves it false, so the
// caller still has to check that folder.
String Project::findFeatureFolder(const String& featureName, bool report, bool* entered) {
  if (entered) *entered = false;
  String name(featureName);
  name.ReplaceChar('.', '/');
  String candidate = joined(sourceDir, "/", name);
  if (folderExists(candidate.Text())) {
    if (entered) *entered = true;
    return candidate;
  }

  // "a.b.c" gives first "a" and rest "b/c"; a name without dots is all first, with rest empty.
  String first = name;
  String rest;
  for (uint32_t i = 0; i < name.Length(); ++i)
    if (name[i] == '/') {
      first = name.Left(i);
      rest = name.Mid(i + 1);
      break;
    }

  String shortcut = joined(sourceDir, "/", first);
  shortcut += ".lnk";
  if (fileExists(shortcut.Text())) {
    String target = resolveShortcut(shortcut.Text());
    if (!target.IsEmpty()) return joined(target, "/", rest);
    // A shortcut that exists but does not resolve ends the search here, so the library is not
    // tried.
    return candidate;
  }

  const char* home = getenv("VEXA_HOME");
  if (home && *home && isLibraryRoot(first)) {
    for (uint32_t i = 0; i < rest.Length(); ++i)
      if (rest[i] == '/') {
        String second = rest.Left(i);
        if (second == "env" || second == "MetaLevelProgram") {
          String text("'");
          text += second;
          text += "' should not follow 'vexadk' in ";
          text += name;
          if (report) LogWriter::reportError(text.Text());
          return candidate;
        }
        // Only the second component is tested; later ones may have any name.
        break;
      }
    String library(home);
    toSlashes(library);
    trimTrailing(library, "/");
    library += "/";
    // With VEXA_HOME "/opt/v/", "vexadk.util.list" becomes "/opt/v/src/util/list", while "org.x"
    // keeps its root and becomes "/opt/v/org/x".
    library += first == "vexadk" ? String("src") : first;
    library += "/";
    library += rest;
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
