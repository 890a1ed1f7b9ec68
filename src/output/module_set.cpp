// Reading the module set back from a generated header; removing the
// outputs of vanished classes.
#include "output/module_set.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/hash_map.h"
#include "diagnostics/log_writer.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/layer_class_name.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

// Compares what a generated header records about itself with the project as it is now.
// layerFeatures pulls the feature names out of a header's text, and moduleSetChanged sets them
// against the features of the class's current modules. The removal pass walks the output folders
// and asks isGeneratedHeader for proof before it deletes anything. Both paths rest on the prefix
// and on headerGuard, which must match what the writer puts into a header, or sets read as empty
// and old outputs go unrecognised.
const char kLayerLinePrefix[] = "//Layer ";

String headerGuard(const char* name) {
  String guard(name);
  guard.ReplaceChar('.', '_');
  guard += "_h__included";
  return guard;
}

namespace {

bool fileText(const String& path, String& text) { return readWholeFile(path.Text(), text); }

void removeReported(const String& path, const String& className, const char* why) {
  errno = 0;
  if (!removeFile(path.Text())) {
    if (errno != ENOENT)
      LogWriter::reportError(failureText("could not remove file", errno ? errno : EIO).Text(), path.Text());
    return;
  }
  String text("removed output of class '");
  text += className;
  text += why;
  LogWriter::reportInfo(text.Text(), path.Text());
}

// Whether the project has a class of that name that is written: not one
// whose introducing module is gone while a refinement remains.
bool hasOutputs(const Project& project, const String& className) {
  ComposedClass* const* found = project.classes.Find(className);
  return found && !(*found)->marks.notIntroduced;
}

}  // namespace

Array<String> layerFeatures(const String& text) {
  Array<String> features;
  HashMap<bool> seen;
  const char* s = text.Text();
  uint32_t n = text.Length();
  uint32_t lineStart = 0;
  // Runs one step past the text, so that a last line without a line feed is handled too.
  for (uint32_t i = 0; i <= n; ++i) {
    if (i < n && s[i] != '\n') continue;
    uint32_t length = i - lineStart;
    const uint32_t prefix = sizeof(kLayerLinePrefix) - 1;
    // Strictly longer, so a bare prefix yields no empty name: "//Layer A" has 9 characters, the
    // prefix 8, which leaves "A".
    if (length > prefix && strncmp(s + lineStart, kLayerLinePrefix, prefix) == 0) {
      String feature(s + lineStart + prefix, length - prefix);
      if (!seen.Contains(feature)) {
        seen.Slot(feature) = true;
        features.Append(feature);
      }
    }
    lineStart = i + 1;
  }
  return features;
}

FileTime newestFeatureFolderTime(const Project& project) {
  FileTime newest;
  for (const Feature* feature : project) {
    // Only the write time is read: one status call per folder.
    struct stat status;
    if (!fileStatus(feature->folder.Text(), &status)) continue;
    FileTime time = FileTime::fromTimespec(status.st_mtim);
    if (time > newest) newest = time;
  }
  return newest;
}

bool moduleSetChanged(const String& headerPath, const ComposedClass& composedClass) {
  if (headerPath.IsEmpty()) return false;
  String text;
  if (!fileText(headerPath, text)) return false;
  Array<String> written = layerFeatures(text);
  // A header without layer lines records no set: its time decides.
  if (written.IsEmpty()) return false;
  // The modules of the header: those of the binding unit of the first
  // module (every module of a purely static class).
  HashMap<bool> now;
  // Null when there are no modules or the first has no feature; the loop then filters by no
  // binding unit.
  const Feature* first = composedClass.modules.IsEmpty() ? nullptr : composedClass.modules[0]->feature;
  for (const Module* m : composedClass.modules) {
    if (!m->feature) continue;
    if (first && m->feature->bindingUnitName() != first->bindingUnitName()) continue;
    now.Slot(m->feature->name) = true;
  }
  // Neither side holds duplicates, so equal counts and every written name found mean equal sets.
  // Written A, B against A, C passes the count and is caught by B.
  if (now.Count() != written.Count()) return true;
  for (const String& feature : written)
    if (!now.Contains(feature)) return true;
  return false;
}

bool isGeneratedSource(const String& path) {
  String name = fileNameOf(path.Text());
  if (!name.EndsWith(".cpp")) return false;
  String ownInclude("#include \"");
  ownInclude += name.Left(name.Length() - 4);
  ownInclude += ".h\"\n";
  struct stat status;
  if (lstat(path.Text(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  String text;
  return fileText(path, text) && text.StartsWith(ownInclude.Text());
}

void removeGeneratedSource(const String& path, const String& className) {
  if (!isGeneratedSource(path)) return;
  removeReported(path, className, "', which has no code for its source any more");
}

namespace {

// Whether the text begins and ends with the include guard vexa writes for
// a header of that name.
bool guardedAs(const String& text, const char* headerName) {
  String guard = headerGuard(headerName);
  String begin("#ifndef ");
  begin += guard;
  begin += "\n#define ";
  begin += guard;
  begin += "\n";
  String end("#endif //");
  end += guard;
  end += "\n";
  return text.StartsWith(begin.Text()) && text.EndsWith(end.Text());
}

}  // namespace

bool isGeneratedInterfaceHeader(const String& text, const String& className) {
  String name(className);
  name += ".h";
  String decorator("\nclass ");
  decorator += className;
  decorator += "__Decorator";
  return guardedAs(text, name.Text()) && strstr(text.Text(), decorator.Text());
}

bool isGeneratedHeader(const String& text, const String& className) {
  if (!guardedAs(text, className.Text())) return false;
  String layerLine("\n");
  layerLine += kLayerLinePrefix;
  return strstr(text.Text(), layerLine.Text()) != nullptr;
}

void removeOutputsOfVanishedClasses(Project& project) {
  HashMap<bool> folders;
  Array<String> order;
  auto addFolder = [&](const String& folder) {
    if (folder.IsEmpty() || folders.Contains(folder)) return;
    folders.Slot(folder) = true;
    order.Append(folder);
  };
  addFolder(project.outputDir);
  for (const Feature* feature : project) addFolder(feature->outputFolder);
  for (const String& folder : order) {
    for (const String& name : listFolder(folder.Text())) {
      if (!name.EndsWith(".h") || name.Length() < 3) continue;
      String className = name.Left(name.Length() - 2);
      if (hasOutputs(project, className)) continue;
      // The layer of a class split over binding units.
      String splitClass = classOfLayerClassName(className);
      if (!splitClass.IsEmpty() && hasOutputs(project, splitClass)) continue;
      // A class of the name that is left has only refinements.
      const char* why = project.classes.Contains(splitClass.IsEmpty() ? className : splitClass)
                            ? "', whose introducing module is gone"
                            : "', which has no module any more";
      String base(folder);
      base += "/";
      base += className;
      String header(base);
      header += ".h";
      String text;
      if (!fileText(header, text)) continue;
      if (isGeneratedInterfaceHeader(text, className)) {
        // The delegation interface of a class split over binding units.
        removeReported(header, className, why);
        continue;
      }
      if (!isGeneratedHeader(text, className)) continue;
      // The source starts with the include of its own header.
      String source(base);
      source += ".cpp";
      if (isGeneratedSource(source)) removeReported(source, className, why);
      String record(base);
      record += ".dep";
      if (fileExists(record.Text())) removeReported(record, className, why);
      removeReported(header, className, why);
    }
  }
}

}  // namespace vexa
