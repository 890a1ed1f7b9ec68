// Feature-activity check: the methods of a feature that the equation gives
// a configuration name are switchable while the product runs. Each gets,
// right after its opening brace, a test of the product's Config class;
// while the feature is off the call goes on to the method's earlier
// definition as if the feature were absent, or fails when the feature
// introduced the method.
#pragma once

#include "core/array.h"
#include "core/string.h"

namespace vexa {

class Feature;

// A feature is configured when it has a configuration name; a derivative
// when one of the features it combines is (recursively).
bool isConfigured(const Feature& feature);

// Appends the feature's configuration names: its own, or a derivative's
// parents' in equation order. A name already in the list is not added
// again.
void featureConfigNames(const Feature& feature, Array<String>& names);

// What a switched-off function does instead of its own body.
//   earlierName: the name of its earlier definition; empty when the
//                feature introduces the function.
//   arguments:   its parameter names joined by ",".
//   kind:        0 ordinary function, 1 constructor, 2 destructor.
enum GuardedKind { kGuardedFunction = 0, kGuardedConstructor = 1, kGuardedDestructor = 2 };
String featureFallback(GuardedKind kind, const String& earlierName, const String& arguments,
                       const String& functionName);

// The guard inserted after the opening brace: a new line that runs the
// fallback unless every configuration name's feature is active.
String featureActivityGuard(const Array<String>& configNames, const String& fallback);

}  // namespace vexa
