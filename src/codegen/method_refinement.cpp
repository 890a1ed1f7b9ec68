// Method refinement in the static generator: the earlier definitions of a
// refined method become inline helpers named after their feature, super
// calls call them (or the first base class), constructors and destructors
// are chained, and initializers gather in the final constructor.
#include "codegen/class_composition.h"
#include "codegen/initializer_list.h"
#include "codegen/parameter_names.h"
#include "codegen/static_layer_generator.h"
#include "codegen/token_edits.h"
#include "diagnostics/log_writer.h"
#include "frontend/file_model.h"
#include "frontend/module_sources.h"
#include "frontend/parameter_list.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "project/composed_class.h"
#include "project/file_sorting.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

Token* bodyOpen(const FunctionDefinition* d) { return d->body ? d->body->open() : nullptr; }
Token* bodyClose(const FunctionDefinition* d) { return d->body ? d->body->close : nullptr; }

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
// the parameter declarations or "NULL", after "pointcut " or "advice ".
String signatureText(const FunctionRecord* f, const FunctionDeclaration* d) {
  String text;
  if (f->kind == kFunctionPointcut) text += "pointcut ";
  if (f->kind == kFunctionAdvice) text += "advice ";
  text += f->name ? f->name->text : "";
  text += "(";
  bool any = false;
  if (d && d->signature) {
    for (SyntaxNode* child : d->signature->group->children) {
      if (!child || child->kind != kNodeParameter) continue;
      if (any) text += ", ";
      text += static_cast<ParameterNode*>(child)->text;
      any = true;
    }
  }
  if (!any) text += "NULL";
  text += ")";
  return text;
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
  for (Token* t = d->name->last; t && next < parts.Count(); t = t->prevToken()) {
    if (t->id == kTokIdentifier) {
      const String& part = parts[next++];
      t->text = DString(part.Text(), part.Length());
    }
    if (t == d->name->token) break;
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
  if (signatures_.Contains(signature.Text())) return true;
  FunctionDeclaration* E = f->declaration && f->declaration != D ? f->declaration : nullptr;

  String n = definitionName(f);
  if (!n.IsEmpty()) {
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
  processed.Slot(f) = true;
  signatures_.Slot(signature.Text()) = true;
  compositions.enter(&module, D);
  inSource_ = definedInSource(D);
  adjustSignature(kSignatureOfDefinition, D);
  if (E) adjustSignature(kSignatureOfDeclaration, E);
  inSource_ = false;
  return true;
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
    d->token = insertBefore(d->first(), rawToken(text));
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

void StaticLayerGenerator::adjustSignature(int32_t, FunctionDeclaration* d) {
  FunctionRecord* f = d->record;
  if (!f) return;
  if (f->next) {
    if (Token* o = findInHead(d, kTokOverride)) detach(o);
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
    if (!f->isConstructor) return;
  }
  if (f->isConstructor) addProductLineParameters(d);
}

void StaticLayerGenerator::addProductLineParameters(FunctionDeclaration* d) {
  if (!d->signature || !d->signature->group->open() || !composition) return;
  String text;
  bool split = !composition->hasOneClassFile();
  if (split) {
    text += module.className;
    text += "* pFinal, ";
  }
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
  Array<Initializer> items = readInitializers(*d);
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (items[i].name && items[i].name->text == "super" && items[i].first == items[i].name) {
      removeInitializer(*d, i);
      break;
    }
  }
  String text;
  String names = namedParameters(*d->declaration, ", ");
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
  if (next && next->definition && isRefinedInClassFile(function))
    moveInitializers(*d, *next->definition);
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
  String name = superCallName();
  if (!name.IsEmpty()) {
    detach(superToken);
    detach(separatorToken);
    nameToken->text = DString(name.Text(), name.Length());
    return;
  }
  if (!composedClass) return;
  for (Module* m : composedClass->modules) {
    if (!m->mainClass || !m->mainClass->hasBases()) continue;
    String base(m->mainClass->bases[0]->nameText());
    superToken->text = DString(base.Text(), base.Length());
    return;
  }
  reportMissingSuper(superToken);
}

void StaticLayerGenerator::reportMissingSuper(Token* superToken) {
  if (module.mixinApplied) {
    if (composedClass) composedClass->marks.notWritten = true;
    return;
  }
  LogWriter::reportWarningAt("invalid call to super - base class not found", superToken->location.Get());
}

}  // namespace vexa
