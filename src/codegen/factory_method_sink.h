// FactoryMethodSink: where the dynamic layer generator hands what the
// product-line code of a binding unit is made from: one factory method
// per layer it composes, and the two forwarders of every static method of
// a layer. The run-time composition implements it; without one the
// generator hands nothing on.
#pragma once

#include "core/string.h"

namespace vexa {

class Feature;

class FactoryMethodSink {
public:
  virtual ~FactoryMethodSink() = default;
  // The layer layerName of className in the binding unit of `feature`;
  // baseInterface is the first base that left the layer's head for the
  // class's interface (empty when none); the constructor texts are empty.
  virtual void addFactoryMethod(Feature& feature, const String& className, const String& layerName,
                                const String& baseInterface, const String& constructorDeclaration,
                                const String& constructorArguments) = 0;
  // A static method of a layer: the forwarder that goes down the chain of
  // layers, and the one that calls the class.
  virtual void addStaticForwarders(Feature& feature, const String& superDecoratorText,
                                   const String& classForwarderText) = 0;
  // A definition the source of the binding unit of `feature` holds (a
  // static method of the class's interface that calls the unit's layer).
  virtual void addUnitDefinition(Feature& feature, const String& text) {
    (void)feature;
    (void)text;
  }
};

}  // namespace vexa
