// The fixed words of the operators.
#include "codegen/operator_names.h"

#include <cstring>

namespace vexa {

namespace {

// Turns an operator's declarator name into a plain identifier with the help of a fixed table of
// symbols and words. operatorIdentifier hands back at once what isOperatorName refuses, then looks
// the symbol up with its blanks removed. A symbol that is not in the table is taken for a
// conversion's type and spelled out from the original text, where the blanks still separate the
// words.
struct OperatorWord {
  const char* symbol;
  const char* word;
};

// Longer symbols are found by exact comparison, so the order does not
// matter.
const OperatorWord kOperatorWords[] = {
    {"()", "call"},          {"[]", "subscript"},     {"->", "arrow"},
    {"->*", "arrow_star"},   {"=", "assign"},         {"==", "equal"},
    {"!=", "not_equal"},     {"<", "less"},           {">", "greater"},
    {"<=", "less_equal"},    {">=", "greater_equal"}, {"<=>", "compare"},
    {"+", "plus"},           {"-", "minus"},          {"*", "star"},
    {"/", "divide"},         {"%", "modulo"},         {"^", "xor"},
    {"&", "amp"},            {"|", "bitor"},          {"~", "compl"},
    {"!", "not"},            {"&&", "and"},           {"||", "or"},
    {"<<", "shift_left"},    {">>", "shift_right"},   {"+=", "plus_assign"},
    {"-=", "minus_assign"},  {"*=", "star_assign"},   {"/=", "divide_assign"},
    {"%=", "modulo_assign"}, {"^=", "xor_assign"},    {"&=", "amp_assign"},
    {"|=", "bitor_assign"},  {"<<=", "shift_left_assign"}, {">>=", "shift_right_assign"},
    {"++", "increment"},     {"--", "decrement"},     {",", "comma"},
    {"new", "new"},          {"delete", "delete"},    {"new[]", "new_array"},
    {"delete[]", "delete_array"}, {"co_await", "co_await"},
};

}  // namespace

bool isOperatorName(const char* name) {
  if (!name || strncmp(name, "operator", 8) != 0) return false;
  // The ninth character decides: "operatorName" goes on with a name character and is an ordinary
  // name, and a bare "operator" is refused as well.
  return name[8] != '\0' && !isNameChar(name[8]);
}

String operatorIdentifier(const char* name) {
  if (!isOperatorName(name)) return String(name ? name : "");
  // The symbol without blanks: "operator ()" and "operator()" are one.
  String symbol;
  for (const char* p = name + 8; *p; ++p)
    if (*p != ' ' && *p != '\t') symbol += String(p, 1);
  String result("operator_");
  for (const OperatorWord& w : kOperatorWords)
    if (symbol == w.symbol) {
      result += w.word;
      return result;
    }
  // A conversion: its type's words joined by "_", "*" and "&" as words.
  bool pendingSeparator = false;
  for (const char* p = name + 8; *p; ++p) {
    char c = *p;
    const char* word = nullptr;
    if (c == '*') word = "ptr";
    else if (c == '&') word = "ref";
    else if (c == ':' || c == '<' || c == '>' || c == ',' || c == ' ' || c == '\t') {
      // 9 is the length of "operator_". Until something follows that prefix no separator is due,
      // so the blank in "operator bool" adds no second underscore.
      pendingSeparator = result.Length() > 9;
      continue;
    }
    if (word) {
      if (result.Length() > 9) result += "_";
      result += word;
      pendingSeparator = true;
      continue;
    }
    if (!isNameChar(c)) continue;
    // A run of separators gives one "_": both colons of "std::string" only set the flag, and the
    // result is "std_string".
    if (pendingSeparator) result += "_";
    pendingSeparator = false;
    result += String(p, 1);
  }
  return result;
}

}  // namespace vexa
