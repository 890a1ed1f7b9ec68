// Project: loading the equation, directories, feature folders, the module
// map, binding units and derivatives.
#include "project/project.h"

#include <cstdio>
#include <cstdlib>

#include "diagnostics/log_writer.h"
#include "platform/console.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "platform/shortcuts.h"
#include "project/appended_file.h"
#include "project/binding_unit.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

namespace {

String joined(const String& a, const char* separator, const String& b) {
  String s(a);
  s += separator;
  s += b;
  return s;
}

bool isLibraryRoot(const String& component) {
  return component == "env" || component == "vexadk" || component == "MetaLevelProgram" ||
         component == "org";
}

}  // namespace

Project::Project() : equation(true) {}

Project::~Project() {
  deleteFeatures();
  closeOutputFiles();
}

void Project::deleteFeatures() {
  // Modules belong to the features' run; they go with them, together with
  // the composed classes and binding units that point at them.
  AddressMap<bool> released;
  for (Feature* feature : *this)
    for (Module* module : feature->modules) {
      bool& done = released.Slot(module);
      if (!done) Module::release(module);
      done = true;
    }
  for (auto& entry : classes) delete entry.value;
  classes.Clear();
  outputFolders_.Clear();
  for (BindingUnit* unit : bindingUnits) delete unit;
  bindingUnits.Clear();
  for (Feature* feature : *this) delete feature;
  Clear();
}

void Project::closeOutputFiles() {
  for (auto& entry : outputFiles) delete entry.value;
  outputFiles.Clear();
}

bool Project::loadEquation(const String& given) {
  String path(given);
  toSlashes(path);
  if (!equation.load(path)) return false;
  return resolveFeatures();
}

bool Project::resolveFeatures() {
  if (!options.gpp && equation.contains("env.compiler.gcc")) {
    fprintf(Console::out(), "found layer env.compiler.gcc. enabling gpp output\n");
    fflush(Console::out());
    options.gpp = true;
  }
  equationName = equation.name;
  if (!setUpDirectories()) return false;
  if (equation.dynamic) dynamic = true;

  Array<EquationEntry*> entries = equation.entries;
  deleteFeatures();
  for (EquationEntry* entry : entries) addFeature(new Feature(this, findFeatureFolder(entry->name), entry));
  // Scans may add derivatives; they are placed after the feature scanned,
  // so the loop reaches them too.
  for (int32_t i = 0; i < Count(); ++i) (*this)[i]->scanFolder();
  return true;
}

bool Project::setUpDirectories() {
  String source = options.sourceDirectory;
  if (!source.IsEmpty()) {
    toSlashes(source);
    sourceDir = absoluteFolder(source.Text());
    if (sourceDir.IsEmpty()) {
      // Without it every feature folder and the default output would be
      // looked for at the root of the file system.
      LogWriter::reportError(joined(String("cannot enter source directory"), " ", source).Text());
      return false;
    }
  } else {
    sourceDir = equation.folder;
  }

  String output = options.outputDirectory;
  bool given = !output.IsEmpty();
  if (given) {
    toSlashes(output);
    if (output.StartsWith("./") || output.StartsWith("../")) output = joined(currentDirectory(), "/", output);
  } else {
    output = sourceDir;
    output += "/.output.";
    output += equationName;
  }
  // A full rebuild empties the output directory, so it must hold none of
  // the inputs; checked before the folder is made or the log written.
  Array<NamedFolder> folders = entryFolders();
  String conflict = outputDirectoryConflict(output, sourceDir, equationFiles(), folders);
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    outputDir.Clear();
    return false;
  }
  makeFolders(output.Text());
  if (given)
    outputDir = absoluteFolder(output.Text());
  else
    outputDir = folderExists(output.Text()) ? output : String();
  if (outputDir.IsEmpty()) {
    LogWriter::reportError(joined(String("cannot create output directory"), " ", output).Text());
    return false;
  }
  // The folder as made may lie elsewhere than its text said (links).
  conflict = outputDirectoryConflict(outputDir, sourceDir, equationFiles(), folders);
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    outputDir.Clear();
    return false;
  }

  String log = outputDir;
  log += "/vexa.log.xml";
  LogWriter::openLog(log.Text());
  return true;
}

AppendedFile* Project::openOutputFile(const String& name) {
  if (AppendedFile** known = outputFiles.Find(name)) return *known;
  AppendedFile* file = new AppendedFile(joined(outputDir, "/", name));
  if (!file->isOpen()) LogWriter::reportWarning("could not open file", file->path().Text());
  outputFiles.Slot(name) = file;
  return file;
}

bool Project::importComposedEquations() {
  composedEquationFiles.Clear();
  for (auto& entry : outputFiles) composedEquationFiles.Append(entry.value->path());
  if (options.eqonly || outputFiles.Count() == 0) {
    closeOutputFiles();
    return true;
  }

  equation.removeDerived();
  bool imported = true;
  for (auto& entry : outputFiles) {
    AppendedFile* file = entry.value;
    file->close();
    // The composed file's features carry its name as their prefix, unless
    // no feature folder of that name exists. The file is named in full so
    // that a name which itself holds "equation" is found as well.
    const String& fileName = entry.key;
    int32_t dot = fileName.FindLast(".");
    String name = dot > 0 ? fileName.Left(static_cast<uint32_t>(dot)) : fileName;
    String text = joined(fileName, " as ", folderExists(findFeatureFolder(name, false).Text()) ? name : String("."));
    if (!equation.import(file->path(), text, true)) {
      LogWriter::reportError("cannot import composed equation", file->path().Text());
      imported = false;
    }
  }
  closeOutputFiles();
  if (!imported) return false;
  return resolveFeatures();
}

Array<NamedFolder> Project::entryFolders() {
  Array<NamedFolder> folders;
  for (const EquationEntry* entry : equation.entries)
    folders.Append(NamedFolder{entry->name, findFeatureFolder(entry->name, false)});
  return folders;
}

String Project::outputConflict() const {
  Array<NamedFolder> folders;
  for (const Feature* feature : *this) folders.Append(NamedFolder{feature->name, feature->folder});
  return outputDirectoryConflict(outputDir, sourceDir, equationFiles(), folders);
}

Array<String> Project::equationFiles() const {
  Array<String> files;
  files.Append(equation.path);
  for (const String& file : equation.importedFiles) files.Append(file);
  return files;
}

String Project::findFeatureFolder(const String& featureName, bool report) {
  String name(featureName);
  name.ReplaceChar('.', '/');
  String candidate = joined(sourceDir, "/", name);
  if (folderExists(candidate.Text())) return candidate;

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
        break;
      }
    String library(home);
    toSlashes(library);
    trimTrailing(library, "/");
    library += "/";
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
      return library;
    }
  }
  return candidate;
}

Feature* Project::findFeature(const char* name) const {
  for (Feature* feature : *this)
    if (feature->name.Equals(name)) return feature;
  return nullptr;
}

void Project::composeDerivative(Feature* feature, const String& targetFolder, const String& linkName) {
  Feature* other = findFeature(linkName.Text());
  if (!other) other = findFeature(joined(feature->entry->importPrefix, "", linkName).Text());
  if (!other) return;

  FeatureSet parents;
  for (const auto& parent : feature->parents) parents.Slot(parent.key) = parent.value;
  parents.Slot(other->name) = other;
  EquationEntry* entry = derivedEntry(parents);
  if (!entry) return;
  addFeature(new Feature(this, targetFolder, entry, &parents));
}

EquationEntry* Project::derivedEntry(const FeatureSet& parents) {
  bool isStatic = false;
  bool dynamicLink = false;
  bool dynamicLoad = false;
  String unitPath;
  String plainNames;
  String names;
  EquationEntry* last = nullptr;

  for (EquationEntry* e : equation.entries) {
    if (!parents.Contains(e->name)) continue;
    if (isStatic && !e->composeStatic && !e->name.StartsWith("Meta")) {
      String text;
      text.Format("cannot compose derivatives of static and non-static modules: %s", e->name.Text());
      LogWriter::reportError(text.Text());
    }
    if (e->composeStatic || e->isMeta())
      isStatic = true;
    else if (e->dynamicLink)
      dynamicLink = true;
    else if (e->dynamic)
      dynamicLoad = true;

    if (dynamicLink || dynamicLoad) {
      String unit = e->bindingUnitName();
      if (unit != unitPath) {
        if (unitPath.IsEmpty()) {
          unitPath = unit;
        } else {
          unitPath += ".";
          String text;
          text.Format("creating new binding unit: %s%s", unitPath.Text(), unit.Text());
          LogWriter::reportWarning(text.Text());
          unitPath += unit;
        }
      }
    }
    if (last) {
      plainNames += "/";
      names += "/";
    }
    plainNames += e->plainName;
    names += e->name;
    last = e;
  }
  if (!last || findFeature(names.Text())) return nullptr;

  EquationEntry* entry = new EquationEntry();
  entry->name = names;
  entry->plainName = plainNames;
  entry->derived = true;
  entry->composeStatic = isStatic;
  if (dynamicLink) {
    entry->dynamic = entry->dynamicLink = true;
    entry->composeStatic = false;
  } else if (dynamicLoad) {
    entry->dynamic = true;
    entry->composeStatic = false;
  }
  if (!unitPath.IsEmpty()) entry->bindingUnit = unitPath;
  equation.insertAfter(entry, last);
  return entry;
}

void Project::addFeature(Feature* feature) {
  int32_t at = Count();
  if (feature->parents.Count() >= 2 && Count() > 0) {
    int32_t last = -1;
    for (int32_t i = 0; i < Count(); ++i) {
      Feature* f = (*this)[i];
      Feature** asParent = feature->parents.Find(f->name);
      bool isParent = asParent && *asParent == f;
      bool isPartial = f->derivative;
      if (isPartial)
        for (const auto& p : f->parents)
          if (!feature->parents.Contains(p.key)) {
            isPartial = false;
            break;
          }
      if (isParent || isPartial) last = i;
    }
    if (last >= 0) at = last + 1;
  }
  Insert(at, feature);
  feature->previous = at > 0 ? (*this)[at - 1] : nullptr;
  if (feature->previous) feature->previous->next = feature;
  feature->next = at + 1 < Count() ? (*this)[at + 1] : nullptr;
  if (feature->next) feature->next->previous = feature;
}

BindingUnit* Project::bindingUnitOf(const Feature* feature) {
  String name = feature->bindingUnitName();
  for (BindingUnit* unit : bindingUnits)
    if (unit->name == name) return unit;
  BindingUnit* unit = new BindingUnit(this, name);
  unit->dynamicLink = feature->entry->dynamicLink;
  unit->firstFeature = firstFeatureOf(unit);
  bindingUnits.Append(unit);
  return unit;
}

Feature* Project::firstFeatureOf(const BindingUnit* unit) const {
  for (Feature* feature : *this)
    if (feature->bindingUnitName() == unit->name) return feature;
  return nullptr;
}

ComposedClass* Project::registerModule(Module* module) {
  ComposedClass*& composed = classes.Slot(module->className);
  if (!composed) {
    composed = new ComposedClass(module->className);
    // The class's outputs and its dependency record go to the output
    // folder of its first module's feature. Without an output directory
    // there is nowhere to write, and the paths stay empty.
    String folder = module->feature ? module->feature->outputFolder : outputDir;
    if (!folder.IsEmpty()) {
      bool created = false;
      String& absolute = outputFolders_.SlotEntry({folder.Text(), folder.Length()}, &created)->value;
      if (created) {
        makeFolder(folder.Text());
        absolute = absoluteFolder(folder.Text());
      }
      composed->record.outputFolder = absolute.IsEmpty() ? folder : absolute;
      composed->record.outputFolder += "/";
      composed->record.basePath = joined(composed->record.outputFolder, "", composed->name);
    }
  }
  addModule(composed, module);
  return composed;
}

}  // namespace vexa
