// The dynamic generator: layer classes of a class split over binding
// units, their calls across units and their decorator methods.
#include "codegen/dynamic_layer_generator.h"

#include "codegen/class_composition.h"
#include "codegen/delegation_interface_writer.h"
#include "codegen/factory_method_sink.h"
#include "codegen/feature_activity_check.h"
#include "codegen/initializer_list.h"
#include "codegen/parameter_names.h"
#include "codegen/token_edits.h"
#include "frontend/file_model.h"
#include "frontend/parameter_list.h"
#include "frontend/token_id.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/layer_class_name.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

// Whether the constructor's first parameter has a default argument, so
// that it can be called without arguments.
bool firstParameterDefaulted(const FunctionRecord& r) {
  const FunctionDeclaration* d = r.declaration;
  if (!d || !d->signature || !d->signature->group) return false;
  for (const SyntaxNode* child : d->signature->group->children)
    if (child && child->kind == kNodeParameter) return static_cast<const ParameterNode*>(child)->defaultValue != nullptr;
  return false;
}

String unitOf(const Module* m) {
  if (!m || !m->feature) return String("base");
  return m->feature->bindingUnitName();
}

}  // namespace

DynamicLayerGenerator::DynamicLayerGenerator(Module& module, Compositions& compositions, FactoryMethodSink* sink)
    : StaticLayerGenerator(module, compositions),
      decorators_(module.className, composition ? &composition->delegationInterface() : nullptr, module.feature,
                  sink),
      sink_(sink) {}

bool DynamicLayerGenerator::inUnit(const FunctionRecord* r) const {
  if (!r || !r->module) return false;
  if (classFile) return classFile->holds(r->module);
  return unitOf(r->module) == unitOf(&module);
}

FunctionRecord* DynamicLayerGenerator::firstInUnitBefore(FunctionRecord* r) const {
  for (; r; r = r->previous)
    if (inUnit(r)) return r;
  return nullptr;
}

FunctionRecord* DynamicLayerGenerator::firstInUnitAfter(FunctionRecord* r) const {
  for (; r; r = r->next)
    if (inUnit(r)) return r;
  return nullptr;
}

FunctionRecord* DynamicLayerGenerator::crossingDefinition(const FunctionRecord* f) const {
  if (!f || !f->next || !composition) return nullptr;
  // The class files that hold a definition of the next chain.
  AddressMap<bool> files;
  for (FunctionRecord* n = f->next; n; n = n->next)
    if (ClassFile* file = composition->classFileOf(n->module)) files.Slot(file) = true;
  for (FunctionRecord* p = f->previous; p; p = p->previous) {
    ClassFile* file = composition->classFileOf(p->module);
    if (file && files.Contains(file)) return p;
  }
  return nullptr;
}

String DynamicLayerGenerator::layerName() {
  const Module* first = classFile ? classFile->firstModule() : &module;
  return layerClassName(first ? first->className : module.className, unitOf(&module));
}

void DynamicLayerGenerator::prepare() {
  inlineRefined = false;
  StaticLayerGenerator::prepare();
  decorators_.setLayerClass(layerName_);
  // Unqualified calls of any method of the class reach the final object,
  // this module's own methods found first.
  if (module.mainClass)
    for (FunctionRecord* r : module.mainClass->functions) classMethods_.add(r);
  if (composedClass)
    for (Module* m : composedClass->modules)
      if (m != &module && m->mainClass)
        for (FunctionRecord* r : m->mainClass->functions) classMethods_.add(r);
}

bool DynamicLayerGenerator::generate() {
  bool ok = StaticLayerGenerator::generate();
  if (classFile && classFile->lastModule() == &module) addFinalConstructor();
  // The first module of the class has no previous module, so the static
  // pass left its head alone.
  if (module.mainClass) moveBaseSpecifiers();
  addDecoratorBase();
  if (sink_ && feature) sink_->addFactoryMethod(*feature, module.className, layerName_, rememberedBase_, String(), String());
  return ok;
}

void DynamicLayerGenerator::addFinalConstructor() {
  ClassNode* c = module.mainClass;
  if (!c || !c->body || !c->body->close) return;
  int32_t lists = composition ? composition->constructorListCount : 0;
  Array<const FunctionRecord*> own;
  bool takesNothing = false;
  for (const Module* m : classFile->modules) {
    if (!m->mainClass) continue;
    for (const FunctionRecord* r : m->mainClass->functions) {
      if (!r->isConstructor) continue;
      bool known = false;
      for (const FunctionRecord* o : own)
        if (o->signature == r->signature) known = true;
      if (!known) own.Append(r);
      if (r->signature.parameters.Count() == 0 || firstParameterDefaulted(*r)) takesNothing = true;
    }
  }
  if (!own.IsEmpty()) {
    // The class has other parameter lists than this layer's
    // constructors take: the factories of those lists make the layer
    // without arguments.
    if (own.Count() < lists && !takesNothing) {
      String text;
      text.Format("\npublic: %s([[maybe_unused]] %s* pFinal, [[maybe_unused]] %s& spl) {}\n", layerName_.Text(),
                  module.className.Text(), productLineType().Text());
      insertBefore(c->body->close, rawToken(text));
    }
    return;
  }
  if (lists > 1) {
    // Several parameter lists: the layer accepts each of them.
    String text;
    text.Format("\npublic: template <class... Arguments> %s([[maybe_unused]] %s* pFinal, [[maybe_unused]] %s& spl, "
                "Arguments&&...) {}\n",
                layerName_.Text(), module.className.Text(), productLineType().Text());
    insertBefore(c->body->close, rawToken(text));
    return;
  }
  // Its own access word, so that a private section at the end of the
  // class cannot hide it.
  // It accepts the parameters of the class's other constructors, which the
  // factory method hands to every layer.
  String parameters;
  if (composition && !composition->layerConstructorParameters.IsEmpty()) {
    parameters = ", ";
    parameters += composition->layerConstructorParameters;
  }
  String text;
  text.Format("\npublic: %s([[maybe_unused]] %s* pFinal, [[maybe_unused]] %s& spl%s) {}\n", layerName_.Text(), module.className.Text(),
              productLineType().Text(), parameters.Text());
  // Without the arguments too: run-time adaptation adds the layer to an
  // object that exists already, whose constructor's arguments are gone.
  if (!parameters.IsEmpty()) {
    String bare;
    bare.Format("%s([[maybe_unused]] %s* pFinal, [[maybe_unused]] %s& spl) {}\n", layerName_.Text(),
                module.className.Text(), productLineType().Text());
    text += bare;
  }
  insertBefore(c->body->close, rawToken(text));
}

void DynamicLayerGenerator::addDecoratorBase() {
  ClassNode* c = module.mainClass;
  if (!c || !c->body || !c->body->open()) return;
  Token* brace = c->body->open();
  bool hadBases = c->baseColon != nullptr || c->hasBases();
  Token* separator = insertBefore(brace, hadBases ? commaToken() : rawToken(":"));
  insertBefore(brace, blankToken());
  String base("public ");
  base += module.className;
  base += "__Decorator";
  insertBefore(brace, rawToken(base));
  insertBefore(brace, blankToken());
  if (!c->baseColon) c->baseColon = separator;
  if (classFile) addOnce(classFile->headerIncludes, module.className);
}

void DynamicLayerGenerator::onThis(Token* thisToken) {
  if (inStaticFunction()) return;
  thisToken->text = DString(finalObject());
}

void DynamicLayerGenerator::onMemberCall(Token* thisToken, Token* nameToken) {
  if (inStaticFunction()) return;
  FunctionRecord* member = classMethods_.find(internName(nameToken->text.Text()), kFunctionOrdinary, false, nullptr);
  if (member) {
    const FunctionDeclaration* d = member->declaration;
    if (d && d->owner && d->access == kAccessPrivate) return;
    // A static member is called as written: the final object's interface
    // declares it with the product-line object as its first parameter.
    if (member->isStatic()) return;
  }
  if (thisToken) {
    thisToken->text = DString(finalObject());
    return;
  }
  if (!member) return;
  String text(finalObject());
  text += "->";
  insertBefore(nameToken, rawToken(text));
}

void DynamicLayerGenerator::onSuperCall(Token* superToken, Token* separatorToken, Token* nameToken) {
  // Within the unit, or with nothing below in any unit: the static rules
  // (the earlier definition, the first base class, or the warning).
  if (!previousDefinition || firstInUnitBefore(previousDefinition)) {
    // Nothing below in any unit: the class's first base. The bases of
    // the class that went to the interface come first (the heads of the
    // modules composed before lost them); then the static rule.
    const Array<String>* moved = composition ? &composition->delegationInterface().baseNames : nullptr;
    if (!previousDefinition && moved && !moved->IsEmpty()) {
      superToken->text = DString((*moved)[0].Text(), (*moved)[0].Length());
      return;
    }
    StaticLayerGenerator::onSuperCall(superToken, separatorToken, nameToken);
    return;
  }
  separatorToken->text = DString("->");
  if (FunctionRecord* crossing = crossingDefinition(function))
    if (crossing->name) nameToken->text = DString(crossing->name->text);
  // The layer below answers with the overload of the same qualifiers:
  // static_cast<const C&>(*super).m() in a const method.
  String cast = function ? objectCast(module.className, function->signature.qualifierText()) : String();
  if (!cast.IsEmpty()) {
    cast += "(*";
    insertBefore(superToken, rawToken(cast));
    separatorToken->text = DString(").");
  }
}

String DynamicLayerGenerator::superCallName() {
  FunctionRecord* p = firstInUnitBefore(previousDefinition);
  if (!p || p == previousDefinition || !p->name) return superName;
  String name("final->");
  name += p->name->text;
  return name;
}

bool DynamicLayerGenerator::isRefinedInClassFile(FunctionRecord* f) {
  FunctionRecord* q = f ? firstInUnitAfter(f->next) : nullptr;
  return q && classFile && classFile->holds(q->module);
}

String DynamicLayerGenerator::definitionName(FunctionRecord* f) {
  if (f->isConstructor || f->isDestructor) return StaticLayerGenerator::definitionName(f);
  String own(f->name ? f->name->text : "");
  String used = own;
  if (!(f->previous && inUnit(f->previous))) {
    FunctionRecord* crossing = crossingDefinition(f);
    if (crossing && crossing->name) used = crossing->name->text;
  }
  String name(layerName_);
  name += "::";
  if (isRefinedInClassFile(f)) {
    name += featurePrefix();
    name += "_";
  }
  name += used;
  return name;
}

bool DynamicLayerGenerator::chainConstructor(FunctionDefinition* d) {
  Token* open = d->body ? d->body->open() : nullptr;
  if (!open || open->id != kTokLeftBrace) return false;
  // The layer below is made by the product line, not by this constructor:
  // the initializer "super" goes in any case.
  removeSuperInitializer(*d);
  FunctionRecord* p = firstInUnitBefore(previousDefinition);
  if (!p || !p->name) return true;
  // The earlier constructor of the unit is a method of this layer now,
  // taking the final object and the product-line object first.
  String names = chainedArguments(*d, ", ");
  String text("\n\t");
  text += p->name->text;
  text += "(pFinal, spl";
  if (!names.IsEmpty()) {
    text += ", ";
    text += names;
  }
  text += ");";
  insertAfter(open, rawToken(text));
  return true;
}

bool DynamicLayerGenerator::chainDestructor(FunctionDefinition* d) {
  Token* close = d->body ? d->body->close : nullptr;
  if (!close || close->id != kTokRightBrace) return false;
  // The layer below is destroyed with the chain; only an earlier
  // destructor of this unit is called.
  FunctionRecord* p = firstInUnitBefore(previousDefinition);
  if (!p || !p->name) return true;
  String name(p->name->text);
  if (name.StartsWith("~")) name = name.Mid(1);
  String text;
  text.Format("\t%s();\n", name.Text());
  insertBefore(close, rawToken(text));
  return true;
}

void DynamicLayerGenerator::adjustSignature(int32_t kind, FunctionDeclaration* d) {
  FunctionRecord* f = d->record;
  if (!f) return;
  if (firstInUnitAfter(f->next)) {
    StaticLayerGenerator::adjustSignature(kind, d);
    return;
  }
  if (f->isConstructor) addProductLineParameters(d);
}

void DynamicLayerGenerator::adjustInitializers(FunctionDefinition* d) {
  addProductLineInitializers(d);
  // The initializers gather in the unit's final constructor.
  FunctionRecord* q = firstInUnitAfter(nextDefinition);
  if (q && q->definition) moveInitializers(*d, *q->definition);
}

bool DynamicLayerGenerator::processDefinition(FunctionDefinition* d) {
  FunctionRecord* f = d->declaration ? d->declaration->record : nullptr;
  bool sameUnitPrevious = f && f->previous && inUnit(f->previous);
  FunctionRecord* p = f ? firstInUnitBefore(f->previous) : nullptr;
  FunctionRecord* q = f ? firstInUnitAfter(f->next) : nullptr;
  if (!StaticLayerGenerator::processDefinition(d)) return false;
  if (!f) return true;
  if (p && !sameUnitPrevious && p->name) decorators_.addUnderName(*f, String(p->name->text));
  if (!q) decorators_.addForLastDefinition(*f);
  return true;
}

void DynamicLayerGenerator::rewriteNew(ClassComposition& target, Token* newToken, Token* classToken) {
  if (target.hasDynamicPart) {
    rewriteNewAsFactoryCall(newToken, classToken, target.composedClass->name);
    return;
  }
  // A class with one class file that takes part in the product line is
  // made with the product-line object, as anywhere else.
  LayerGenerator::rewriteNew(target, newToken, classToken);
}

bool DynamicLayerGenerator::moveBaseSpecifier(BaseNode* base) {
  String name(base->nameText());
  if (project && composition && compositions.named(*project, name.Text())) {
    composition->delegationInterface().addBase(baseAccessWord(base->access), name);
    if (rememberedBase_.IsEmpty()) rememberedBase_ = name;
    return true;
  }
  // Other bases go to the head of the unit's first module, the one head
  // of the layer that is printed.
  if (firstModuleOfClassFile && firstModuleOfClassFile != &module) return StaticLayerGenerator::moveBaseSpecifier(base);
  return false;
}

String DynamicLayerGenerator::featureFallbackText(int32_t kind, const String& arguments,
                                                  const String& functionName) {
  if (inStaticFunction() || !previousDefinition) return LayerGenerator::featureFallbackText(kind, arguments, functionName);
  FunctionRecord* p = firstInUnitBefore(previousDefinition);
  if (kind == kGuardedConstructor) {
    // The layer's own earlier constructor, or nothing: the layers below
    // are made by the product line.
    if (!p || !p->name) return String("{ return; } ");
    String call("pFinal,spl");
    if (!arguments.IsEmpty()) {
      call += ",";
      call += arguments;
    }
    return featureFallback(kGuardedConstructor, String(p->name->text), call, functionName);
  }
  if (kind == kGuardedDestructor) {
    if (!p || !p->name) return String("{ return; } ");
    return featureFallback(kGuardedDestructor, String(p->name->text), arguments, functionName);
  }
  if (p) return featureFallback(kGuardedFunction, superCallName(), arguments, functionName);
  // The earlier definition lies in a layer below, called with the
  // method's qualifiers.
  String cast = function ? objectCast(module.className, function->signature.qualifierText()) : String();
  String below(cast.IsEmpty() ? "super->" : "");
  if (!cast.IsEmpty()) {
    below += cast;
    below += "(*super).";
  }
  FunctionRecord* crossing = crossingDefinition(function);
  below += crossing && crossing->name ? String(crossing->name->text) : functionName;
  return featureFallback(kGuardedFunction, below, arguments, functionName);
}

}  // namespace vexa
