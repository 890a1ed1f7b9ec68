// Feature: construction from an entry, the folder scan and module records.
#include "project/feature.h"

#include <cerrno>
#include <cstring>

#include "diagnostics/log_writer.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/link_files.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"
#include "project/equation_entry.h"
#include "project/file_sorting.h"
#include "project/module.h"
#include "project/raw_refinement.h"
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

// A file name whose extension is "h" in either case.
bool isPlainHeaderName(const String& fileName) {
  uint32_t n = fileName.Length();
  return n >= 2 && fileName[n - 2] == '.' && (fileName[n - 1] == 'h' || fileName[n - 1] == 'H');
}

// Whether the listing holds "<base>.cpp" or "<base>.c" for the header
// fileName (base: the name without ".h"); companion is the buffer.
bool hasCompanion(const String& fileName, const HashMap<bool>& listing, String& companion) {
  if (listing.Count() == 0) return false;
  for (const char* extension : {".cpp", ".c"}) {
    companion.Clear();
    companion.Append(fileName.Text(), fileName.Length() - 2);
    companion += extension;
    if (listing.Contains(companion)) return true;
  }
  return false;
}

// "X.h.h": a header name whose part before ".h" ends in ".h" too.
bool isDoubleHeaderName(const String& fileName) {
  uint32_t n = fileName.Length();
  return isPlainHeaderName(fileName) && n >= 5 && fileName[n - 4] == '.' &&
         (fileName[n - 3] == 'h' || fileName[n - 3] == 'H');
}

// Whether "<path without .h><extension>" exists.
bool hasCompanionOnDisk(const String& path, const char* extension) {
  String companion = path.Left(path.Length() - 2);
  companion += extension;
  return fileExists(companion.Text());
}

// Header kinds that are never composed: ".hpp" files are appended as they
// stand, ".hh" and ".hxx" files are not read.
bool isUncomposedHeaderKind(const String& extension) {
  return extension == "hpp" || extension == "hh" || extension == "hxx";
}

}  // namespace

// A file that holds a refinement but would reach the output raw (or not at
// all), or a header whose name makes no class name: reported at the
// refinement, and the file is not used. True when reported.
bool Feature::reportUncomposedRefinement(const String& fileName, const String& path, const String& extension,
                                         bool appended) {
  bool doubleHeader = !appended && extension == "h" && isDoubleHeaderName(fileName);
  bool besideSource = appended && extension == "h" && !noTransform;
  if (!doubleHeader && !besideSource && !isUncomposedHeaderKind(extension)) return false;
  String contents;
  if (!readWholeFile(path.Text(), contents)) return false;  // reported where it is read
  String className;
  int32_t line = refinementLine(contents, &className);
  String base = fileName.Left(fileName.FindLast("."));
  String text;
  if (doubleHeader) {
    text = "the file name ";
    text += fileName;
    text += " makes a module of the class '";
    text += base;
    text += "', which no class can be named; rename it ";
    text += base;
  } else {
    if (line == 0) return false;
    text = fileName;
    text += " refines class ";
    text += className;
    if (besideSource) {
      text += ", but a header beside a source file of its name is appended to the output as it stands, not "
              "composed; rename ";
      text += base;
      text += hasCompanionOnDisk(path, ".cpp") ? ".cpp" : ".c";
      text += " (or move its code into ";
      text += fileName;
      text += ")";
    } else {
      text += ", but a .";
      text += extension;
      text += extension == "hpp" ? " file is appended to the output as it stands, not composed"
                                 : " file is not read";
      text += "; rename it ";
      text += base;
      text += ".h";
    }
  }
  LogWriter::reportError(text.Text(), path.Text(), line);
  return true;
}

Feature::Feature(Project* p, const String& f, EquationEntry* e, const FeatureSet* parentSet, bool entered)
    : plainName(e->plainName),
      name(e->name),
      folder(f),
      project(p),
      composeStatic(e->composeStatic),
      entry(e) {
  // A folder that is not there, or is there but cannot be used, leaves the
  // feature empty; either is an error that says why.
  int why = entered ? 0 : folderAccessError(folder.Text());
  if (why != 0) {
    // Reported at the feature's line of the equation.
    const char* file = e->line > 0 ? e->file.Text() : nullptr;
    String text;
    if (why == ENOENT || why == ENOTDIR) {
      // The product would silently lack the feature: an error, with the
      // folder probably meant.
      text.Format("folder %s for feature %s does not exist", folder.Text(), plainName.Text());
      if (!parentSet) text += project->missingFolderHint(name, folder);
    } else if (why == ELOOP) {
      text.Format("folder %s for feature %s is a loop of symbolic links", folder.Text(), plainName.Text());
    } else {
      text.Format("folder %s for feature %s cannot be entered: %s", folder.Text(), plainName.Text(), strerror(why));
    }
    LogWriter::reportError(text.Text(), file, e->line);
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

namespace {

// Whether a subfolder of a feature's folder is the folder of a feature of
// the project (a dotted name's deeper level) or the output folder.
bool isFeatureOrOutputFolder(const Project& project, const String& path) {
  auto same = [&path](String other) {
    while (other.EndsWith("/") && other.Length() > 1) other = other.Left(other.Length() - 1);
    return other == path;
  };
  if (same(project.outputDir)) return true;
  for (const Feature* f : project)
    if (same(f->folder)) return true;
  return false;
}

}  // namespace

void Feature::scanFolder() {
  if (!folderExists(folder.Text())) return;
  Array<FolderEntry> entries;
  int error = 0;
  bool listed = false;
  if (!project->folderListings.take(folder, entries, &listed, &error))
    listed = listFolderEntries(folder.Text(), entries, &error);
  if (!listed) {
    // Part of a listing would compose part of the feature.
    String text;
    text.Format("cannot list folder %s of feature %s: %s", folder.Text(), plainName.Text(), strerror(error));
    LogWriter::reportError(text.Text(), entry->line > 0 ? entry->file.Text() : nullptr, entry->line);
    return;
  }
  // What a header's companion check asks the listing: whether "<base>.cpp"
  // or "<base>.c" is there. Only such names are kept.
  HashMap<bool> listing;
  for (const FolderEntry& entry : entries)
    if (entry.name.EndsWith(".cpp") || entry.name.EndsWith(".c")) listing.Slot(entry.name) = true;
  String companion;  // "<base>.cpp" and "<base>.c" of a header, in turn
  for (const FolderEntry& entry : entries) {
    const String& fileName = entry.name;
    // The common case first, without the texts the sorting tests make: a
    // regular header of a transformed feature that has no ".cpp" or ".c"
    // beside it is a module source.
    if (entry.kind == EntryKind::regular && !noTransform && isPlainHeaderName(fileName) &&
        !isDoubleHeaderName(fileName) && !hasCompanion(fileName, listing, companion)) {
      sourceFiles.Append(String());
      String& path = sourceFiles.Last();
      path.Reserve(folder.Length() + 1 + fileName.Length());
      path += folder;
      path += "/";
      path += fileName;
      continue;
    }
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
      if (entry.kind != EntryKind::regular) continue;  // said already
    }
    // Subfolders are not looked into; one that is no feature's own folder
    // (nor hidden, nor the output folder) is said once, so that the user
    // learns why a header there is missing.
    if (entry.kind == EntryKind::folder) {
      if (!fileName.StartsWith(".") && !isFeatureOrOutputFolder(*project, path)) {
        String text;
        text.Format("folder %s in feature %s is not read: files of a feature lie directly in its folder",
                    fileName.Text(), plainName.Text());
        LogWriter::reportWarning(text.Text(), path.Text());
      }
      continue;
    }

    Array<String>* list = nullptr;
    bool isLinkFile = fileName.EndsWith(".link");
    if (!isLinkFile) {
      String extension = lowerExtension(path);
      if (isAppendFile(*this, path, &listing))
        list = &appendFiles;
      else if (isModuleSourceExtension(extension, noTransform))
        list = &sourceFiles;
      else if (isCopyFile(path))
        list = &copyFiles;
      else if (extension == "equation")
        list = &equationFiles;
      // A file of no kind the composition uses; a refinement in a header
      // kind that is never read is reported below.
      if (!list && !isUncomposedHeaderKind(extension)) continue;
    }
    // Only regular files are read: a FIFO would block the run, a device
    // might never end.
    if (entry.kind != EntryKind::regular) {
      if (!list && !isLinkFile) continue;  // would not be used anyway
      String text;
      if (entry.kind == EntryKind::noStatus)
        text.Format("cannot read the status of the file: %s; skipped", strerror(entry.error));
      else
        text.Format("not a regular file but %s; skipped", entryKindText(entry.kind));
      LogWriter::reportWarning(text.Text(), path.Text());
      continue;
    }
    if (isLinkFile) {
      linkFiles.Append(path);
      String target = readLinkFile(path.Text());
      if (!target.IsEmpty())
        derivativeLink(fileName, target);
      else
        reportDeadLink(path);
      continue;
    }
    if ((list == &appendFiles || list == &sourceFiles || !list) &&
        reportUncomposedRefinement(fileName, path, lowerExtension(path), list == &appendFiles))
      continue;
    if (!list) continue;
    // A module source that cannot be opened is reported where it is read;
    // the other files are copied or appended without a reader of their own.
    int why = list == &sourceFiles ? 0 : readAccessError(path.Text());
    if (why != 0) {
      String text("cannot read the file: ");
      text += strerror(why);
      LogWriter::reportError(text.Text(), path.Text());
      if (list == &appendFiles) unreadableAppendFiles.Append(path);
      continue;
    }
    list->Append(path);
  }
}

// A link file whose folder is not there combines nothing; said, since
// the derivative it stands for is then missing from the product.
void Feature::reportDeadLink(const String& path) {
  String contents;
  if (!readWholeFile(path.Text(), contents)) {
    LogWriter::reportWarning(failureText("cannot read link file", errno).Text(), path.Text());
    return;
  }
  uint32_t end = 0;
  while (end < contents.Length() && contents[end] != '\n' && contents[end] != '\r') ++end;
  String text("link names the folder '");
  text += contents.Left(end);
  text += "', which does not exist (taken from ";
  text += folder;
  text += "); the link is not used";
  LogWriter::reportWarning(text.Text(), path.Text(), 1);
}

void Feature::derivativeLink(const String& fileName, const String& target) {
  String linkName = fileName;
  if (linkName.EndsWith(".link"))
    linkName = linkName.Left(linkName.Length() - 5);
  else if (linkName.EndsWith(".lnk"))
    linkName = linkName.Left(linkName.Length() - 4);
  if (!project->options.readOnly) syncLinkPair(folder.Text(), linkName.Text(), target.Text());
  project->composeDerivative(this, target, linkName);
}

void Feature::addUnit(ModuleSources* sources) {
  // The header and the source of one module come one after the other;
  // other repeats are found through the module's record of the feature
  // that took it last, and only when that is another feature through the
  // set of this feature's units, made at the first such question.
  if (!units.IsEmpty() && units.Last() == sources) return;
  Module* module = Module::obtain(sources, this);
  if (module->addedTo == this) return;
  if (module->addedTo) {
    if (unitSet_.Count() == 0)
      for (ModuleSources* unit : units) unitSet_.Slot(unit) = true;
    if (unitSet_.Contains(sources)) return;
  }
  if (unitSet_.Count() > 0) unitSet_.Slot(sources) = true;
  module->addedTo = this;
  units.Append(sources);
  modules.Append(module);
  project->registerModule(module);
}

}  // namespace vexa
