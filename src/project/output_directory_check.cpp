// The output directory check: paths made comparable, then compared by
// whole leading components.
#include "project/output_directory_check.h"

#include "platform/folders.h"
#include "platform/path_text.h"

namespace vexa {

namespace {

// The components of a slash path, without empty ones and ".".
Array<String> componentsOf(const String& path) {
  Array<String> parts;
  uint32_t start = 0;
  for (uint32_t i = 0; i <= path.Length(); ++i) {
    if (i < path.Length() && path[i] != '/') continue;
    if (i > start) {
      String part(path.Text() + start, i - start);
      if (part != ".") parts.Append(part);
    }
    start = i + 1;
  }
  return parts;
}

String joinedComponents(const Array<String>& parts, int32_t count) {
  String path;
  for (int32_t i = 0; i < count; ++i) {
    path += "/";
    path += parts[i];
  }
  return path.IsEmpty() ? String("/") : path;
}

// True when inner is outer or lies beneath it.
bool isWithin(const String& inner, const String& outer) {
  if (inner == outer) return true;
  if (outer == "/") return true;
  return inner.Length() > outer.Length() && inner.StartsWith(outer.Text()) && inner[outer.Length()] == '/';
}

String conflictText(const String& output, const char* relation, const char* what, const String& path) {
  String text("output directory ");
  text += output;
  text += " ";
  text += relation;
  text += " ";
  text += what;
  text += " ";
  text += path;
  text += "; nothing was removed or written";
  return text;
}

}  // namespace

String physicalPath(const String& given) {
  String path = withSlashes(given.Text());
  if (path.IsEmpty()) return path;
  if (!path.StartsWith("/")) {
    String absolute = currentDirectory();
    absolute += "/";
    absolute += path;
    path = absolute;
  }
  // Component by component: while the path so far is a folder it is
  // replaced by its physical form, so ".." steps out of where a link
  // leads, as the host would; past the first missing part it is text.
  Array<String> result;
  bool exists = true;
  for (const String& part : componentsOf(path)) {
    if (part == "..") {
      if (!result.IsEmpty()) result.Remove(result.Count() - 1, 1);
    } else {
      result.Append(part);
    }
    if (!exists) continue;
    String physical = absoluteFolder(joinedComponents(result, result.Count()).Text());
    if (physical.IsEmpty())
      exists = false;
    else
      result = componentsOf(physical);
  }
  return joinedComponents(result, result.Count());
}

String outputDirectoryConflict(const String& outputDir, const String& sourceDir,
                               const Array<String>& equationFiles, const Array<NamedFolder>& featureFolders) {
  String output = physicalPath(outputDir);
  if (output.IsEmpty()) return String();
  if (!sourceDir.IsEmpty()) {
    String source = physicalPath(sourceDir);
    if (isWithin(source, output)) return conflictText(output, "is or contains", "the source directory", source);
  }
  for (const String& file : equationFiles) {
    if (file.IsEmpty()) continue;
    String equation = physicalPath(file);
    if (isWithin(equation, output)) return conflictText(output, "contains", "the equation file", equation);
  }
  for (const NamedFolder& named : featureFolders) {
    if (named.folder.IsEmpty()) continue;
    String folder = physicalPath(named.folder);
    String what("the folder of feature ");
    what += named.feature;
    if (isWithin(folder, output)) return conflictText(output, "is or contains", what.Text(), folder);
    if (isWithin(output, folder)) return conflictText(output, "lies inside", what.Text(), folder);
  }
  return String();
}

}  // namespace vexa
