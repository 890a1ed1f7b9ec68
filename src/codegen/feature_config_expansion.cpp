// Filling the feature-configuration class with the configured features.
#include "codegen/feature_config_expansion.h"

#include <cstring>

#include "codegen/token_edits.h"

namespace vexa {

String featureEnumerators(const Array<String>& names) {
  String text("\n");
  for (const String& n : names) {
    text += "feature_";
    text += n;
    text += ",\n";
  }
  return text;
}

String featureNameTable(const Array<String>& names) {
  String text("\n");
  for (const String& n : names) {
    text += "m_FeatureNames[feature_";
    text += n;
    text += "]=\"";
    text += n;
    text += "\";";
  }
  return text;
}

void expandFeatureConfig(Token* first, const Array<String>& names) {
  for (Token* t = first; t; t = t->nextToken()) {
    if (!t->isComment()) continue;
    if (strstr(t->text.Text(), "<ADD_FEATURES />"))
      t = insertAfter(t, rawToken(featureEnumerators(names)));
    else if (strstr(t->text.Text(), "<ADD_FEATURE_MAPPING />"))
      t = insertAfter(t, rawToken(featureNameTable(names)));
  }
}

}  // namespace vexa
