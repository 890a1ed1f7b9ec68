// The output directory check: paths made comparable, then compared by
// whole leading components.
#include "project/output_directory_check.h"

#include <sys/stat.h>
#include <unistd.h>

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

String absolutePathText(const String& given) {
  String path = withSlashes(given.Text());
  if (path.IsEmpty() || path.StartsWith("/")) return path;
  String absolute = currentDirectory();
  absolute += "/";
  absolute += path;
  return absolute;
}

}  // namespace

String physicalPath(const String& given, ResolvedParent& resolved, bool entered) {
  String path = absolutePathText(given);
  int32_t slash = path.FindLast("/");
  String name = slash >= 0 ? path.Mid(static_cast<uint32_t>(slash) + 1) : String();
  if (slash > 0 && !name.IsEmpty() && name != "." && name != "..") {
    String parent = path.Left(static_cast<uint32_t>(slash));
    if (parent != resolved.parent) {
      resolved.parent = parent;
      resolved.physical = absoluteFolder(parent.Text());
    }
    struct stat status;
    if (!resolved.physical.IsEmpty() && lstat(path.Text(), &status) == 0 && S_ISDIR(status.st_mode) &&
        (entered || access(path.Text(), X_OK) == 0)) {
      String physical = resolved.physical;
      if (physical != "/") physical += "/";
      physical += name;
      return physical;
    }
  }
  return physicalPath(path);
}

String physicalPath(const String& given) {
  String path = absolutePathText(given);
  if (path.IsEmpty()) return path;
  // An existing folder resolves as a whole, with one walk of the host's
  // (the common case: the output directory and every feature folder,
  // checked on every run).
  String whole = absoluteFolder(path.Text());
  if (!whole.IsEmpty()) return whole;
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
                               const Array<String>& equationFiles, const Array<NamedFolder>& featureFolders,
                               Array<String>* physicalFolders) {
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
  ResolvedParent parent;
  bool known = physicalFolders && physicalFolders->Count() == featureFolders.Count();
  if (physicalFolders && !known) physicalFolders->Clear();
  for (int32_t i = 0; i < featureFolders.Count(); ++i) {
    const NamedFolder& named = featureFolders[i];
    String folder;
    if (known)
      folder = (*physicalFolders)[i];
    else if (!named.folder.IsEmpty())
      folder = physicalPath(named.folder, parent, named.entered);
    if (physicalFolders && !known) physicalFolders->Append(folder);
    if (named.folder.IsEmpty()) continue;
    String what("the folder of feature ");
    what += named.feature;
    if (isWithin(folder, output)) return conflictText(output, "is or contains", what.Text(), folder);
    if (isWithin(output, folder)) return conflictText(output, "lies inside", what.Text(), folder);
  }
  return String();
}

}  // namespace vexa
