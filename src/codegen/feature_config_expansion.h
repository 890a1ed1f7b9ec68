// Feature-configuration expansion: the class DynamicFeatureConfig of a
// feature whose name ends with "DynConditionalConfig" receives the list of
// the equation's configured features. After a comment holding
// "<ADD_FEATURES />" one enumerator "feature_N," per name is inserted,
// after one holding "<ADD_FEATURE_MAPPING />" the table of their names.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "frontend/token.h"

namespace vexa {

// The two texts inserted for the configuration names.
String featureEnumerators(const Array<String>& names);
String featureNameTable(const Array<String>& names);

// Walks the tokens from first and inserts the texts after the comments
// that ask for them.
void expandFeatureConfig(Token* first, const Array<String>& names);

}  // namespace vexa
