// LayerGenerator: composes one module into the layer class of its class
// file, in two steps, prepare and generate. It edits the module's tokens
// and source model in place: refinement chains become prefixed helpers,
// super calls call them, constructors and destructors are chained and
// base specifiers move to the class head that is printed. It is also the
// receiver of the body pass over each method.
//
// The virtual operations stand in the order the dynamic generator (which
// derives from the static one) overrides them.
#pragma once

#include <cstdint>

#include "core/hash_map.h"
#include "core/string.h"
#include "frontend/class_node.h"
#include "frontend/func_body_parser.h"

namespace vexa {

class Feature;
class FileModel;
class Project;
struct ClassComposition;
struct ClassFile;
struct ComposedClass;
struct Module;
class Compositions;

// The kinds of declaration adjustSignature is given.
enum SignatureKind : int32_t {
  kSignatureOfDefinition = 0,
  kSignatureOfDeclaration = 1,  // the separate declaration in the class
};

class LayerGenerator : public FuncBodyCallbacks {
public:
  LayerGenerator(Module& module, Compositions& compositions);
  ~LayerGenerator() override = default;

  // Body-pass callbacks (onSuperCall, onStaticCall are the generators').
  void onThis(Token*) override {}
  void onMemberCall(Token*, Token*) override {}
  void onStaticCall(Token* classToken, Token* nameToken, Token* followingToken) override;
  void onNew(Token* newToken, Token* classToken) override;
  void onProductLineType(Token* nameToken) override;
  bool hasStaticMethod(const char* className, const char* methodName) const override;

  virtual String layerName() = 0;
  virtual bool processFunctions();
  virtual bool processDefinitions();
  virtual bool processFunction(FunctionDefinition* definition) = 0;
  virtual bool chainConstructor(FunctionDefinition* definition) = 0;
  virtual bool chainDestructor(FunctionDefinition* definition) = 0;
  virtual String definitionName(FunctionRecord* function) = 0;
  virtual bool parsesBody(FunctionDefinition*) { return true; }
  virtual bool moveBaseSpecifier(BaseNode*) { return false; }
  virtual void reportMissingSuper(Token* superToken) = 0;
  virtual void rewriteNew(ClassComposition& target, Token* newToken, Token* classToken);
  virtual void adjustSignature(int32_t kind, FunctionDeclaration* declaration) = 0;
  virtual void adjustInitializers(FunctionDefinition* definition) = 0;
  virtual bool generate() = 0;
  virtual void prepare() = 0;
  virtual bool processDefinition(FunctionDefinition* definition) = 0;
  virtual bool isRefinedInClassFile(FunctionRecord* function) = 0;
  virtual String superCallName() = 0;

  // Makes f the function being handled.
  void beginFunction(FunctionRecord* f);

  // After a function's own processing: a function of a feature with a
  // configuration name gets its feature-activity guard, and the class file
  // includes Config. False when the definition has no body to guard.
  bool checkFeatureActivity(FunctionDefinition* definition);
  // What a switched-off function does instead (kind as GuardedKind of
  // feature_activity_check.h): by default it calls its earlier definition,
  // superName, with the arguments.
  virtual String featureFallbackText(int32_t kind, const String& arguments, const String& functionName);

  // The module's models: its header's, then its source's (either may be
  // missing).
  FileModel* headerModel() const;
  FileModel* sourceModel() const;

  Module& module;
  Feature* feature;
  ComposedClass* composedClass;
  Module* previousModule;
  Compositions& compositions;
  ClassComposition* composition;  // of composedClass; null without one
  ClassFile* classFile;            // the module's; null without one
  Project* project;
  String layerName_ = "invalid";

  // The function being handled.
  FunctionRecord* function = nullptr;
  bool isConstructor = false;
  bool isDestructor = false;
  FunctionRecord* previousDefinition = nullptr;
  FunctionRecord* nextDefinition = nullptr;
  String superName;

  AddressMap<bool> processed;  // records whose definition was handled
  bool inlineRefined = true;
  Module* firstModuleOfClassFile = nullptr;

protected:
  // "spl" in a constructor, "GetSPL()" elsewhere.
  const char* productLineArgument() const;
  // The product-line type: the equation's name.
  String productLineType() const;
  // new X(args) of a class X with layers: the product-line object makes
  // it, "spl.New_X(args)" in a constructor (whose object is not linked to
  // the product line yet) and "GetSPL().New_X(args)" elsewhere; new X
  // becomes a call with "()". An array new is left alone.
  void rewriteNewAsFactoryCall(Token* newToken, Token* classToken, const String& className);
};

}  // namespace vexa
