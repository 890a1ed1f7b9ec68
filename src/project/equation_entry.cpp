// EquationEntry: the feature-line reader and the binding-unit name.
#include "project/equation_entry.h"

#include <cstring>

#include "core/array.h"

namespace vexa {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A token that begins a comment ends the feature line.
bool startsComment(const char* p, uint32_t n) {
  return p[0] == '#' || p[0] == ';' || (n >= 2 && p[0] == '/' && p[1] == '/');
}

}  // namespace

String EquationEntry::bindingUnitName() const {
  if (!bindingUnit.IsEmpty()) return bindingUnit;
  if (dynamic) return plainName;
  return String("base");
}

const char* EquationEntry::bindingUnitText() const {
  if (!bindingUnit.IsEmpty()) return bindingUnit.Text();
  if (dynamic) return plainName.Text();
  return "base";
}

bool EquationEntry::isMeta() const { return name.Length() > 3 && name.StartsWith("Meta"); }

EquationEntry* EquationEntry::parse(const char* line, uint32_t length) {
  Array<String> tokens;
  uint32_t i = 0;
  while (i < length) {
    while (i < length && isBlank(line[i])) ++i;
    if (i >= length) break;
    uint32_t start = i;
    while (i < length && !isBlank(line[i])) ++i;
    // The test comes before "/" is turned into ".", since "//" would by then read ".." and pass
    // for a name. It looks at the token's start alone, so "a//b" is no comment and becomes the
    // name "a..b".
    if (startsComment(line + start, i - start)) break;
    String token(line + start, i - start);
    token.ReplaceChar('/', '.');
    tokens.Append(token);
  }
  if (tokens.IsEmpty()) return nullptr;

  EquationEntry* entry = new EquationEntry();
  entry->name = tokens[0];
  entry->plainName = tokens[0];
  for (int32_t k = 1; k < tokens.Count(); ++k) {
    const String& token = tokens[k];
    if (token == "dynamiclink") {
      entry->dynamic = entry->dynamicLink = true;
      entry->composeStatic = false;
    } else if (token == "dynamicload") {
      entry->dynamic = true;
      entry->composeStatic = false;
    } else if (token == "bindingunit" && k + 1 < tokens.Count()) {
      entry->dynamic = true;
      entry->composeStatic = false;
      // Takes the following token as the unit whatever it spells: "a bindingunit dynamiclink"
      // gives the unit "dynamiclink" and leaves dynamicLink false. Stepping k here keeps that
      // token out of otherWords.
      entry->bindingUnit = tokens[++k];
    } else {
      // The first spare word becomes configName, but later ones are kept in otherWords too, so
      // that Equation::checkWords can find a misspelt modifier behind the configuration name.
      if (entry->configName.IsEmpty()) entry->configName = token;
      entry->otherWords.Append(token);
    }
  }
  return entry;
}

}  // namespace vexa
