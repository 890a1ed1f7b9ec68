// Method refinement in the static generator: the earlier definitions of a
// refined method become inline helpers named after their feature, super
// calls call them (or the first base class), constructors and destructors
// are chained, and initializers gather in the final constructor.
#include <cstring>

#include "codegen/class_composition.h"
#include "codegen/decorator_support.h"
#include "codegen/default_arguments.h"
#include "codegen/initializer_list.h"
#include "codegen/operator_names.h"
#include "codegen/parameter_names.h"
#include "project/refinement_checks.h"
#include "codegen/static_layer_generator.h"
#include "codegen/token_edits.h"
#include "diagnostics/log_writer.h"
#include "frontend/file_model.h"
#include "frontend/func_body_parser.h"
#include "frontend/module_sources.h"
#include "frontend/parameter_list.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/unit.h"
#include "project/composed_class.h"
#include "project/file_sorting.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

Token* bodyOpen(const FunctionDefinition* d) { return d->body ? d->body->open() : nullptr; }
Token* bodyClose(const FunctionDefinition* d) { return d->body ? d->body->close : nullptr; }

// Blanks the symbol of an operator's name (the tokens after `operator`
// through op.last), so that the word given to `operator` stands alone.
void blankOperatorSymbol(Token* operatorToken, const OperatorName& op) {
  for (Token* t = operatorToken->nextToken(); t && op.last; t = t->nextToken()) {
    blank(t);
    if (t == op.last) break;
  }
}

// The token that ends a declaration's head: its body's "{", the ":" of an
// initializer list, or its ";".
Token* headEnd(const FunctionDeclaration* d) {
  if (d->definition) {
    if (d->definition->initializerColon) return d->definition->initializerColon;
    if (Token* open = bodyOpen(d->definition)) return open;
  }
  return d->terminator;
}

// The first token with the id between the declaration's first token and
// the end of its head, or null.
Token* findInHead(const FunctionDeclaration* d, int32_t id) {
  Token* end = headEnd(d);
  for (Token* t = d->first(); t && t != end; t = t->nextToken())
    if (t->id == id) return t;
  return nullptr;
}

// Where a specifier written in front of a declaration goes: after its
// attribute-specifier sequence ("[[nodiscard]] [[deprecated]]"), which
// must come first. Returns the token to insert before.
Token* specifierPlace(const FunctionDeclaration* d) {
  Token* t = d->first();
  while (t && t->id == kTokLeftBracket) {
    Token* second = nextSignificant(t);
    if (!second || second->id != kTokLeftBracket) break;
    int32_t depth = 0;
    Token* close = nullptr;
    for (Token* u = t; u; u = u->nextToken()) {
      if (u->id == kTokLeftBracket) ++depth;
      else if (u->id == kTokRightBracket && --depth == 0) {
        close = u;
        break;
      }
    }
    if (!close) break;
    Token* after = nextSignificant(close);
    if (!after) break;
    t = after;
  }
  return t;
}

// Inserts a specifier text in front of a declaration, after its
// attributes.
void insertSpecifier(FunctionDeclaration* d, const char* text) {
  Token* place = specifierPlace(d);
  Token* inserted = insertBefore(place, rawToken(text));
  if (place == d->first()) d->token = inserted;
}

// Whether functions of the file the token comes from may be made inline:
// C and C++ files, or no file at all.
bool inlinableLanguage(const Token* t) {
  if (!t || !t->location) return true;
  String extension = lowerExtension(String(t->location->file.Text()));
  static const char* const kInlinable[] = {"h", "cpp", "c", nullptr};
  return extension.IsEmpty() || extensionIsOneOf(extension, kInlinable);
}

bool hasParameters(const FunctionDeclaration* d) {
  if (!d->signature) return false;
  for (SyntaxNode* child : d->signature->group->children)
    if (child && child->kind == kNodeParameter) return true;
  return false;
}

// The signature text the module's table is keyed by: "name(params)" with
// the parameter declarations or "NULL", after "pointcut " or "advice ",
// and the qualifiers of the object after it.
String signatureText(const FunctionRecord* f, const FunctionDeclaration* d) {
  String text;
  if (f->kind == kFunctionPointcut) text += "pointcut ";
  if (f->kind == kFunctionAdvice) text += "advice ";
  text += f->name ? f->name->text : "";
  text += "(";
  bool any = appendParameterTexts(text, d);
  if (!any) text += "NULL";
  text += ")";
  // Overloads on the object's qualifiers are different functions.
  if (d && d->signature) text += d->signature->qualifiers;
  return text;
}

// Whether the `operator` token begins a conversion function's name: a
// type follows it, not an operator's symbol (nor new or delete).
bool isConversion(const Token* operatorToken) {
  const Token* t = nextSignificant(const_cast<Token*>(operatorToken));
  return t && t->isWord() && t->id != kTokNew && t->id != kTokDelete;
}

// Whether the declarator names a conversion function.
bool namesConversion(const FunctionDeclaration* d) {
  if (!d->name) return false;
  for (Token* u = d->name->token; u; u = u->nextToken()) {
    if (u->id == kTokOperator) return isConversion(u);
    if (u == d->name->last) break;
  }
  return false;
}

// Takes `explicit` off a declaration's specifiers.
void dropExplicit(FunctionDeclaration* d) {
  if (Token* e = findInHead(d, kTokExplicit)) {
    Token* after = e->nextToken();
    if (e == d->first()) d->token = after;
    detach(e);
    if (after && after->kind == TokenKind::whitespace && !hasLineFeed(after)) {
      if (d->token == after) d->token = after->nextToken();
      detach(after);
    }
  }
}

// Gives the declarator the components of a qualified name, from the right.
// A "~" in the name is not written; the "~" token stays.
void renameDeclarator(FunctionDeclaration* d, const String& qualified) {
  if (!d->name) return;
  Array<String> parts;
  String rest(qualified);
  for (;;) {
    int32_t at = rest.FindLast("::");
    String part = at < 0 ? rest : rest.Mid(static_cast<uint32_t>(at) + 2);
    part.ReplaceAll("~", "");
    parts.Append(part);
    if (at < 0) break;
    rest = rest.Left(static_cast<uint32_t>(at));
  }
  int32_t next = 0;
  Token* t = d->name->last;
  // An operator's name: its `operator` token takes the new simple name and
  // the symbol after it goes.
  for (Token* u = d->name->token; u; u = u->nextToken()) {
    if (u->id == kTokOperator) {
      OperatorName op = readOperatorName(u);
      if (op.last && op.last == d->name->last && next < parts.Count()) {
        if (isConversion(u) && !isOperatorName(parts[next].Text())) {
          // A conversion function's type is the helper's return type.
          String type = op.text.StartsWith("operator") ? op.text.Mid(8) : op.text;
          type = String(type.SkipChars(" "));
          type += " ";
          // Before the whole declarator: X::operator T() becomes T X::A_operator_T().
          Token* typeToken = insertBefore(d->name->token, rawToken(type));
          if (d->token == d->name->token) d->token = typeToken;
        }
        const String& part = parts[next++];
        u->text = DString(part.Text(), part.Length());
        u->id = kTokIdentifier;
        blankOperatorSymbol(u, op);
        d->name->last = u;
        // A qualifier before it takes the other components.
        t = u == d->name->token ? nullptr : u->prevToken();
      }
      break;
    }
    if (u == d->name->last) break;
  }
  for (; t && next < parts.Count(); t = t->prevToken()) {
    if ((t->id == kTokGreater || t->id == kTokShiftRight) && t != d->name->token) {
      // A qualifier's template arguments ("Bag<T>::") are no component:
      // they are passed over whole.
      int32_t depth = 0;
      for (; t; t = t->prevToken()) {
        if (t->id == kTokGreater) ++depth;
        else if (t->id == kTokShiftRight) depth += 2;
        else if (t->id == kTokLess && --depth <= 0) break;
        if (t == d->name->token) break;
      }
      if (!t || t == d->name->token) break;
      continue;
    }
    if (t->id == kTokIdentifier) {
      const String& part = parts[next++];
      t->text = DString(part.Text(), part.Length());
    }
    if (t == d->name->token) break;
  }
}

// The `default` or `delete` token of a declaration written "= default"
// or "= delete" (after its parameter list), or null.
Token* defaultedOrDeleted(const FunctionDeclaration* d) {
  if (!d || !d->signature || !d->signature->group->close || !d->terminator) return nullptr;
  for (Token* t = d->signature->group->close->nextToken(); t && t != d->terminator; t = t->nextToken()) {
    if (t->id != kTokAssign) continue;
    Token* word = nextSignificant(t);
    if (word && (word->id == kTokDefault || word->id == kTokDelete)) return word;
    return nullptr;
  }
  return nullptr;
}

// The file and line of a declaration's name, "file:line".
String placeOf(const FunctionDeclaration* d) {
  String text;
  const Token* at = d->nameToken ? d->nameToken : d->first();
  if (at && at->location) {
    text += at->location->file.Text();
    text += ":";
    text.AppendNumber(at->location->line);
  }
  return text;
}

// The object-like macros a unit defines as `override` or `final`
// ("#define X_OVERRIDE override") enter `macros`.
void readSpecifierMacros(const Unit* unit, HashMap<bool>& macros) {
  if (!unit) return;
  for (const Token* t = unit->tokens.first(); t; t = t->nextToken()) {
    if (t->kind != TokenKind::preprocessor || t->id != kPreDefine) continue;
    // The words of the line: the name, then its replacement.
    const Token* name = nullptr;
    const Token* word = nullptr;
    int32_t words = 0;
    bool functionLike = false;
    for (const Token* u = t->nextToken(); u; u = u->nextToken()) {
      if (u->kind == TokenKind::whitespace && hasLineFeed(u)) break;
      if (isBlankOrComment(u)) continue;
      if (!name) {
        name = u;
        const Token* after = u->nextToken();
        functionLike = after && after->id == kTokLeftParen;
        continue;
      }
      word = u;
      ++words;
    }
    if (!name || functionLike || words != 1 || name->id != kTokIdentifier) continue;
    if (word->id == kTokOverride || (word->id == kTokIdentifier && word->text == "final"))
      macros.Slot(name->text.Text()) = true;
  }
}

// Whether t stands after `close` in close's token list. Lines decide; on
// the line of `close` the walk goes to the end of that line (inserted
// tokens, which have no line, are passed over).
bool liesAfter(const Token* t, const Token* close) {
  if (!t || !close || t->_belonging_to != close->_belonging_to) return false;
  if (t->line() != close->line()) return t->line() > close->line();
  for (const Token* u = close->nextToken(); u; u = u->nextToken()) {
    if (u == t) return true;
    if (u->location && u->line() != close->line()) break;
  }
  return false;
}

// The specifiers written on a declaration: `virtual` and `override`.
uint32_t writtenOn(const FunctionDeclaration* d) {
  uint32_t written = 0;
  if (!d) return written;
  if (findInHead(d, kTokVirtual)) written |= kWrittenVirtual;
  if (findInHead(d, kTokOverride)) written |= kWrittenOverride;
  return written;
}

// `final` written after the declarator name, or null.
Token* finalWord(const FunctionDeclaration* d) {
  Token* end = headEnd(d);
  Token* from = d->name ? d->name->last : d->nameToken;
  for (Token* t = from ? from->nextToken() : nullptr; t && t != end; t = t->nextToken())
    if (t->id == kTokIdentifier && t->text == "final") return t;
  return nullptr;
}

// Whether t names `name`: as an identifier, or as a word of inserted text
// (the call of the constructor before it in the chain).
bool mentions(const Token* t, const DString& name) {
  if (t->id == kTokIdentifier) return t->text == name;
  if (t->location || t->id != kTokStringValue) return false;
  const char* text = t->text.Text();
  uint32_t n = name.Length();
  for (const char* at = strstr(text, name.Text()); at; at = strstr(at + 1, name.Text())) {
    bool startsWord = at == text || !isNameChar(at[-1]);
    if (startsWord && !isNameChar(at[n])) return true;
  }
  return false;
}

// A constructor made a helper hands its initializers to the final one, so
// a parameter only they used is unused now: its name is printed as a
// comment ("int /*w*/"), which keeps the text readable and the compiler
// quiet.
void unnameUnusedParameters(FunctionDeclaration* d) {
  FunctionDefinition* definition = d->definition;
  if (!d->signature || !definition || !definition->body || !definition->body->close) return;
  for (SyntaxNode* child : d->signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    Token* name = static_cast<ParameterNode*>(child)->nameToken;
    if (!name || name->id != kTokIdentifier) continue;
    bool used = false;
    Token* from = definition->initializerColon ? definition->initializerColon : definition->body->open();
    for (Token* t = from; t && !used; t = t->nextToken()) {
      if (mentions(t, name->text)) used = true;
      if (t == definition->body->close) break;
    }
    if (used) continue;
    String text("/*");
    text += name->text.Text();
    text += "*/";
    name->text = DString(text.Text(), text.Length());
  }
}

}  // namespace

bool StaticLayerGenerator::definedInSource(const FunctionDeclaration* d) const {
  const Module* first = classFile ? classFile->firstModule() : &module;
  if (!first || !first->sources || first->sources->languageKind() != 1) return false;
  const ClassNode* c = module.mainClass;
  if (!c || !c->body || !c->body->close) return false;
  const Token* name = d->name ? d->name->token : d->nameToken;
  return liesAfter(name ? name : d->first(), c->body->close);
}

bool StaticLayerGenerator::isRefinedInClassFile(FunctionRecord* f) {
  return f && f->next && classFile && classFile->holds(f->next->module);
}

String StaticLayerGenerator::definitionName(FunctionRecord* f) {
  bool refined = isRefinedInClassFile(f);
  if (!refined && layerName_ == module.className) return String();
  String name(layerName_);
  name += "::";
  if (refined) {
    name += featurePrefix();
    name += "_";
  }
  if (f->isDestructor) {
    // An earlier destructor becomes a method of its own; "_destructor"
    // keeps it apart from the earlier constructor of the same feature.
    if (refined) {
      name += layerName_;
      name += "_destructor";
    } else {
      name += "~";
      name += layerName_;
    }
  } else if (f->isConstructor) {
    name += layerName_;
  } else if (refined && f->name && isOperatorName(f->name->text)) {
    name += operatorIdentifier(f->name->text);
  } else {
    name += f->name ? f->name->text : "";
  }
  return name;
}

bool StaticLayerGenerator::processDefinition(FunctionDefinition* d) {
  FunctionDeclaration* D = d->declaration;
  FunctionRecord* f = D ? D->record : nullptr;
  if (!f) return true;
  String signature = signatureText(f, D);
  // An alternative definition (another branch of a conditional) is
  // handled like the first, though its signature is the same.
  if (signatures_.Contains(signature.Text()) && !f->alternative) return true;
  FunctionDeclaration* E = f->declaration && f->declaration != D ? f->declaration : nullptr;

  String n = definitionName(f);
  if (!n.IsEmpty()) {
    // An earlier conversion function becomes a helper with its type as
    // return type; `explicit` would not compile on it.
    if (isRefinedInClassFile(f) && namesConversion(D)) {
      dropExplicit(D);
      if (E) dropExplicit(E);
    }
    renameDeclarator(D, n);
    if (E) renameDeclarator(E, n);
    int32_t at = n.FindLast("::");
    String simple = at < 0 ? n : n.Mid(static_cast<uint32_t>(at) + 2);
    if (!f->isDestructor || isRefinedInClassFile(f)) simple.ReplaceAll("~", "");
    NameRecord* name = internName(simple.Text());
    if (module.mainClass && D->owner == module.mainClass)
      module.mainClass->functions.rename(f, name);
    else
      f->name = name;
  }
  // The final definition of a refined method is the one the program
  // calls: where its declaration in the class body leaves out a default
  // argument an earlier declaration gives, the default is written there,
  // or a call that relies on it would pick another overload.
  if (n.IsEmpty() && f->previous) {
    FunctionDeclaration* inClass = E ? E : D;
    const ClassNode* c = module.mainClass;
    const Token* name = inClass->name ? inClass->name->token : inClass->nameToken;
    if (c && c->body && inClass->owner == c && !liesAfter(name ? name : inClass->first(), c->body->close))
      carryChainDefaults(inClass);
  }
  processed.Slot(f) = true;
  signatures_.Slot(signature.Text()) = true;
  compositions.enter(&module, D);
  inSource_ = definedInSource(D);
  adjustSignature(kSignatureOfDefinition, D);
  if (E) adjustSignature(kSignatureOfDeclaration, E);
  inSource_ = false;
  return true;
}

void StaticLayerGenerator::processDefaultedMembers() {
  if (!module.mainClass) return;
  for (FunctionRecord* f : module.mainClass->functions) {
    FunctionDeclaration* d = f->declaration;
    if (f->definition || !d || !(f->isConstructor || f->isDestructor) || !isRefinedInClassFile(f)) continue;
    Token* word = defaultedOrDeleted(d);
    if (!word || word->id != kTokDefault) continue;
    // A defaulted constructor or destructor refined later becomes a
    // helper with an empty body: the final constructor still initialises
    // the members, the final destructor still destroys them.
    beginFunction(f);
    String n = definitionName(f);
    renameDeclarator(d, n);
    int32_t at = n.FindLast("::");
    String simple = at < 0 ? n : n.Mid(static_cast<uint32_t>(at) + 2);
    simple.ReplaceAll("~", "");
    module.mainClass->functions.rename(f, internName(simple.Text()));
    Token* assign = previousSignificant(word);
    for (Token* t = assign; t && t != word; t = t->nextToken()) blank(t);
    word->text = DString("{}");
    word->id = kTokStringValue;
    if (d->terminator && d->terminator->id == kTokSemicolon) blank(d->terminator);
    processed.Slot(f) = true;
    adjustSignature(kSignatureOfDeclaration, d);
  }
}

void StaticLayerGenerator::dropSpecifierMacros(FunctionDeclaration* d) {
  if (!d->signature || !d->signature->group->close) return;
  if (!macrosRead_) {
    macrosRead_ = true;
    for (FileModel* model : {headerModel(), sourceModel()})
      if (model) readSpecifierMacros(model->unit, specifierMacros_);
  }
  // The words after the parameter list, up to a trailing return type, an
  // "=", the body or the ";": groups (noexcept(...), attributes) aside.
  Token* end = headEnd(d);
  int32_t depth = 0;
  for (Token* t = d->signature->group->close->nextToken(); t && t != end;) {
    Token* next = t->nextToken();
    if (t->id == kTokLeftParen || t->id == kTokLeftBracket) ++depth;
    else if ((t->id == kTokRightParen || t->id == kTokRightBracket) && depth > 0) --depth;
    else if (depth == 0 && (t->id == kTokArrow || t->id == kTokAssign)) break;
    else if (depth == 0 && t->id == kTokIdentifier && t->location) {
      Token* after = nextSignificant(t);
      bool takesGroup = after && after->id == kTokLeftParen;  // __attribute__((...)), a macro with arguments
      static const char* const kLanguageWords[] = {"noexcept", "throw", "final", "override", "requires", "try",
                                                   nullptr};
      bool languageWord = false;
      for (const char* const* w = kLanguageWords; *w && !languageWord; ++w) languageWord = t->text == *w;
      if (languageWord) {
        // The language's own words after a parameter list.
      } else if (specifierMacros_.Contains(t->text.Text())) {
        // Stands for `override` or `final`: neither applies to the helper.
        Token* before = t->prevToken();
        detach(t);
        if (before && before->kind == TokenKind::whitespace && !hasLineFeed(before)) detach(before);
      } else if (!takesGroup && d->record && !macroWarned_.Contains(d->record)) {
        macroWarned_.Slot(d->record) = true;
        String text;
        text.Format("'%s' stays on '%s', the renamed earlier definition of a refined method, where it may not apply",
                    t->text.Text(), d->record->name ? d->record->name->text : "");
        LogWriter::reportWarningAt(text.Text(), t->location.Get());
      }
    }
    t = next;
  }
}

void StaticLayerGenerator::makeInline(FunctionDeclaration* d) {
  FunctionRecord* f = d->record;
  if (f && f->kind == kFunctionPointcut) return;
  if (!inlinableLanguage(d->first())) return;
  const char* word = project && project->options.gpp ? "inline" : "__forceinline";
  Token* v = findInHead(d, kTokVirtual);
  if (inSource_) {
    // The definition is printed into the class's source file, where an
    // inline function could not be called from the header's methods or
    // from other sources: it stays an ordinary, non-virtual member.
  } else if (Token* existing = findInHead(d, kTokInline)) {
    existing->text = DString(word);
  } else if (v) {
    // `virtual` goes and `inline` takes its place.
    v->text = DString(word);
    v->id = kTokInline;
    v = nullptr;
  } else {
    String text(word);
    text += " ";
    insertSpecifier(d, text.Text());
  }
  if (v) {
    // The blank after it goes too.
    Token* after = v->nextToken();
    if (v == d->first()) d->token = after;
    detach(v);
    if (after && after->kind == TokenKind::whitespace && after->newlineCount() == 0) {
      if (d->token == after) d->token = after->nextToken();
      detach(after);
    }
  }
  if (!f) return;
  f->flags &= ~static_cast<uint32_t>(kFunctionVirtual);
  if (!inSource_) f->flags |= kFunctionInline;
}

uint32_t StaticLayerGenerator::writtenSpecifiers(const FunctionRecord* f) {
  uint32_t written = compositions.specifiersOf(f);
  if (written) return written;
  // Not composed yet (declared only): its tokens are as written.
  written = writtenOn(f->declaration);
  if (f->definition) written |= writtenOn(f->definition->declaration);
  if (f->isVirtual()) written |= kWrittenVirtual;
  return written;
}

void StaticLayerGenerator::keepVirtual(FunctionDeclaration* d) {
  FunctionRecord* f = d->record;
  const FunctionRecord* first = f;
  while (first->previous) first = first->previous;
  uint32_t introduced = writtenSpecifiers(first);
  if (!(introduced & kWrittenVirtual)) return;
  if (findInHead(d, kTokVirtual)) return;
  if (Token* o = findInHead(d, kTokOverride)) {
    // Overriding a base class's method: `override` is right as written.
    if (introduced & kWrittenOverride) return;
    // The method is introduced in this class: nothing to override.
    Token* before = o->prevToken();
    detach(o);
    if (before && before->kind == TokenKind::whitespace && !hasLineFeed(before)) detach(before);
  }
  insertSpecifier(d, "virtual ");
  f->flags |= kFunctionVirtual;
}

void StaticLayerGenerator::adjustSignature(int32_t kind, FunctionDeclaration* d) {
  FunctionRecord* f = d->record;
  if (!f) return;
  compositions.noteSpecifiers(f, writtenOn(d));
  // The final definition of a chain that started virtual stays virtual;
  // `virtual` goes on the declaration inside the class.
  if (!f->next && f->previous && (kind == kSignatureOfDeclaration || f->declaration == d) && !inSource_)
    keepVirtual(d);
  if (f->next) {
    if (Token* o = findInHead(d, kTokOverride)) detach(o);
    // `final` would not compile on the helper, which is no longer virtual.
    if (Token* fin = finalWord(d)) detach(fin);
    dropSpecifierMacros(d);
    if (f->isConstructor || f->isDestructor) {
      // Now a plain method: it returns nothing, and `explicit` would not
      // compile on it.
      if (Token* e = findInHead(d, kTokExplicit)) {
        if (e == d->first()) d->token = e->nextToken();
        detach(e);
      }
      Token* nameFirst = d->name ? d->name->token : d->nameToken;
      if (nameFirst) {
        Token* v = insertBefore(nameFirst, rawToken("void "));
        if (d->first() == nameFirst) d->token = v;
        if (f->isDestructor) {
          if (Token* tilde = findInHead(d, kTokTilde)) {
            if (d->name && d->name->token == tilde) d->name->token = tilde->nextToken();
            detach(tilde);
          }
        }
      }
    }
    if (inlineRefined) makeInline(d);
    if (f->isConstructor) unnameUnusedParameters(d);
    if (!f->isConstructor) return;
  }
  if (f->isConstructor) addProductLineParameters(d);
}

void StaticLayerGenerator::addProductLineParameters(FunctionDeclaration* d) {
  if (!d->signature || !d->signature->group->open() || !composition) return;
  // The constructor need not use them (a layer made by its factory, a
  // class that only passes the product line on): marked so that an unused
  // one gives no warning.
  String text;
  bool split = !composition->hasOneClassFile();
  if (split) {
    text += "[[maybe_unused]] ";
    text += module.className;
    text += "* pFinal, ";
  }
  text += "[[maybe_unused]] ";
  text += productLineType();
  text += "& spl";
  if (hasParameters(d)) text += ", ";
  Token* t = insertAfter(d->signature->group->open(), rawToken(text));
  if (!split) t->setCondition(&composition->takesPart);
}

bool StaticLayerGenerator::processFunction(FunctionDefinition* d) {
  if (!d->body || !bodyOpen(d)) return false;
  FunctionRecord* f = d->declaration ? d->declaration->record : nullptr;
  if (f && f->previous) {
    Token* word = defaultedOrDeleted(f->previous->declaration);
    if (word && word->id == kTokDelete) {
      // A deleted function has no definition to refine.
      String text("refinement of deleted function ");
      text += d->declaration->nameText();
      text += ". see declaration of refined function: ";
      text += placeOf(f->previous->declaration);
      const Token* at = d->declaration->nameToken ? d->declaration->nameToken : d->declaration->first();
      LogWriter::reportErrorAt(text.Text(), at ? at->location.Get() : nullptr);
      return false;
    }
  }
  if (f && f->isConstructor && !f->previous && !reportUnchainedSuper(d)) return false;
  if (f && f->isConstructor && !reportSuperInBody(d)) return false;
  if (f && f->previous) {
    if (f->isConstructor && !chainConstructor(d)) return false;
    if (f->isDestructor && !chainDestructor(d)) return false;
  }
  if (parsesBody(d)) {
    int32_t kind = module.sources ? module.sources->languageKind() : 1;
    FuncBodyParser parser(d, *this, kind, ownMethods());
    if (!parser.scan()) return false;
  }
  return checkFeatureActivity(d);
}

bool StaticLayerGenerator::chainConstructor(FunctionDefinition* d) {
  Token* open = bodyOpen(d);
  if (!open || open->id != kTokLeftBrace) return false;
  removeSuperInitializer(*d);
  String text;
  String names = chainedArguments(*d, ", ");
  text.Format("\n\t%s(%s);", superName.Text(), names.Text());
  insertAfter(open, rawToken(text));
  return true;
}

bool StaticLayerGenerator::chainDestructor(FunctionDefinition* d) {
  Token* close = bodyClose(d);
  if (!close || close->id != kTokRightBrace) return false;
  String name(superName);
  if (name.StartsWith("~")) name = name.Mid(1);
  String text;
  text.Format("\t%s();\n", name.Text());
  insertBefore(close, rawToken(text));
  return true;
}

const FunctionTable* StaticLayerGenerator::ownMethods() {
  return module.mainClass ? &module.mainClass->functions : nullptr;
}

void StaticLayerGenerator::adjustInitializers(FunctionDefinition* d) {
  addProductLineInitializers(d);
  FunctionRecord* next = nextDefinition;
  if (next && next->definition && isRefinedInClassFile(function)) {
    moveInitializers(*d, *next->definition);
    return;
  }
  // The final constructor holds the initializers of the whole chain: in
  // the order of the members' declarations, the order C++ runs them in.
  if (function && function->previous && classFile) {
    Array<String> members;
    for (const Module* m : classFile->modules)
      if (m->mainClass)
        for (const VariableNode* v : m->mainClass->variables)
          if (v->name) members.Append(String(v->name->text));
    orderInitializers(*d, members);
  }
}

void StaticLayerGenerator::addProductLineInitializers(FunctionDefinition* d) {
  if (project && module.mainClass) {
    for (const Initializer& item : readInitializers(*d)) {
      if (!item.name || !item.open || item.open->id != kTokLeftParen) continue;
      for (VariableNode* v : module.mainClass->variables) {
        if (!v->name || item.name->text != v->name->text) continue;
        if (!v->type.byValue() || !v->type.name) continue;
        ClassComposition* member = compositions.named(*project, v->type.name->text);
        if (!member) continue;
        String text("spl");
        if (nextSignificant(item.open) != item.last) text += ", ";
        Token* t = insertAfter(item.open, rawToken(text));
        if (member->hasOneClassFile()) t->setCondition(&member->takesPart);
      }
    }
  }
}

void StaticLayerGenerator::onSuperCall(Token* superToken, Token* separatorToken, Token* nameToken) {
  // In a "&&"-qualified method *this is an lvalue; the refined method,
  // qualified alike, is called on it as an rvalue.
  bool rvalueObject = function && function->signature.refQualifier == kRefRvalue;
  if (!checkSuperArguments(superToken, nameToken)) return;
  String name = superCallName();
  if (!name.IsEmpty()) {
    detach(superToken);
    detach(separatorToken);
    if (nameToken->id == kTokOperator && !isOperatorName(name.Text())) {
      // super::operator()(x) calls the helper: the symbol goes.
      blankOperatorSymbol(nameToken, readOperatorName(nameToken));
    }
    String cast = function && name.StartsWith("final->")
                      ? objectCast(module.className, function->signature.qualifierText())
                      : String();
    if (!cast.IsEmpty()) {
      // The earlier definition is reached through the final object, with
      // the qualifiers of the method: the same overload answers.
      cast += "(*final).";
      insertBefore(nameToken, rawToken(cast));
      name = name.Mid(7);
    } else if (rvalueObject) {
      insertBefore(nameToken, rawToken(rvalueThis()));
    }
    nameToken->text = DString(name.Text(), name.Length());
    return;
  }
  if (!composedClass) return;
  for (Module* m : composedClass->modules) {
    if (!m->mainClass || !m->mainClass->hasBases()) continue;
    String base(m->mainClass->bases[0]->nameText());
    superToken->text = DString(base.Text(), base.Length());
    if (rvalueObject) insertBefore(superToken, rawToken(rvalueThis()));
    return;
  }
  reportMissingSuper(superToken);
}

String StaticLayerGenerator::rvalueThis() const {
  String text = objectCast(layerName_, function ? function->signature.qualifierText() : " &&");
  text += "(*this).";
  return text;
}

void StaticLayerGenerator::reportMissingSuper(Token* superToken) {
  if (module.mixinApplied) {
    if (composedClass) composedClass->marks.notWritten = true;
    return;
  }
  // Left as written, super:: would reach g++: the cause is named and
  // nothing is written for the class.
  LogWriter::reportErrorAt(missingSuperText().Text(), superToken->location.Get());
  if (composedClass) composedClass->marks.notWritten = true;
}

bool StaticLayerGenerator::reportUnchainedSuper(FunctionDefinition* d) {
  const FunctionRecord* f = d->declaration ? d->declaration->record : nullptr;
  if (!f) return true;
  for (const Initializer& item : readInitializers(*d)) {
    if (!item.name || item.name->text != "super" || item.first != item.name) continue;
    const char* className = composedClass ? composedClass->name.Text() : module.className.Text();
    String text("super(...) in constructor ");
    text += functionText(className, *f);
    if (module.mainClass && !module.mainClass->refines) {
      text += ": this file introduces class ";
      text += className;
      text += ", so there is no earlier constructor to call; initialize a base class by its name instead";
    } else {
      text += " has no earlier constructor to call: no earlier feature defines a constructor of these parameters; "
              "a refined constructor runs the earlier one of the same parameters by itself, without super(...)";
    }
    LogWriter::reportErrorAt(text.Text(), item.name->location.Get());
    if (composedClass) composedClass->marks.notWritten = true;
    return false;
  }
  return true;
}

bool StaticLayerGenerator::reportSuperInBody(FunctionDefinition* d) {
  // In the Java-like dialects super(...) calls the base's constructor.
  int32_t kind = module.sources ? module.sources->languageKind() : kLanguageCpp;
  if (kind != kLanguageCpp && kind != kLanguageAspect) return true;
  Token* close = bodyClose(d);
  for (Token* t = bodyOpen(d); t && t != close; t = t->nextToken()) {
    if (t->id != kTokSuper || t->isComment() || t->kind == TokenKind::directive) continue;
    Token* open = nextSignificant(t);
    if (!open || open->id != kTokLeftParen) continue;
    const char* className = composedClass ? composedClass->name.Text() : module.className.Text();
    String text("super(...) in the body of constructor ");
    text += functionText(className, *d->declaration->record);
    text += " is no C++: a refined constructor runs the earlier one of the same parameters by itself; remove it";
    LogWriter::reportErrorAt(text.Text(), t->location.Get());
    if (composedClass) composedClass->marks.notWritten = true;
    return false;
  }
  return true;
}

namespace {

// The number of arguments of the call whose name is nameToken, or -1 when
// no argument list follows it.
int32_t argumentCount(Token* nameToken) {
  Token* open = nextSignificant(nameToken);
  if (!open || open->id != kTokLeftParen) return -1;
  int32_t depth = 0;
  int32_t count = 0;
  bool any = false;
  for (Token* t = nextSignificant(open); t; t = nextSignificant(t)) {
    if (t->id == kTokLeftParen || t->id == kTokLeftBracket || t->id == kTokLeftBrace) ++depth;
    else if (t->id == kTokRightBracket || t->id == kTokRightBrace) --depth;
    else if (t->id == kTokRightParen) {
      if (depth == 0) return any ? count + 1 : 0;
      --depth;
    } else if (t->id == kTokComma && depth == 0) {
      ++count;
    }
    any = true;
  }
  return -1;
}

void appendCount(String& text, int32_t n, const char* word) {
  if (n == 0) {
    text += "no ";
    text += word;
    text += "s";
    return;
  }
  text.AppendNumber(n);
  text += " ";
  text += word;
  if (n != 1) text += "s";
}

}  // namespace

bool StaticLayerGenerator::checkSuperArguments(Token* superToken, Token* nameToken) {
  const FunctionRecord* refined = function ? function->previous : nullptr;
  if (!refined || !refined->declaration || !refined->declaration->signature || nameToken->id != kTokIdentifier)
    return true;
  int32_t given = argumentCount(nameToken);
  if (given < 0) return true;
  // The refined method's parameters: those without a default value must
  // be passed; "..." takes any number more.
  int32_t least = 0;
  int32_t most = 0;
  bool variadic = false;
  for (SyntaxNode* child : refined->declaration->signature->group->children) {
    if (!child || child->kind != kNodeParameter) continue;
    const ParameterNode* p = static_cast<const ParameterNode*>(child);
    if (p->text == "void") continue;
    if (strstr(p->text.Text(), "...")) {
      variadic = true;
      continue;
    }
    ++most;
    if (!p->defaultValue) least = most;
  }
  if (given >= least && (variadic || given <= most)) return true;
  const char* className = composedClass ? composedClass->name.Text() : module.className.Text();
  // The refined record carries its helper's name by now: the method's
  // own name is the refining one's.
  String text("super::");
  text += function->name ? function->name->text : "";
  text += " in ";
  text += functionText(className, *function);
  text += " passes ";
  appendCount(text, given, "argument");
  text += ", but the refined method ";
  text += functionText(className, *refined, function->name);
  text += " in ";
  text += declarationPlace(refined->declaration);
  text += " takes ";
  if (least == most || variadic) {
    if (variadic) text += "at least ";
    appendCount(text, least, "argument");
  } else {
    text.AppendNumber(least);
    text += " to ";
    text.AppendNumber(most);
    text += " arguments";
  }
  text += "; pass one argument for each of its parameters";
  LogWriter::reportErrorAt(text.Text(), superToken->location.Get());
  if (composedClass) composedClass->marks.notWritten = true;
  return false;
}

String StaticLayerGenerator::missingSuperText() const {
  const char* className = composedClass ? composedClass->name.Text() : module.className.Text();
  String method = function ? functionText(className, *function) : String(className);
  String name(function && function->name ? function->name->text : "");
  String text("super::");
  text += name;
  text += " in ";
  text += method;
  if (module.mainClass && !module.mainClass->refines) {
    text += ": this file introduces class ";
    text += className;
    text += ", which has no base class, so super:: has nothing to call; super:: calls the method of an earlier "
            "feature from a refinement (refines class ";
    text += className;
    text += ")";
    return text;
  }
  // The nearest earlier definition of the name, which differs in its
  // parameters or qualifiers, since it is not the refined one.
  const FunctionRecord* near = nullptr;
  if (composedClass && function)
    for (const Module* m : composedClass->modules) {
      if (m == &module) break;
      if (!m->mainClass) continue;
      for (const FunctionRecord* r : m->mainClass->functions)
        if (r->name == function->name && r->kind == function->kind && r->declaration) near = r;
    }
  if (near) {
    text += " has no earlier method to call: ";
    text += functionText(className, *near);
    text += " in ";
    text += declarationPlace(near->declaration);
    text += " differs in its parameters or qualifiers; a refinement keeps those of the method it refines";
    return text;
  }
  text += " has no earlier method to call: no earlier feature defines ";
  text += className;
  text += "::";
  text += name;
  text += " and ";
  text += className;
  text += " has no base class; remove the super call";
  return text;
}

}  // namespace vexa
