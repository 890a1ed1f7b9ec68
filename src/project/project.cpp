// Project: the model of one composition: loading the equation, the
// directories, the features and the map of composed classes. The lookup of
// feature folders and the derivatives with their binding units have files
// of their own.
#include "project/project.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "diagnostics/log_writer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/path_text.h"
#include "project/appended_file.h"
#include "project/binding_unit.h"
#include "project/composed_class.h"
#include "project/module.h"

namespace vexa {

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
  if (equation.entries.IsEmpty()) {
    // Nothing to compose: the run would end with no file and no word.
    LogWriter::reportError(
        "the equation names no feature: write the features' folder names, one a line, in composition order",
        equation.path.Text());
    return false;
  }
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
  for (EquationEntry* entry : entries) {
    bool entered = false;
    String folder = findFeatureFolder(entry->name, true, &entered, entry);
    addFeature(new Feature(this, folder, entry, nullptr, entered));
  }
  // The folders are listed at once on the pool first; each scan takes
  // its folder's listing while nothing has been written since.
  {
    Array<String> folders;
    for (const Feature* feature : *this) folders.Append(feature->folder);
    folderListings.read(folders);
  }
  // Scans may add derivatives; they are placed after the feature scanned,
  // so the loop reaches them too.
  for (int32_t i = 0; i < Count(); ++i) (*this)[i]->scanFolder();
  folderListings.clear();
  checkConfigurationFeature();
  return true;
}

// A feature given a configuration name is switched through the classes
// Config and DynamicFeatureConfig, which the configuration feature brings;
// without it the generated code includes a Config.h that is nowhere.
void Project::checkConfigurationFeature() {
  if (configurationReported_) return;
  const Feature* configured = nullptr;
  for (const Feature* feature : *this) {
    if (feature->name.EndsWith("DynConditionalConfig")) return;
    if (!configured && !feature->derivative && !feature->configName.IsEmpty()) configured = feature;
  }
  if (!configured) return;
  configurationReported_ = true;
  String text("feature ");
  text += configured->name;
  text += " is given the configuration name ";
  text += configured->configName;
  text += ", but no feature of the equation ends in DynConditionalConfig to provide the switches"
          " (Config.h, DynamicFeatureConfig.h); add vexadk.DynConditionalConfig to the equation";
  const EquationEntry* entry = configured->entry;
  LogWriter::reportError(text.Text(), entry->line > 0 ? entry->file.Text() : nullptr, entry->line);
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
  Array<String> physicalFolders;
  String conflict = outputDirectoryConflict(output, sourceDir, equationFiles(), folders, &physicalFolders);
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    outputDir.Clear();
    return false;
  }
  if (options.readOnly) {
    // Named as a run would choose it; neither made nor logged into.
    outputDir = folderExists(output.Text()) ? absoluteFolder(output.Text()) : output;
    return true;
  }
  int made = makeFolders(output.Text()) ? 0 : errno;
  if (given)
    outputDir = absoluteFolder(output.Text());
  else
    outputDir = folderExists(output.Text()) ? output : String();
  if (outputDir.IsEmpty()) {
    String text = joined(String("cannot create output directory"), " ", output);
    if (made != 0) text = joined(text, ": ", String(strerror(made)));
    LogWriter::reportError(text.Text());
    return false;
  }
  // The folder as made may lie elsewhere than its text said (links).
  conflict = outputDirectoryConflict(outputDir, sourceDir, equationFiles(), folders, &physicalFolders);
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    outputDir.Clear();
    return false;
  }

  // Before anything in the folder is read or written: another run there
  // may be halfway, and its journal is no dead run's.
  if (!lockOutputDirectory()) return false;

  String log = outputDir;
  log += "/vexa.log.xml";
  // A link in the log's place is removed, so that the log is never
  // written through it to a file elsewhere.
  struct stat status;
  if (lstat(log.Text(), &status) == 0 && S_ISLNK(status.st_mode)) removeFile(log.Text());
  LogWriter::openLog(log.Text());
  return true;
}

namespace {

void sayWaiting(void* context) {
  const String& folder = *static_cast<const String*>(context);
  fprintf(Console::out(), "waiting for another vexa run on %s\n", folder.Text());
  Console::flushOut();
}

}  // namespace

bool Project::lockOutputDirectory() {
  String path = joined(outputDir, "/", String(kOutputLockName));
  errno = 0;
  if (outputLock.take(path.Text(), &sayWaiting, &outputDir)) return true;
  LogWriter::reportError(failureText("could not lock file", errno ? errno : EIO).Text(), path.Text());
  return false;
}

AppendedFile* Project::openOutputFile(const String& name) {
  if (AppendedFile** known = outputFiles.Find(name)) return *known;
  AppendedFile* file = new AppendedFile(joined(outputDir, "/", name));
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
    bool entered = false;
    String folder = findFeatureFolder(name, false, &entered);
    String text = joined(fileName, " as ", entered || folderExists(folder.Text()) ? name : String("."));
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
  // The folders are checked right after, with nothing done between.
  for (const EquationEntry* entry : equation.entries) {
    bool entered = false;
    String folder = findFeatureFolder(entry->name, false, &entered);
    folders.Append(NamedFolder{entry->name, folder, entered});
  }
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

Feature* Project::findFeature(const char* name) const {
  for (Feature* feature : *this)
    if (feature->name.Equals(name)) return feature;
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
        if (!options.readOnly && !makeFolder(folder.Text()) && errno != EEXIST)
          LogWriter::reportError(failureText("could not create folder", errno).Text(), folder.Text());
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
