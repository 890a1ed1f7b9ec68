// Canonical token texts: the table by id and the interned copies.
#include "frontend/canonical_text.h"

#include <cstdio>

#include "frontend/token_kind.h"

namespace vexa {

namespace {

// Turns a sparse list of ids and texts, plus a list of grammar rule names, into dense arrays
// indexed by token id. The arrays are built once, on the first lookup that needs them, and are
// only read afterwards. canonicalText and canonicalKey check the id before they touch the table,
// while canonicalKeyTable hands out the bare array of interned texts.
constexpr int32_t kTableSize = kCanonicalIdCount;

struct Entry {
  int32_t id;
  const char* text;
};

// Ids may come in any order and leave gaps: 87, for example, has no entry and keeps the empty
// text. Each id must be below kTableSize, since the constructor stores by id without a check; 501
// is the highest that fits now.
constexpr Entry kTexts[] = {
    {1, "+="}, {2, "&"}, {3, "&&"}, {4, "&="}, {5, "asm"}, {6, "="}, {7, "@"}, {8, "auto"},
    {9, "bool"}, {10, "<bool_value>"}, {11, "break"}, {12, "case"}, {13, "catch"},
    {14, "char"}, {15, "<char_value>"}, {16, "class"}, {17, "}"}, {18, ")"}, {19, "]"},
    {20, ":"}, {21, "::"}, {22, ","}, {23, "const"}, {24, "const_cast"}, {25, "continue"},
    {26, "--"}, {27, "default"}, {28, "delete"}, {29, "/"}, {30, "/="}, {31, "do"},
    {32, "."}, {33, ".*"}, {34, "double"}, {35, "dynamic_cast"}, {36, "..."}, {37, "else"},
    {38, "enum"}, {39, "=="}, {40, "explicit"}, {41, "export"}, {42, "extern"},
    {43, "float"}, {44, "<flt_value>"}, {45, "for"}, {46, "friend"}, {47, ">="},
    {48, "goto"}, {49, ">"}, {50, "<ID>"}, {51, "if"}, {52, "++"}, {53, "inline"},
    {54, "int"}, {55, "<int_value>"}, {56, "|="}, {57, "<="}, {58, "<"}, {59, "long"},
    {60, "<<"}, {61, "<<="}, {62, "-"}, {63, "%"}, {64, "%="}, {65, "*"}, {66, "*="},
    {67, "mutable"}, {68, "namespace"}, {69, "!="}, {70, "new"}, {71, "!"}, {72, "{"},
    {73, "("}, {74, "["}, {75, "operator"}, {76, "|"}, {77, "||"}, {78, "+"},
    {79, "private"}, {80, "protected"}, {81, "->"}, {82, "->*"}, {83, "public"}, {84, "?"},
    {85, "register"}, {86, "reinterpret_cast"}, {88, "return"}, {89, "^"}, {90, ">>"},
    {91, ">>="}, {92, ";"}, {93, "short"}, {95, "sizeof"}, {96, "static"},
    {97, "static_cast"}, {98, "<string_value>"}, {99, "struct"}, {100, "-="},
    {101, "switch"}, {102, "template"}, {103, "this"}, {104, "throw"}, {105, "~"},
    {106, "try"}, {107, "typedef"}, {108, "typeid"}, {109, "typename"}, {111, "union"},
    {112, "unsigned"}, {113, "using"}, {114, "virtual"}, {115, "void"}, {116, "volatile"},
    {117, "wchar_t"}, {118, "while"}, {119, "^="}, {120, "0"}, {121, "__cdecl"},
    {122, "__stdcall"}, {124, "__int64"}, {127, "advice"}, {128, "aspect"},
    {129, "pointcut"}, {130, "__unknown_t"}, {131, "refines"}, {132, "layer"},
    {133, "super"}, {134, "override"}, {135, "mixin"}, {136, "extends"},
    {137, "implements"}, {138, "interface"}, {139, "import"}, {200, "<white_space>"},
    {256, "//"}, {257, "/*"}, {258, "*/"}, {259, "<comment_text>"}, {500, "#"}, {501, "##"},
    // Wildcard words; the \do- and \any- words are made from kGrammarRules.
    {300, "\\and"}, {301, "\\or"}, {302, "\\xor"}, {303, "\\seq"}, {304, "\\if"},
    {305, "\\elif"}, {306, "\\endif"}, {307, "\\not"}, {308, "\\exact"}, {309, "\\first"},
    {310, "\\last"}, {311, "\\leaf"}, {312, "\\prune"}, {313, "\\collect"},
    {314, "\\nodename"}, {315, "\\element"},
    {356, "\\is-class"}, {357, "\\is-enum"}, {358, "\\is-typedef"},
};

// The C++ grammar rules that the wildcard words "\do-<rule>" (ids 316 on)
// and "\any-<rule>" (ids 336 on) name, in id order. The rule for the
// members of a class body is written in two pieces; the texts join them.
constexpr const char* kGrammarRules[] = {
    "expression", "expression-list", "id-expression", "identifier", "decl-specifier",
    "decl-specifier-seq", "init-declarator-list", "init-declarator", "declarator", "initializer",
    "parameter-declaration-clause", "function-body", "class-specifier", ("member-specifi" "cation"),
    "member-declaration", "base-clause", "ctor-initializer", "mem-initializer", "statement",
    "statement-seq"};
constexpr int32_t kRuleCount = sizeof(kGrammarRules) / sizeof(kGrammarRules[0]);
constexpr int32_t kFirstDoWord = 316;
constexpr int32_t kFirstAnyWord = kFirstDoWord + kRuleCount;
// The 20 rules give the \do- words ids 316 to 335 and the \any- words 336 to 355, right before
// "\is-class" at 356. Another rule would shift the \any- ids and run into 356, so it stops the
// build here.
static_assert(kFirstAnyWord == 336 && kFirstAnyWord + kRuleCount == 356);

// Entries of texts point into ruleWords of the same object, so a copy would still point into the
// original.
struct Table {
  const char* texts[kTableSize];
  StrItem* keys[kTableSize];
  // The longest word, "\any-parameter-declaration-clause", takes 34 bytes with its end; snprintf
  // would cut one that needs more than 40.
  char ruleWords[2 * kRuleCount][40];  // the texts of the \do- and \any- words
  Table() {
    // Every slot gets a text first, because the interning loop below reads the gaps too.
    for (int32_t i = 0; i < kTableSize; ++i) texts[i] = "";
    for (const Entry& e : kTexts) texts[e.id] = e.text;
    // The first 20 rounds make the \do- words, the rest the \any- words. With i = 23, the rule is
    // 23 % 20 = 3, "identifier", and "\any-identifier" goes to id 316 + 23 = 339.
    for (int32_t i = 0; i < 2 * kRuleCount; ++i) {
      const bool any = i >= kRuleCount;
      snprintf(ruleWords[i], sizeof(ruleWords[i]), "\\%s-%s", any ? "any" : "do",
               kGrammarRules[i % kRuleCount]);
      texts[kFirstDoWord + i] = ruleWords[i];
    }
    // Interning comes last, when both lists have filled in their texts.
    StrHashTable& strings = StrHashTable::instance();
    for (int32_t i = 0; i < kTableSize; ++i) keys[i] = strings.Insert(texts[i]);
  }
};

// The static local is initialized once even when several threads make the first call together; the
// others wait for it.
const Table& table() {
  static const Table* t = new Table();  // lives until exit, like the texts it interns
  return *t;
}

}  // namespace

const char* canonicalText(int32_t id) {
  if (id < 0 || id >= kTableSize) return "";
  return table().texts[id];
}

// Callers index this array themselves, without a range check: only 0 to kTableSize - 1 is valid.
StrItem* const* canonicalKeyTable() { return table().keys; }

// An id out of range gives a default DString; a gap within the range gives the interned empty
// text.
DString canonicalKey(int32_t id) {
  if (id < 0 || id >= kTableSize) return DString();
  return DString(table().keys[id]);
}

}  // namespace vexa
