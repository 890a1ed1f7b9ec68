// The make rule of what a run read (VEXA_DEPENDENCIES_OUTPUT).
#include "driver/dependency_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/hash_map.h"
#include "diagnostics/log_writer.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/files.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

namespace {

// The path as make reads it in a rule.
void appendMakePath(String& out, const String& path) {
  for (uint32_t i = 0; i < path.Length(); ++i) {
    char c = path.Text()[i];
    if (c == ' ' || c == '#' || c == '\t') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
}

// Collects absolute paths in order, each once.
class InputList {
public:
  explicit InputList(const String& base) : base_(base) {}

  // An empty path is dropped first, so reading the first character below is valid. Repetition is
  // judged on the absolute form: with base "/w", "p.h" and "/w/p.h" are one entry, at the place of
  // the first.
  void add(const String& given) {
    if (given.IsEmpty()) return;
    String path = withSlashes(given.Text());
    if (path.Text()[0] != '/') path = absoluteFromRelative(base_.Text(), path.Text());
    if (seen_.Contains(path)) return;
    // The map only answers whether a path was met; the array keeps the order.
    seen_.Slot(path) = true;
    paths.Append(path);
  }

  Array<String> paths;

private:
  String base_;
  HashMap<bool> seen_;
};

}  // namespace

String dependencyRule(const String& target, const Array<String>& prerequisites) {
  String rule;
  appendMakePath(rule, target);
  rule += ":";
  for (const String& path : prerequisites) {
    // The continuation goes before each prerequisite instead of after it, so the last line ends
    // without a backslash; one there would join the next line to this rule.
    rule += " \\\n ";
    appendMakePath(rule, path);
  }
  rule += "\n";
  for (const String& path : prerequisites) {
    rule += "\n";
    appendMakePath(rule, path);
    rule += ":\n";
  }
  return rule;
}

Array<String> runInputs(const Project& project, const String& templatesFolder) {
  InputList inputs(currentDirectory());
  inputs.add(project.equation.path);
  for (const String& imported : project.equation.importedFiles) inputs.add(imported);
  for (const Feature* feature : project) {
    // A missing folder would make the target out of date on every run, since its empty rule never
    // creates it. The feature's files are left out with it.
    if (!folderExists(feature->folder.Text())) continue;
    inputs.add(feature->folder);
    // The order of this list is the order of the files in the report.
    for (const Array<String>* files :
         {&feature->sourceFiles, &feature->appendFiles, &feature->copyFiles, &feature->equationFiles,
          &feature->linkFiles})
      for (const String& file : *files) inputs.add(file);
  }
  String general(templatesFolder);
  general += "/general";
  if (folderExists(general.Text())) {
    inputs.add(general);
    // By name, so that the report does not depend on the listing order.
    std::vector<String> names;
    for (const String& name : listFolder(general.Text()))
      if (strstr(name.Text(), ".templ")) names.push_back(fileNameOf(name.Text()));
    // Comparison is by bytes, not by locale: "B.templ" comes before "a.templ".
    std::sort(names.begin(), names.end(),
              [](const String& a, const String& b) { return strcmp(a.Text(), b.Text()) < 0; });
    for (const String& name : names) {
      String path(general);
      path += "/";
      path += name;
      inputs.add(path);
    }
  }
  return inputs.paths;
}

bool writeDependencyReport(const Project& project, const String& templatesFolder) {
  const char* setting = getenv("VEXA_DEPENDENCIES_OUTPUT");
  // Unset and empty both count as nothing asked, hence success.
  if (!setting || !*setting) return true;
  // "file" or "file target", as compilers read DEPENDENCIES_OUTPUT.
  String file(setting);
  String target;
  // Only the first run of blanks separates: "p.d  my stamp" gives the file "p.d" and the target
  // "my stamp".
  const char* blank = strchr(setting, ' ');
  if (blank) {
    file = String(setting, static_cast<uint32_t>(blank - setting));
    while (*blank == ' ') ++blank;
    target = String(blank);
  }
  // Also reached by "p.d ", where nothing follows the blank.
  if (target.IsEmpty()) target = project.outputDir;
  Array<String> inputs = runInputs(project, templatesFolder);
  // All paths are checked before anything is written, so a refusal leaves an earlier report as it
  // was.
  for (const String& path : inputs) {
    if (strchr(path.Text(), '\n')) {
      String message("cannot write the path ");
      message += path;
      message += " into the dependency report ";
      message += file;
      message += ": it holds a line feed";
      LogWriter::reportError(message.Text());
      return false;
    }
  }
  String rule = dependencyRule(target, inputs);
  if (!replaceWholeFile(file.Text(), rule.Text(), rule.Length())) {
    String message("cannot write the dependency report ");
    message += file;
    LogWriter::reportError(message.Text());
    return false;
  }
  return true;
}

}  // namespace vexa
