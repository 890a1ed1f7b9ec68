// DynamicLayerGenerator: the generator of a class whose modules lie in
// several binding units. Each unit's modules become one layer class,
// named after the class and the unit, deriving from the class's decorator
// base; the layers are chained behind the class's delegation interface
// while the product runs. Within a unit the static rules merge the
// refinements; across units calls go to the final object (the outermost
// layer, `final`, or `pFinal` while it is being made) or down to the
// layer below (`super`), and `new` of a layered class asks the
// product-line object for it.
#pragma once

#include "codegen/decorator_support.h"
#include "codegen/static_layer_generator.h"
#include "frontend/function_record.h"

namespace vexa {

class FactoryMethodSink;

class DynamicLayerGenerator : public StaticLayerGenerator {
public:
  DynamicLayerGenerator(Module& module, Compositions& compositions, FactoryMethodSink* sink = nullptr);

  void onSuperCall(Token* superToken, Token* separatorToken, Token* nameToken) override;
  void onThis(Token* thisToken) override;
  void onMemberCall(Token* thisToken, Token* nameToken) override;
  void rewriteNew(ClassComposition& target, Token* newToken, Token* classToken) override;
  bool moveBaseSpecifier(BaseNode* base) override;
  bool chainConstructor(FunctionDefinition* definition) override;
  bool chainDestructor(FunctionDefinition* definition) override;
  void adjustSignature(int32_t kind, FunctionDeclaration* declaration) override;
  void adjustInitializers(FunctionDefinition* definition) override;
  bool processDefinition(FunctionDefinition* definition) override;
  String definitionName(FunctionRecord* function) override;
  String superCallName() override;
  bool isRefinedInClassFile(FunctionRecord* function) override;
  String layerName() override;
  void prepare() override;
  bool generate() override;
  String featureFallbackText(int32_t kind, const String& arguments, const String& functionName) override;

  // Whether the record's module lies in this generator's binding unit.
  bool inUnit(const FunctionRecord* r) const;
  // The first definition in the unit along the previous (next) chain,
  // starting at r; null when none.
  FunctionRecord* firstInUnitBefore(FunctionRecord* r) const;
  FunctionRecord* firstInUnitAfter(FunctionRecord* r) const;
  // The first definition of f's previous chain whose unit also holds a
  // definition of f's next chain: the name the layers of that unit call
  // the method by. Null when none.
  FunctionRecord* crossingDefinition(const FunctionRecord* f) const;

protected:
  const FunctionTable* ownMethods() override { return &classMethods_; }

private:
  // The final object as this function reaches it.
  const char* finalObject() const { return isConstructor ? "pFinal" : "this->final"; }
  bool inStaticFunction() const { return function && function->isStatic(); }
  // The unit's last module gets a constructor when none of its modules
  // has one.
  void addFinalConstructor();
  void addDecoratorBase();

  DecoratorSupport decorators_;
  FactoryMethodSink* sink_;
  String rememberedBase_;  // the first base that went to the interface
  // The methods of every module of the class, this module's first: calls
  // of any of them go to the final object.
  FunctionTable classMethods_;
};

}  // namespace vexa
