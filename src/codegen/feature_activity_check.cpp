// The feature-activity check of configured features' methods.
#include "codegen/feature_activity_check.h"

#include "codegen/class_file.h"
#include "codegen/decorator_support.h"
#include "codegen/layer_generator.h"
#include "codegen/parameter_names.h"
#include "codegen/token_edits.h"
#include "frontend/class_node.h"
#include "frontend/function_record.h"
#include "frontend/parameter_list.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

namespace {

// The features a derivative combines, in the order they stand in the
// project (that is, in equation order). The set itself is ordered by
// hashing its keys, which says nothing about the product.
Array<const Feature*> parentsInOrder(const Feature& feature) {
  Array<const Feature*> parents;
  if (feature.project) {
    for (const Feature* f : *feature.project) {
      Feature* const* found = feature.parents.Find(f->name);
      if (found && *found == f && f != &feature) parents.Append(f);
    }
  }
  // Parents the project does not list (there are none in a loaded
  // project) follow in the set's order.
  for (const auto& entry : feature.parents)
    if (entry.value && entry.value != &feature && parents.IndexOf(entry.value) < 0) parents.Append(entry.value);
  return parents;
}

// The arguments that hand the parameters of the function being handled
// on, joined by ","; an unnamed one is given a name to hand on. The call
// is the switched-off function's last: it returns what it answers.
String argumentList(const FunctionDefinition* d) {
  return d->declaration ? forwardedParameters(*d->declaration, ",") : String();
}

}  // namespace

bool isConfigured(const Feature& feature) {
  Array<String> names;
  featureConfigNames(feature, names);
  return !names.IsEmpty();
}

void featureConfigNames(const Feature& feature, Array<String>& names) {
  if (!feature.derivative) {
    if (!feature.configName.IsEmpty()) names.AppendUnique(feature.configName.Text());
    return;
  }
  for (const Feature* parent : parentsInOrder(feature)) featureConfigNames(*parent, names);
}

String featureFallback(GuardedKind kind, const String& earlierName, const String& arguments,
                       const String& functionName) {
  String text;
  if (earlierName.IsEmpty()) {
    // An introduced destructor must not throw (that ends the program):
    // switched off it does nothing.
    if (kind == kGuardedDestructor) return String("{ return; } ");
    text.Format("throw (const char*)\"missing method implementation: %s\"", functionName.Text());
    return text;
  }
  String call(earlierName);
  // The earlier destructor is a method of its own now, called without "~".
  if (kind == kGuardedDestructor && call.StartsWith("~")) call = call.Mid(1);
  call += "(";
  call += arguments;
  call += ")";
  if (kind == kGuardedFunction) {
    text += "{ return ";
    text += call;
    text += ";  } ";
  } else {
    text += "{ ";
    text += call;
    text += "; return; } ";
  }
  return text;
}

String featureActivityGuard(const Array<String>& configNames, const String& fallback) {
  String text("\n\t    if (! (");
  for (int32_t i = 0; i < configNames.Count(); ++i) {
    if (i > 0) text += "\r\n\t\t\t && ";
    text += "Config::GetInstance().IsFeatureActive(DynamicFeatureConfig::feature_";
    text += configNames[i];
    text += ")";
  }
  text += ") ) ";
  text += fallback;
  text += ";";
  return text;
}

String LayerGenerator::featureFallbackText(int32_t kind, const String& arguments, const String& functionName) {
  if (kind == kGuardedFunction && function && function->signature.refQualifier == kRefRvalue && !superName.IsEmpty()) {
    // An "&&" method's earlier definition is called on *this as an rvalue.
    String call = objectCast(layerName_, function->signature.qualifierText());
    call += "(*this).";
    call += superName;
    return featureFallback(kGuardedFunction, call, arguments, functionName);
  }
  return featureFallback(static_cast<GuardedKind>(kind), superName, arguments, functionName);
}

bool LayerGenerator::checkFeatureActivity(FunctionDefinition* d) {
  Array<String> names;
  if (feature) featureConfigNames(*feature, names);
  if (names.IsEmpty()) return true;  // not a configured feature
  Token* open = d->body ? d->body->open() : nullptr;
  if (!open) return false;
  GuardedKind kind = isConstructor ? kGuardedConstructor : isDestructor ? kGuardedDestructor : kGuardedFunction;
  String name = function && function->name ? String(function->name->text) : String();
  String fallback = featureFallbackText(kind, argumentList(d), name);
  insertAfter(open, rawToken(featureActivityGuard(names, fallback)));
  if (classFile) classFile->headerIncludes.AppendUnique("Config");
  return true;
}

}  // namespace vexa
