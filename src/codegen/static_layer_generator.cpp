// The static generator's two steps, prepare and generate, and the moving
// of base specifiers to the class head that is printed.
#include "codegen/static_layer_generator.h"

#include "codegen/class_composition.h"
#include "codegen/feature_config_expansion.h"
#include "codegen/token_edits.h"
#include "frontend/file_model.h"
#include "frontend/module_sources.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "frontend/unit.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"
#include "project/sanitized_name.h"

namespace vexa {

String StaticLayerGenerator::featurePrefix() const {
  return feature ? sanitizedName(feature->name) : String();
}

String StaticLayerGenerator::layerName() { return module.className; }

void StaticLayerGenerator::prepare() {
  firstModuleOfClassFile = classFile ? classFile->firstModule() : &module;
  FuncBodyParser::registerName("SplType");
  reportNew = true;
  reportOwnCalls = true;
  layerName_ = layerName();
}

bool StaticLayerGenerator::generate() {
  ClassNode* c = module.mainClass;
  if (c && c->refinesToken) {
    // The blank after it goes too, so nothing is left in front of the
    // class that would count as text before it.
    Token* after = c->refinesToken->nextToken();
    detach(c->refinesToken);
    c->refinesToken = nullptr;
    if (after && after->kind == TokenKind::whitespace && after->newlineCount() == 0) detach(after);
  }
  if (c && layerName_ != module.className) {
    // The class name in the head, every component from the right.
    c->nameToken()->text = DString(layerName_.Text(), layerName_.Length());
  }
  openWithOwnAccess();
  // Their answers end the loops early; the error is reported already.
  processFunctions();
  processDefaultedMembers();
  processDefinitions();
  // The final-constructor check belongs to classes split over several
  // class files, which the dynamic generator composes.
  if (previousModule && c) moveBaseSpecifiers();
  if (c && feature && project && c->name && c->name->name == "DynamicFeatureConfig" &&
      feature->name.EndsWith("DynConditionalConfig")) {
    Array<String> names;
    project->equation.configNames(names);
    FileModel* model = headerModel();
    if (model && model->unit) expandFeatureConfig(model->unit->tokens.first(), names);
  }
  return true;
}

void StaticLayerGenerator::openWithOwnAccess() {
  ClassNode* c = module.mainClass;
  if (!c || !c->refines || !c->body || !c->body->open() || !classFile || classFile->firstModule() == &module) return;
  int32_t kind = module.sources ? module.sources->languageKind() : 1;
  if (kind != 1 && kind != 2) return;
  const char* label = nullptr;
  if (c->key()->id == kTokStruct) label = "public:";
  else if (c->key()->id == kTokClass) label = "private:";
  if (!label) return;
  Token* first = nextSignificant(c->body->open());
  if (!first || first == c->body->close) return;
  if (first->id == kTokPublic || first->id == kTokProtected || first->id == kTokPrivate) {
    Token* colon = nextSignificant(first);
    if (colon && colon->id == kTokColon) return;
  }
  // The layer's members come after the previous layer's in one class
  // body: without a label of their own they would take the access where
  // that text ended, not the one their head gives them.
  String text("\n");
  text += label;
  insertAfter(c->body->open(), rawToken(text));
}

void StaticLayerGenerator::moveBaseSpecifiers() {
  ClassNode* c = module.mainClass;
  Array<int32_t> moved;
  for (int32_t i = 0; i < c->bases.Count(); ++i)
    if (moveBaseSpecifier(c->bases[i])) moved.Append(i);
  if (moved.IsEmpty()) return;
  if (moved.Count() == c->bases.Count()) {
    detachRange(c->baseColon, c->bases.Last()->last);
    c->baseColon = nullptr;
    c->bases.Clear();
    return;
  }
  for (int32_t k = moved.Count() - 1; k >= 0; --k) {
    int32_t i = moved[k];
    if (i == 0)
      detachRange(c->bases[0]->first(), c->bases[1]->first()->prevToken());
    else
      detachRange(c->bases[i - 1]->last->nextToken(), c->bases[i]->last);
    c->bases.Remove(i, 1);
  }
}

// Only the first module's head is printed, so a base written on any
// refinement goes there. A first module without a class declaration has no
// head to take it: the specifier stays where it is.
bool StaticLayerGenerator::moveBaseSpecifier(BaseNode* base) {
  if (!previousModule) return false;
  Module* target = firstModuleOfClassFile;
  if (!target || target == &module || !target->mainClass || !target->mainClass->body) return false;
  ClassNode* head = target->mainClass;
  Token* brace = head->body->open();
  bool hadBases = head->baseColon != nullptr || head->hasBases();
  Token* separator = insertBefore(brace, hadBases ? commaToken() : rawToken(":"));
  insertBefore(brace, blankToken());
  Token* copyFirst = nullptr;
  Token* copyLast = nullptr;
  for (Token* t = base->first(); t; t = t->nextToken()) {
    Token* copy = insertBefore(brace, t->clone());
    if (!copyFirst) copyFirst = copy;
    copyLast = copy;
    if (t == base->last) break;
  }
  if (!head->baseColon) head->baseColon = separator;
  FileModel* model = target->sources && target->sources->header() ? target->sources->header()->model() : nullptr;
  if (model) head->bases.Append(model->make<BaseNode>(copyFirst, copyLast, base->access, base->name));
  return true;
}

}  // namespace vexa
