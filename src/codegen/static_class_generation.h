// StaticClassGeneration: the composition and the writer of composed
// classes as the compiler run calls them. It keeps a ClassComposition per
// class (class files, product line), parses and links a class's modules,
// prepares each class file (output names and include sets), runs one
// layer generator per module (the dynamic one for a class split over
// binding units) and prints the class files, with the delegation
// interface of a split class.
#pragma once

#include "codegen/class_composition.h"
#include "codegen/class_file_layout.h"
#include "output/class_generation.h"
#include "codegen/generated_file_output.h"
#include "codegen/product_line_code.h"
#include "codegen/writer_options.h"

namespace vexa {

class FactoryMethodSink;
class Project;
class TemplateStore;

class StaticClassGeneration : public ClassGeneration {
public:
  // templates: the code templates (the delegation interfaces of classes
  // split over binding units and the product-line code are made from
  // them); may be null.
  explicit StaticClassGeneration(const WriterOptions& options = WriterOptions(), TemplateStore* templates = nullptr)
      : options_(options), templates_(templates), productLine_(templates, options) {}
  ~StaticClassGeneration() override;

  String headerPath(ComposedClass& composedClass) override;
  int32_t classFileCount(ComposedClass& composedClass) override;
  GeneratedOutput* headerFile(ComposedClass& composedClass, int32_t i) override;
  GeneratedOutput* sourceFile(ComposedClass& composedClass, int32_t i) override;
  GeneratedOutput* interfaceFile(ComposedClass& composedClass) override;
  ApartWork apartWork() const override { return ApartWork{true, true, true}; }
  bool parseModule(Module& module) override;
  void linkFunctions(ComposedClass& composedClass) override;
  void linkOwnFunctions(ComposedClass& composedClass) override;
  void linkUses(ComposedClass& composedClass) override;
  bool firstModuleIsRefinement(ComposedClass& composedClass) override;
  void composeModules(ComposedClass& composedClass) override;
  void writeClassFiles(ComposedClass& composedClass) override;
  std::unique_ptr<ClassFilesWrite> layOutClassFiles(ComposedClass& composedClass) override;
  std::unique_ptr<ClassFilesWrite> beginClassFiles(ComposedClass& composedClass,
                                                  std::unique_ptr<ClassFilesWrite> laidOut) override;
  bool printClassFiles(ClassFilesWrite& write) override;
  void plannedFiles(const ClassFilesWrite& write, Array<String>& paths) override;
  void commitClassFiles(ClassFilesWrite& write) override;
  void endClassFiles(ComposedClass& composedClass, std::unique_ptr<ClassFilesWrite> write) override;
  bool writesAhead(Project& project) override;
  void outputPaths(ComposedClass& composedClass, Array<String>& paths) override;
  void textDependencies(ComposedClass& composedClass, Array<ComposedClass*>& included,
                        Array<ComposedClass*>& bodyUses) override;
  std::unique_ptr<ClassFilesWrite> writeAhead(ComposedClass& composedClass) override;
  void formClassFiles(ComposedClass& composedClass) override;
  void decideProductLine(ComposedClass& composedClass) override;
  void buildProductLineMembers(ComposedClass& composedClass) override;
  void printStatistics(Project& project) override;
  void closeGeneratedFiles() override;
  // The product-line interface, the layer implementations and the layer
  // creation, after every class's outputs have claimed their paths.
  void composeDynamic(Project& project) override;

  // One module through its generator; false when it was skipped.
  bool composeModule(Module& module);
  Compositions& compositions() { return compositions_; }
  // Where the layers of classes split over binding units hand their
  // factory methods and static forwarders: the product-line code unless
  // a test puts another sink there (not owned; null: nowhere).
  void setFactoryMethodSink(FactoryMethodSink* sink) { factoryMethods_ = sink; }
  ProductLineCode& productLine() { return productLine_; }

private:
  struct ClassWrite;
  void printLayouts(ClassComposition& composition, ClassWrite& write);
  // The layouts of the class files, but for their include sets, which
  // beginClassFiles completes.
  void layOut(ClassComposition& composition, ClassWrite& write);
  void prepareClassFile(ClassComposition& composition, ClassFile& file);
  // Takes the modules' include guards out and reports modules of the class
  // written in different namespaces.
  void checkFrames(ClassFile& file);
  // The headers of the classes the inline bodies use, included unless
  // that closes a cycle of headers.
  void includeBodyUses(const Project& project, ClassComposition& composition);
  // Whether from's header includes to's, directly or through others.
  bool headerReaches(const Project& project, ComposedClass& from, const ComposedClass& to, AddressMap<bool>& seen);
  ClassFileLayout layoutOf(ClassComposition& composition, ClassFile& file);
  GeneratedOutput* output(GeneratedFile* file);
  // The delegation-interface header of a class with a dynamic part.
  void writeDelegationInterface(ClassComposition& composition, const IncludeNames& names);

  // The parameters of a split class's factory method, from its layers'
  // constructors; a class whose layers' constructors differ is reported
  // and not written.
  // A class template whose modules lie in several binding units is an
  // error at its class, and nothing of it is written; true then.
  bool refuseTemplateLayers(ClassComposition& composition);
  void noteConstructors(ClassComposition& composition);
  // Enters the known names the module's tokens use into the project's
  // used names and the class's record of them.
  void noteKnownNames(const Module& module);
  // Claims the paths of every class's headers (also of classes not
  // composed in this run) for that class.
  void claimClassOutputs(Project& project, OutputClaims& claims);

  WriterOptions options_;
  TemplateStore* templates_;  // not owned; may be null
  Compositions compositions_;
  ProductLineCode productLine_;
  FactoryMethodSink* factoryMethods_ = &productLine_;
  // By class: the names the product knows (PlCreate) that its modules,
  // parsed in this run, use; its dependency record keeps them for later
  // runs, which may not parse it.
  AddressMap<HashMap<bool>> knownNameUses_;
  AddressMap<GeneratedFileOutput*> outputs_;  // by generated file
  // The files the writing of classes claimed in this run: a class whose
  // file another class writes too is printed in its turn.
  AddressMap<bool> filesClaimed_;
};

// The folder a class file is written to, with a final "/".
String classFileFolder(const ClassComposition& composition, const ClassFile& file);
// The output name of a class file: the name its preparation gave it, else
// the class name, followed for a class split over binding units by "__"
// and the unit's name made fit for C++.
String classFileBaseName(const ClassComposition& composition, const ClassFile& file);
// The extension of the header-like file of the class file's first module.
String moduleHeaderExtension(const ClassFile& file);
// The delegation-interface header of a class split over binding units:
// "<output folder><class>.h".
String interfaceHeaderPath(const ComposedClass& composedClass);

}  // namespace vexa
