// ProductLineCode: the code of a product with dynamic features that does
// not come from its classes. While the dynamic layer generator composes
// the layers of split classes it hands each layer's factory method and the
// forwarders of static methods to the binding unit of the layer's feature;
// after the static transform the dynamic composition writes, from the code
// templates, the product-line interface (one header named after the
// product-line type, delegating every factory method), one layer
// implementation per binding unit (its factory methods and the dispatch by
// role name) and, when the sources use PlCreate, the creation code of
// every unit's layer. The records are kept per BindingUnit here, so that
// the project's units need not know the generator's types.
#pragma once

#include <cstdint>

#include "codegen/factory_method_sink.h"
#include "codegen/generated_pair.h"
#include "codegen/output_claims.h"
#include "codegen/writer_options.h"
#include "core/array.h"
#include "core/hash_map.h"
#include "core/string.h"

namespace vexa {

class Project;
class TemplateStore;
struct BindingUnit;

// What one binding unit collected in this run.
struct UnitProductLine {
  UnitProductLine(BindingUnit* unit, const String& productLineType);

  BindingUnit* unit;
  HashMap<bool> factoryMethodNames;  // "New_" + class name, added once each
  Array<String> factoryMethodDecls;  // filled "layer_factorymethod_decl", in order
  Array<String> factoryMethodList;   // the method names, same order
  Array<String> roleNames;           // the class names, same order; empty for
                                     // a class's further factory methods
  Array<String> factoryMethodArgs;   // the arguments each passes on, same order
  Array<String> factoryMethodKeys;   // the name with its parameters, same order
  String factoryMethodsText;         // the filled "layer_factorymethod" texts
  HashMap<bool> superDecoratorMethods;  // forwarders through GetSuperDecorator()
  String staticForwarders;              // forwarders to the class, one line each
  String unitDefinitions;               // definitions for the unit's source
  bool implWritten = false;
  GeneratedPair layerPair;  // named after the unit's identifier
};

class ProductLineCode : public FactoryMethodSink {
public:
  // templates may be null (no templates: every text is empty, unreported).
  ProductLineCode(TemplateStore* templates, const WriterOptions& options) : templates_(templates), options_(options) {}
  ~ProductLineCode() override;
  ProductLineCode(const ProductLineCode&) = delete;
  ProductLineCode& operator=(const ProductLineCode&) = delete;

  // The factory method New_<className> of the layer layerName in unit;
  // baseInterface is the first composed base the layer's head named (or
  // empty); ctorArgDecl and ctorArgs fill the factory's parameter
  // declaration and the arguments it passes on. A name added before in
  // the unit is passed over.
  // declaredWithDefaults, when given, stands for ctorArgDecl in the
  // method's declaration (its default arguments kept there; the
  // definition cannot repeat them).
  // A class with several constructors' parameter lists has one factory
  // method for each; the first carries the role function and the
  // adapter (the lines of the mark <IF_FIRST /> in the templates).
  void addFactoryMethod(BindingUnit& unit, const String& className, const String& layerName,
                        const String& baseInterface, const String& ctorArgDecl, const String& ctorArgs,
                        const String* declaredWithDefaults = nullptr, bool first = true);
  // The forwarders of a static method of a layer in unit: the one through
  // the layer below (superDecorator, for the product-line interface) and
  // the one to the class (classForwarder, for the unit's layer
  // implementation); once per superDecorator text.
  void addStaticForwarders(BindingUnit& unit, const String& superDecorator, const String& classForwarder);

  // The dynamic generator's calls, on the binding unit of the feature.
  // A factory method handed on without constructor texts takes those
  // noted for its class (setConstructor).
  void addFactoryMethod(Feature& feature, const String& className, const String& layerName,
                        const String& baseInterface, const String& constructorDeclaration,
                        const String& constructorArguments) override;
  void addStaticForwarders(Feature& feature, const String& superDecoratorText,
                           const String& classForwarderText) override;
  void addUnitDefinition(Feature& feature, const String& text) override;
  // The parameters the factory method of the class declares and the
  // arguments it hands on, noted before its layers are composed; a class
  // whose layers' constructors do not match gets no factory method.
  void setConstructor(const String& className, const String& declaration, const String& arguments,
                      const String& declarationWithDefaults);
  // Every parameter list of the class's constructors, each with its
  // arguments and its declaration with defaults: one factory method each.
  void setConstructors(const String& className, const Array<String>& declarations, const Array<String>& arguments,
                       const Array<String>& declarationsWithDefaults);
  void refuseClass(const String& className);
  // The #include lines of the class's modules; the product-line
  // interface writes those of every class with a factory method.
  void setClassIncludes(const String& className, const Array<String>& lines);

  // The unit's record; made on first use.
  UnitProductLine& unitRecord(BindingUnit& unit);
  const UnitProductLine* findUnit(const BindingUnit& unit) const;

  // The product-line interface <P>.h in the output directory.
  void writeProductLineInterface(Project& project);
  // The unit's layer implementation, once per run.
  void writeLayerImplementation(Project& project, BindingUnit& unit);
  // PlCreate.h and PlCreate.cpp, when the sources use PlCreate.
  void writeLayerCreation(Project& project);
  // Whether some source of the product uses PlCreate: a module parsed in
  // this run (the project's used names), or a class not parsed in this
  // run whose dependency record says so.
  bool usesLayerCreation(const Project& project) const;

  // The dynamic composition after the static transform: the product-line
  // interface, the layer creation, then each feature's unit's layer
  // implementation. classCodeComplete false leaves the interface and the
  // layer implementations as they are (no class with a dynamic part was
  // composed in this run, so nothing they hold changed); anyParsed false
  // leaves the layer creation as it is too (no source was read again, so
  // none began or stopped using PlCreate). The paths of the classes'
  // outputs are claimed before (claims()).
  void runDynamicComposition(Project& project, bool classCodeComplete = true, bool anyParsed = true);

  // The paths written in this run and what they are written for.
  OutputClaims& claims() { return claims_; }
  // Forgets every record and claim (a new run).
  void clear();

private:
  String templateText(const char* name);
  // The absolute form of a folder, without a final "/".
  static String outputFolder(const String& folder);
  // Claims the pair's header in folder for producer.
  bool claimPair(const GeneratedPair& pair, const String& folder, const String& producer);

  TemplateStore* templates_;
  WriterOptions options_;
  AddressMap<UnitProductLine*> units_;  // by BindingUnit
  struct Constructor {
    String declaration;
    String arguments;
    String declarationWithDefaults;
    // Further parameter lists after the first.
    Array<String> moreDeclarations;
    Array<String> moreArguments;
    Array<String> moreWithDefaults;
    bool refused = false;
  };
  HashMap<Constructor> constructors_;  // by class name
  HashMap<Array<String>> classIncludes_;  // by class name
  OutputClaims claims_;
};

// The part of a unit name after its last "." (the whole name without one).
String unitShortName(const String& unitName);

}  // namespace vexa
