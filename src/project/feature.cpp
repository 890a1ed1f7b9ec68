// Feature: construction from an entry, the folder scan and module records.
#include "project/feature.h"

#include "diagnostics/log_writer.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/link_files.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"
#include "project/equation_entry.h"
#include "project/file_sorting.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

String joinPath(const String& folder, const char* name) {
  String path(folder);
  path += "/";
  path += name;
  return path;
}

bool isModuleSourceExtension(const String& extension, bool noTransform) {
  static const char* const kModuleSources[] = {"cs", "ah", "java", "jak", nullptr};
  if (extension == "h") return !noTransform;
  return extensionIsOneOf(extension, kModuleSources);
}

}  // namespace

Feature::Feature(Project* p, const String& f, EquationEntry* e, const FeatureSet* parentSet)
    : plainName(e->plainName),
      name(e->name),
      folder(f),
      project(p),
      composeStatic(e->composeStatic),
      entry(e) {
  if (!folderExists(folder.Text())) {
    String text;
    text.Format("folder %s for feature %s does not exist", folder.Text(), plainName.Text());
    LogWriter::reportWarning(text.Text());
  }
  noTransform = fileExists(joinPath(folder, ".notransform").Text());

  outputFolder = project->outputDir;
  if (project->options.linkdir && entry->dynamicLink) {
    outputFolder += "/";
    outputFolder += entry->bindingUnitName();
  }

  // An imported feature's name is its plain name behind the import prefix.
  if (name.Length() > plainName.Length() && name.EndsWith(plainName.Text())) {
    prefix = name.Left(name.Length() - plainName.Length());
    if (prefix.EndsWith(".")) prefix = prefix.Left(prefix.Length() - 1);
  }

  meta = entry->isMeta();

  if (parentSet) {
    derivative = true;
    for (const auto& parent : *parentSet) parents.Slot(parent.key) = parent.value;
    if (prefix.IsEmpty()) {
      // The derivative shares its parents' prefix only when they agree.
      for (const auto& parent : parents) {
        const String& parentPrefix = parent.value->prefix;
        if (parentPrefix == prefix) continue;
        if (!prefix.IsEmpty()) {
          prefix.Clear();
          break;
        }
        prefix = parentPrefix;
      }
    }
  } else {
    parents.Slot(name) = this;
  }
  configName = entry->configName;
}

String Feature::bindingUnitName() const { return entry->bindingUnitName(); }

void Feature::scanFolder() {
  if (!folderExists(folder.Text())) return;
  Array<bool> mayBeFolder;
  Array<String> names = listFolder(folder.Text(), mayBeFolder);
  HashMap<bool> listing;
  for (const String& fileName : names) listing.Slot(fileName) = true;
  for (int32_t i = 0; i < names.Count(); ++i) {
    const String& fileName = names[i];
    String path = joinPath(folder, fileName.Text());
    // Only "*.lnk" files are shortcuts; other symbolic links are ordinary
    // files of the feature.
    if (isShortcutName(fileName.Text())) {
      String target = resolveShortcut(path.Text());
      if (!target.IsEmpty()) {
        derivativeLink(fileName, target);
        continue;
      }
      LogWriter::reportWarning("cannot resolve link", path.Text());
    }
    if (fileName.EndsWith(".link")) {
      String target = readLinkFile(path.Text());
      if (!target.IsEmpty()) derivativeLink(fileName, target);
      continue;
    }
    // Subfolders are not looked into. A plain file, as the listing shows
    // it, needs no status call: a rerun lists every feature folder.
    struct stat status;
    if (mayBeFolder[i] && fileStatus(path.Text(), &status) && S_ISDIR(status.st_mode)) continue;

    String extension = lowerExtension(path);
    if (isAppendFile(*this, path, &listing))
      appendFiles.Append(path);
    else if (isModuleSourceExtension(extension, noTransform))
      sourceFiles.Append(path);
    else if (isCopyFile(path))
      copyFiles.Append(path);
    else if (extension == "equation")
      equationFiles.Append(path);
  }
}

void Feature::derivativeLink(const String& fileName, const String& target) {
  String linkName = fileName;
  if (linkName.EndsWith(".link"))
    linkName = linkName.Left(linkName.Length() - 5);
  else if (linkName.EndsWith(".lnk"))
    linkName = linkName.Left(linkName.Length() - 4);
  syncLinkPair(folder.Text(), linkName.Text(), target.Text());
  project->composeDerivative(this, target, linkName);
}

void Feature::addUnit(ModuleSources* sources) {
  bool& known = unitSet_.Slot(sources);
  if (known) return;
  known = true;
  units.Append(sources);
  Module* module = Module::obtain(sources, this);
  modules.Append(module);
  project->registerModule(module);
}

}  // namespace vexa
