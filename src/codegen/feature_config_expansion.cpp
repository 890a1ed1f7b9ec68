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

namespace {

// The token that ends the comment t belongs to: the scanner hands a
// comment over in pieces (opening, text, closing), and text inserted
// before a closing "*/" would stay commented out.
Token* commentEnd(Token* t) {
  for (Token* u = t->nextToken(); u && u->isComment(); u = u->nextToken())
    if (u->text == "*/") return u;
  return t;
}

}  // namespace

void expandFeatureConfig(Token* first, const Array<String>& names) {
  for (Token* t = first; t; t = t->nextToken()) {
    if (!t->isComment()) continue;
    if (strstr(t->text.Text(), "<ADD_FEATURES />"))
      t = insertAfter(commentEnd(t), rawToken(featureEnumerators(names)));
    else if (strstr(t->text.Text(), "<ADD_FEATURE_MAPPING />"))
      t = insertAfter(commentEnd(t), rawToken(featureNameTable(names)));
  }
}

}  // namespace vexa
