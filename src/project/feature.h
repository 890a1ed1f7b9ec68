// Feature: one equation entry made into a folder of files. Its folder scan
// sorts the files into module sources, files to append, files to copy and
// equation files, and follows derivative links; the driver then hands it
// the module sources that became Modules.
#pragma once

#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class Feature;
class ModuleSources;
class Project;
struct EquationEntry;
struct Module;

// The features a derivative combines, keyed by feature name; an ordinary
// feature holds itself.
using FeatureSet = HashMap<Feature*>;

class Feature {
public:
  // parents is given only for derivatives. entered: the caller has just
  // found the folder enterable, so it is not looked at again.
  Feature(Project* project, const String& folder, EquationEntry* entry,
          const FeatureSet* parents = nullptr, bool entered = false);
  Feature(const Feature&) = delete;
  Feature& operator=(const Feature&) = delete;

  String plainName;  // the entry's plainName
  String name;       // the entry's name
  String prefix;     // import prefix without its final dot; a derivative's from its parents
  String folder;     // where the files are (may not exist)
  Array<ModuleSources*> units;  // given to addUnit, without repetition
  Array<Module*> modules;
  Project* project;
  FeatureSet parents;
  Array<String> sourceFiles;    // module sources, in listing order
  Array<String> appendFiles;    // non-source files concatenated into the output
  Array<String> copyFiles;      // icons, libraries, bitmaps
  Array<String> linkFiles;      // ".link" files read, live or naming no folder
  // Files to append that could not be read when the folder was scanned
  // (reported then): their output files stay as they were.
  Array<String> unreadableAppendFiles;
  Array<String> equationFiles;  // "*.equation"
  bool meta = false;        // name begins with "Meta"
  bool derivative = false;  // made from a derivative link
  String foundIn;           // a derivative's: the feature whose folder holds the link
  bool composeStatic = false;
  EquationEntry* entry;
  String outputFolder;      // output directory, or its binding-unit folder with linkdir
  bool noTransform = false;  // the folder holds ".notransform"
  String configName;
  Feature* previous = nullptr;  // neighbours in the project list
  Feature* next = nullptr;

  String bindingUnitName() const;

  // Lists the folder and sorts its files (see the file comment).
  void scanFolder();

  // Records sources as a Module of this feature (once) and registers it
  // with the project's composed class of its name.
  void addUnit(ModuleSources* sources);

private:
  // The members of units, for the repeat check; made only when a module
  // another feature took is offered (empty until then).
  AddressMap<bool> unitSet_;
  void derivativeLink(const String& fileName, const String& target);
  void reportDeadLink(const String& path);
  bool reportUncomposedRefinement(const String& fileName, const String& path, const String& extension,
                                  bool appended);
};

}  // namespace vexa
