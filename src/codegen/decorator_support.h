// DecoratorSupport: the decorator methods of a class split over binding
// units. Every method a layer offers is declared in the class's
// delegation interface by a decorator method that passes the call to the
// layer below (GetSuper_<Class>()), once per declaration text however
// many layers define it. A static method becomes a static interface
// method that takes the product-line object and calls an instance form of
// the method on it; the instance form's two forwarders go to the
// product-line code of the layer's binding unit.
#pragma once

#include "core/string.h"

namespace vexa {

class FactoryMethodSink;
class Feature;
class FunctionDeclaration;
class FunctionRecord;
class DelegationInterfaceWriter;

// How a layer calls the layer below (a pointer to className) so that the
// overload with the same object qualifiers answers: "static_cast<const
// C&>", "static_cast<C&&>" and the like, to be followed by "(*pointer)";
// empty when the qualifiers (as Signature::qualifierText writes them)
// hold neither cv nor "&&".
String objectCast(const String& className, const char* qualifiers);

// What a call throws (a const char*) that no layer of the object answers,
// followed by the class and the method ("Shape::draw").
inline constexpr const char kMissingMethodText[] = "missing method implementation: ";

// A declaration cleaned for a decorator method: without "__inline",
// "__forceinline", "inline", "virtual" and "override" (whole words),
// "virtual " in front unless the method is static, runs of blanks made
// one and the ends trimmed.
String cleanedDeclaration(const String& declaration, bool isStatic);

// What makes two declarations one decorator method: the name, the
// parameter types and whether it is a const member, so that layers that
// name a parameter differently (or not at all) share one method. The
// declaration text stands in when a parameter's type is not known.
String decoratorKey(const String& name, const FunctionRecord& f, const String& declaration);

// The declaration text of a function for its decorator method: from the
// model, with the record's present name, virtual taken out, blanks made
// one and trimmed. A parameter without a name is printed with the name it
// is given for forwarding (parameter_names.h). `arguments` gets the
// parameter names joined by ",". With defaults, each parameter keeps the
// default argument that the declaration, or else the earliest declaration
// of its function's chain that gives one, writes.
String decoratorDeclaration(const FunctionDeclaration& declaration, String& arguments, bool withDefaults = false);

// What one decorator method is made of.
struct DecoratorTexts {
  String decorator;  // the interface's method
  // Static methods only: the forwarders of the instance form for the
  // product-line code.
  String superForwarder;
  String classForwarder;
};
// The class forwarder of a static method calls layerClass, the layer that
// defines it (the class's name stands for the interface, whose static
// method needs the product-line object and would come back here); the
// class name when none is given.
DecoratorTexts decoratorTexts(const String& className, const String& name, const String& declaration,
                              const String& arguments, bool isStatic, const String& layerClass = String());

// The declaration text with " from(" turned into " to(" (the first one).
String renamedDeclaration(const String& declaration, const String& from, const String& to);

class DecoratorSupport {
public:
  DecoratorSupport(const String& className, DelegationInterfaceWriter* writer, Feature* feature,
                   FactoryMethodSink* sink)
      : className_(className), writer_(writer), feature_(feature), sink_(sink) {}

  // The decorator method of the last definition of f in a class file:
  // none for a constructor, a destructor or a private method.
  void addForLastDefinition(const FunctionRecord& f);
  // The decorator method of f under the name of its earlier definition in
  // the same class file, when one in another unit lies between them.
  void addUnderName(const FunctionRecord& f, const String& earlierName);

  // One decorator method; "already there: " and nothing more when a
  // method of that key (its name and parameter types) was declared
  // before, else "not found: " and the method.
  // declarationWithDefaults, when given, is the declaration with its
  // default arguments, for the interface's method.
  void addDecoratorMethod(const String& name, const String& declaration, const String& key,
                          const String& arguments, bool isStatic, const String* declarationWithDefaults = nullptr);
  // The layer class the module is composed into.
  void setLayerClass(const String& layerClass) { layerClass_ = layerClass; }

private:
  // False, with an error at its declaration, for a member template: the
  // layers cannot be reached through it.
  bool forwardable(const FunctionRecord& f);
  // Whether every definition of the static method f lies in this
  // module's unit and that unit is compiled into the program; otherwise
  // staticPlaceText_ says where it lies.
  bool staticInOneUnit(const FunctionRecord& f);

  String className_;
  String layerClass_;
  String staticPlaceText_;
  DelegationInterfaceWriter* writer_;
  Feature* feature_;
  FactoryMethodSink* sink_;
};

}  // namespace vexa
