// StaticLayerGenerator: the generator of a class whose modules all lie in
// one binding unit. Every refinement is merged into the one layer class,
// which keeps the class name: earlier definitions of a refined method
// become inline helpers named after their feature, super calls call them,
// constructors and destructors are chained, initializers gather in the
// final constructor and base specifiers move to the printed class head.
// The dynamic generator derives from it.
#pragma once

#include "codegen/layer_generator.h"

namespace vexa {

class StaticLayerGenerator : public LayerGenerator {
public:
  using LayerGenerator::LayerGenerator;

  void onSuperCall(Token* superToken, Token* separatorToken, Token* nameToken) override;
  String layerName() override;
  bool processFunction(FunctionDefinition* definition) override;
  bool chainConstructor(FunctionDefinition* definition) override;
  bool chainDestructor(FunctionDefinition* definition) override;
  String definitionName(FunctionRecord* function) override;
  bool moveBaseSpecifier(BaseNode* base) override;
  void reportMissingSuper(Token* superToken) override;
  void adjustSignature(int32_t kind, FunctionDeclaration* declaration) override;
  void adjustInitializers(FunctionDefinition* definition) override;
  bool generate() override;
  void prepare() override;
  bool processDefinition(FunctionDefinition* definition) override;
  bool isRefinedInClassFile(FunctionRecord* function) override;
  String superCallName() override { return superName; }

  // The base-specifier pass over the module's class head.
  void moveBaseSpecifiers();
  // A refinement whose body begins without an access label, merged after
  // another layer, gets the label of its own head's default ("public:"
  // for struct, "private:" for class) in front of its members.
  void openWithOwnAccess();
  // Constructors and destructors declared "= default" that a later module
  // of the class file refines become helpers with an empty body.
  void processDefaultedMembers();

protected:
  // The methods whose unqualified calls the body pass reports: the
  // module's class's.
  virtual const FunctionTable* ownMethods();
  // Members held by value whose class takes part in the product line are
  // handed the product-line object in the constructor's initializers.
  void addProductLineInitializers(FunctionDefinition* definition);
  // Makes the declaration inline and not virtual (C and C++ only); a
  // function defined in the source file only loses `virtual`.
  void makeInline(FunctionDeclaration* declaration);
  // Whether the definition is printed into the class file's source: it
  // comes after the module's class in a C++ class file.
  bool definedInSource(const FunctionDeclaration* definition) const;
  // Gives a constructor the product-line parameters.
  void addProductLineParameters(FunctionDeclaration* declaration);
  // The specifiers f was written with, `virtual` also when its record
  // says so (kWrittenVirtual, kWrittenOverride).
  uint32_t writtenSpecifiers(const FunctionRecord* f);
  // The final definition of a method introduced as virtual: `virtual` in
  // front unless written; an `override` written on it goes when the
  // method was introduced in this class rather than overriding a base's.
  void keepVirtual(FunctionDeclaration* declaration);
  // "static_cast<L&&>(*this).": the object of an "&&"-qualified method as
  // an rvalue (with its cv-qualifiers), for calling its refined
  // definition.
  String rvalueThis() const;
  // The message for a super call with nothing to call, by its cause: an
  // introducing class, an earlier method of other parameters or
  // qualifiers, no earlier method of the name.
  String missingSuperText() const;
  // A constructor without an earlier one that initializes "super(...)":
  // reported; answers false then.
  bool reportUnchainedSuper(FunctionDefinition* definition);
  // super(...) called in a constructor's body of a C++ module: reported;
  // answers false then.
  bool reportSuperInBody(FunctionDefinition* definition);
  // A super call of the refined method with more or fewer arguments than
  // it takes: reported; answers false then.
  bool checkSuperArguments(Token* superToken, Token* nameToken);
  // The feature name as a name prefix: "/" and "." become "_".
  String featurePrefix() const;

  // On a renamed earlier definition: a macro that the module's files
  // define as `override` or `final` goes; another word standing after the
  // parameter list stays, with a warning (once per function) that it may
  // not apply to the helper.
  void dropSpecifierMacros(FunctionDeclaration* declaration);

  // The signatures of the definitions handled in this module.
  HashMap<bool> signatures_;
  // The definition being adjusted is printed into the source file.
  bool inSource_ = false;
  // Macros standing for `override` or `final` (read once per module).
  HashMap<bool> specifierMacros_;
  bool macrosRead_ = false;
  AddressMap<bool> macroWarned_;
};

}  // namespace vexa
