// Project: the model of one composition. Owns the equation, the features
// made from its entries (in composition order, the array itself), the map
// of composed classes, the output files being appended to and the
// binding-unit records; knows the source and output directories.
#pragma once

#include <cstdint>

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"
#include "platform/file_time.h"
#include "platform/folder_lock.h"
#include "platform/folder_listings.h"
#include "project/equation.h"
#include "project/feature.h"
#include "project/output_directory_check.h"
#include "project/run_options.h"

namespace vexa {

class AppendedFile;
struct BindingUnit;
struct ComposedClass;
struct Module;

class Project : public Array<Feature*> {
public:
  Project();
  ~Project() override;
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  RunOptions options;  // filled by the option parser; the run's one record
  HashMap<ComposedClass*> classes;      // class name -> its composed class
  HashMap<AppendedFile*> outputFiles;   // output file name -> the open file
  String sourceDir;
  String equationName;
  String outputDir;
  // Held from the moment the output directory is made until the project
  // goes: one run writes an output directory at a time.
  FolderLock outputLock;
  static constexpr const char* kOutputLockName = ".vexa.lock";
  Equation equation;
  bool dynamic = false;
  int32_t generatedCount = 0;
  int32_t dependentCount = 0;
  Array<BindingUnit*> bindingUnits;  // in order of creation
  // The front end's name checks: names known to the product, and those of
  // them that its sources used.
  HashMap<bool> knownNames;
  HashMap<bool> usedNames;
  // This run rebuilds everything (set by the driver before it parses).
  bool rebuildAll = false;
  // The last run in the output directory did not finish (it died or
  // reported errors): this one rebuilds everything.
  bool recoveryRun = false;
  // When that run began to change the folder (its journal says); zero when
  // not known.
  FileTime unfinishedRunStart;
  // The newest modification time of the feature folders, read when the
  // run starts parsing: a module file added, deleted or renamed since a
  // class was written makes its folder newer than the class's output.
  FileTime featureFoldersTime;
  // This run's module file times are read (the parse decision reads them
  // all at once, on first need).
  bool moduleTimesRead = false;
  // When this run began to read module files: a file time not older than
  // this by a margin may still change unseen within the same clock tick.
  FileTime moduleTimesReadAt;
  // A hash of what shapes every output besides the sources (the options
  // that change generated text, the templates, the version of vexa); a
  // class recorded with another one is made again. Set by the driver.
  uint64_t outputShape = 0;
  // What every output is made from besides the module files: the texts of
  // the equation files, the program (its version and time) and the code
  // templates, each as a hash. The driver sets runInputs; the output
  // directory's records give those of the last run that finished
  // (inputsRecorded clear: none). A difference makes everything again.
  struct RunInputs {
    uint64_t equation = 0;
    uint64_t program = 0;
    uint64_t templates = 0;
    // Of a product with dynamic features: its classes with the paths of
    // their module files in composition order (else 0). Its product-line
    // code is made from all of its classes, so a class, a module or a
    // layer added, removed or moved makes all of it again.
    uint64_t layout = 0;
  };
  RunInputs runInputs;
  RunInputs recordedInputs;
  bool inputsRecorded = false;
  // The text of the output directory's module file records as read (or
  // last written) in this run (output/source_records).
  String sourceRecordsRead;
  // A class's record changed in this run (it was made again or its files
  // got new times): the records are written at the end.
  bool sourceRecordsChanged = false;
  // The class names that the last run's records had and this run has not,
  // or the other way round: a class whose sources name one of them is made
  // again, as its includes and declarations depend on which names are
  // classes.
  HashMap<bool> classNamesChanged;
  // The feature folders' listings while resolveFeatures scans them.
  FolderListings folderListings;

  // Reads the equation with its imports and resolves the features. False
  // when the equation cannot be read or no usable directories exist.
  bool loadEquation(const String& path);
  // Directories, log, features and their folder scans.
  bool resolveFeatures();
  // Source and output directory (created) and the log; false when the
  // source directory given cannot be entered or the output directory can
  // be neither created nor entered. Loading only to read
  // (options.readOnly), the output directory is named, not made, and no
  // log is opened.
  bool setUpDirectories();
  // Takes outputLock, waiting (and saying so once) while another run holds
  // it; false, reported with the system's reason, when it cannot be taken.
  bool lockOutputDirectory();
  // The output file of name in the output directory, opened once per run.
  AppendedFile* openOutputFile(const String& name);
  // Closes and forgets the output files.
  void closeOutputFiles();

  // After the driver has appended the features' equation files into the
  // output directory (one output file per name): unless eqonly is set or
  // there were none, imports the composed files ahead of the equation's
  // own entries and resolves the features again. False when a composed
  // equation cannot be imported or the features cannot be resolved.
  bool importComposedEquations();
  // The output files of the composed equations.
  Array<String> composedEquationFiles;

  // Why the output directory would endanger the source directory, a
  // feature folder (of every feature, derivatives too) or the equation
  // file; empty when it is safe.
  String outputConflict() const;

  // The folder of a dotted feature name: in the source directory, through a
  // shortcut "<first component>.lnk" there, or in the VEXA_HOME library.
  // report false keeps the library's error and info messages back.
  // entered, when given, tells whether the folder returned was just found
  // enterable by the lookup itself (no caller need look again).
  // at, when given, is the entry whose line the messages name.
  String findFeatureFolder(const String& name, bool report = true, bool* entered = nullptr,
                           const EquationEntry* at = nullptr);
  // Where the VEXA_HOME library keeps the feature of that name; empty when
  // VEXA_HOME is not set or the name is not one of the library's (or has
  // "env" or "MetaLevelProgram" as its second component).
  static String libraryFolder(const String& name);
  // What a report of the feature's missing folder adds: the VEXA_HOME
  // folder also looked in (or that VEXA_HOME is not set, for a library
  // name), else the existing folder beside it whose name is close
  // ("; did you mean Color?"); empty when there is nothing to add.
  String missingFolderHint(const String& name, const String& folder) const;

  // Derivatives: a link named linkName in feature's folder pointing at
  // targetFolder combines feature (and its parents) with the named feature.
  void composeDerivative(Feature* feature, const String& targetFolder, const String& linkName);
  // The new equation entry for the combination of the named features, or
  // null when that combination exists already.
  EquationEntry* derivedEntry(const FeatureSet& parents);
  // Places a feature: ordinary ones at the end, derivatives after their
  // last parent; sets the neighbour links.
  void addFeature(Feature* feature);

  Feature* findFeature(const char* name) const;
  BindingUnit* bindingUnitOf(const Feature* feature);
  Feature* firstFeatureOf(const BindingUnit* unit) const;

  // Enters module into the composed class of its class name.
  ComposedClass* registerModule(Module* module);
  // The equation file and the files its imports read.
  Array<String> equationFiles() const;

private:
  // A feature's output folder as given -> its absolute form, made once.
  StringHashMap outputFolders_;

  void deleteFeatures();
  // A configured feature without the configuration feature is an error,
  // reported once.
  void checkConfigurationFeature();
  bool configurationReported_ = false;
  // The folders the entries of the equation resolve to, found quietly.
  Array<NamedFolder> entryFolders();
};

}  // namespace vexa
