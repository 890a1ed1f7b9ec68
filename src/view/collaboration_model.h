// CollaborationModel: what the collaboration page of a product shows, taken
// from the loaded project: the features in composition order, and for
// every class the modules that make it, each with the feature it belongs
// to, whether it introduces or refines the class, its files, and the
// members it adds and the methods it refines.
#pragma once

#include <cstdint>
#include <vector>

#include "core/array.h"
#include "core/string.h"

namespace vexa {

class Project;

struct CollaborationFeature {
  String name;          // dotted, as in the equation
  String folder;        // absolute, slashes; empty when the folder is not there
  String unit;          // the binding unit of a dynamic feature; empty for the static ones
  String binding;       // "static", "dynamicload" or "dynamiclink"
  String config;        // the run-time switch of the feature; empty when none
  bool derivative = false;
  String derivativeOf;  // a derivative's: the feature whose folder holds its link
};

struct CollaborationModule {
  int32_t feature = -1;  // index into CollaborationModel::features
  bool refines = false;  // the module refines the class (else it introduces it)
  String file;           // the header-like file, else the source-like one
  String source;         // the other file; empty when none
  int32_t line = 0;      // of the class declaration in `file`; 0 when unknown
  Array<String> adds;     // members this module adds, as declarations
  Array<String> refined;  // methods of earlier modules it refines
};

struct CollaborationClass {
  String name;
  std::vector<CollaborationModule> modules;  // in composition order
};

struct CollaborationModel {
  String product;   // the equation's name
  String equation;  // its absolute path
  std::vector<CollaborationFeature> features;  // in composition order
  std::vector<CollaborationClass> classes;     // by name, in byte order
};

// The model of the project as loaded, with its modules parsed and linked
// (parseProductModules): a module not parsed has no members and line 0.
// Reads the project and asks the file system only for absolute folders.
CollaborationModel collaborationModel(const Project& project);

}  // namespace vexa
