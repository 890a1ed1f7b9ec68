// The parts of the layer generator that every generator shares: the
// function loops and the product-line edits in bodies.
#include "codegen/layer_generator.h"

#include "codegen/class_composition.h"
#include "codegen/token_edits.h"
#include "frontend/file_model.h"
#include "frontend/module_sources.h"
#include "frontend/token_id.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

// Walks the functions of one module, header model before source model, and makes the body edits
// that pass the product-line object along. Each loop calls beginFunction before the virtual step
// for a definition, because the body callbacks read the state it sets: whether the function is a
// constructor decides between "spl" and "GetSPL()". Composition, class file and project may be
// null here, so the callbacks test what they need and leave the tokens alone without it.
LayerGenerator::LayerGenerator(Module& module, Compositions& compositions)
    : module(module),
      feature(module.feature),
      composedClass(module.composedClass),
      previousModule(module.composedClass ? module.previous : nullptr),
      compositions(compositions),
      composition(module.composedClass ? &compositions.of(*module.composedClass) : nullptr),
      classFile(composition ? composition->classFileOf(&module) : nullptr),
      project(module.feature ? module.feature->project : nullptr) {}

FileModel* LayerGenerator::headerModel() const {
  if (!module.sources || !module.sources->header()) return nullptr;
  return module.sources->header()->model();
}

FileModel* LayerGenerator::sourceModel() const {
  if (!module.sources || !module.sources->source()) return nullptr;
  return module.sources->source()->model();
}

// Overwrites all state of the function handled before, also for a null record, so nothing carries
// over. The super name is taken from the previous definition; a destructor recorded as Foo gives
// "~Foo", and one already recorded as ~Foo gets no second tilde.
void LayerGenerator::beginFunction(FunctionRecord* f) {
  function = f;
  isConstructor = f && f->isConstructor;
  isDestructor = f && f->isDestructor;
  previousDefinition = f ? f->previous : nullptr;
  nextDefinition = f ? f->next : nullptr;
  superName.Clear();
  if (previousDefinition && previousDefinition->name) {
    const char* name = previousDefinition->name->text;
    if (previousDefinition->isDestructor && name[0] != '~') superName = "~";
    superName += name;
  }
}

// A false from processFunction ends both loops at once, leaving later definitions and the source
// model unhandled.
bool LayerGenerator::processFunctions() {
  for (FileModel* model : {headerModel(), sourceModel()}) {
    if (!model) continue;
    // Edits may add definitions to no model, but copy the list all the same.
    Array<FunctionDefinition*> definitions = model->definitions;
    for (FunctionDefinition* d : definitions) {
      beginFunction(d->declaration->record);
      if (!processFunction(d)) return false;
      // Runs only after processFunction has succeeded, and relies on isConstructor still
      // describing this definition.
      if (isConstructor) adjustInitializers(d);
    }
  }
  return true;
}

bool LayerGenerator::processDefinitions() {
  for (FileModel* model : {headerModel(), sourceModel()}) {
    if (!model) continue;
    Array<FunctionDefinition*> definitions = model->definitions;
    for (FunctionDefinition* d : definitions) {
      FunctionRecord* f = d->declaration->record;
      // A definition without a record cannot be looked up in the set, so it is always handled.
      if (f && processed.Contains(f)) continue;
      beginFunction(f);
      if (!processDefinition(d)) return false;
    }
  }
  return true;
}

const char* LayerGenerator::productLineArgument() const { return isConstructor ? "spl" : "GetSPL()"; }

String LayerGenerator::productLineType() const { return project ? project->equationName : String(); }

// Compares names only, in every module of the class that has a main class: one static overload is
// enough to answer true for all functions of that name.
bool LayerGenerator::hasStaticMethod(const char* className, const char* methodName) const {
  if (!project) return false;
  // Only a call into a class split over binding units is rewritten
  // (onStaticCall); the functions of any other class, which may be being
  // composed on another thread, are not looked at.
  ClassComposition* target = compositions.named(*project, className);
  if (!target || target->hasOneClassFile()) return false;
  ComposedClass* const* found = project->classes.Find(className);
  if (!found || !*found) return false;
  for (const Module* m : (*found)->modules) {
    if (!m->mainClass) continue;
    for (const FunctionRecord* r : m->mainClass->functions)
      if (r->isStatic() && r->name && r->name->name == methodName) return true;
  }
  return false;
}

// Puts the product-line object in front of the arguments: outside a constructor, X::f(a) becomes
// X::f(GetSPL(), a) and X::f() becomes X::f(GetSPL()). The token after the parenthesis has to be
// read before the insertion, since it decides whether a comma is needed.
void LayerGenerator::onStaticCall(Token* classToken, Token*, Token* followingToken) {
  if (!project || !composition) return;
  ClassComposition* target = compositions.named(*project, classToken->text.Text());
  if (!target || target->hasOneClassFile()) return;
  if (!followingToken || followingToken->id != kTokLeftParen) return;
  Token* after = nextSignificant(followingToken);
  String argument(productLineArgument());
  if (after && after->id != kTokRightParen) argument += ", ";
  insertAfter(followingToken, rawToken(argument));
  addUse(*composition, *target);
}

void LayerGenerator::onNew(Token* newToken, Token* classToken) {
  if (!project || !classToken) return;
  ClassComposition* target = compositions.named(*project, classToken->text.Text());
  if (target) rewriteNew(*target, newToken, classToken);
}

// For a class without a dynamic part, new X(a) becomes (new X(GetSPL(), a))->SetSplPtr(GetSPL())
// outside a constructor; a class with one is made by the factory call instead.
void LayerGenerator::rewriteNew(ClassComposition& target, Token* newToken, Token* classToken) {
  if (!project || !project->dynamic || !composition) return;
  // One of the two classes being split over several class files is enough to need the rewrite.
  if (!composition->hasOneClassFile() && !target.hasOneClassFile()) return;
  addUse(*composition, target);
  if (target.hasDynamicPart) {
    rewriteNewAsFactoryCall(newToken, classToken, target.composedClass->name);
    return;
  }
  Token* open = nextSignificant(classToken);
  // Without parentheses there is no argument list to extend, so new X stays as written, though the
  // use has been recorded by then.
  if (!open || open->id != kTokLeftParen) return;
  // The parenthesis that closes the arguments.
  Token* close = nullptr;
  // Counting starts at the opening parenthesis itself, so in new X(f(a), b) the one closing f(a)
  // brings the depth back to 1, not 0.
  int32_t depth = 0;
  for (Token* t = open; t; t = t->nextToken()) {
    if (t->id == kTokLeftParen) ++depth;
    if (t->id == kTokRightParen && --depth == 0) {
      close = t;
      break;
    }
  }
  if (!close) return;
  const char* argument = productLineArgument();
  String inner(argument);
  // Has to be decided before the insertions below, which would put a token between the two
  // parentheses.
  if (nextSignificant(open) != close) inner += ", ";
  String after(")->SetSplPtr(");
  after += argument;
  after += ")";
  Token* tokens[] = {insertBefore(newToken, rawToken("(")), insertAfter(open, rawToken(inner)),
                     insertAfter(close, rawToken(after))};
  // The three pieces form valid code only together, so they carry the same condition.
  for (Token* t : tokens) t->setCondition(&target.takesPart);
}

void LayerGenerator::rewriteNewAsFactoryCall(Token* newToken, Token* classToken, const String& className) {
  Token* after = nextSignificant(classToken);
  // Tested before any token is changed, so an array new keeps its text whole.
  if (after && after->id == kTokLeftBracket) return;
  String call(productLineArgument());
  call += ".New_";
  call += className;
  classToken->text = DString(call.Text(), call.Length());
  // The blank between new and the class goes with it.
  Token* next = newToken->nextToken();
  // The blank is found through the new token and so must go first; one that holds a line break
  // stays, as does a blank behind it.
  if (next && next != classToken && isBlankOrComment(next) && !hasLineFeed(next)) detach(next);
  detach(newToken);
  // New_X is a function, so new X without arguments needs the empty parentheses to become a call.
  if (!after || after->id != kTokLeftParen) insertAfter(classToken, rawToken("()"));
}

void LayerGenerator::onProductLineType(Token* nameToken) {
  if (nameToken->text == "SplType") {
    String type = productLineType();
    nameToken->text = DString(type.Text(), type.Length());
  }
}

}  // namespace vexa
