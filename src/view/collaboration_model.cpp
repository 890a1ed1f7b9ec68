// The collaboration model: features, classes and what each module adds to
// its class or refines in it.
#include "view/collaboration_model.h"

#include <algorithm>
#include <cstring>

#include "core/hash_map.h"
#include "frontend/class_node.h"
#include "frontend/declaration_printer.h"
#include "frontend/file_model.h"
#include "frontend/module_sources.h"
#include "frontend/token_id.h"
#include "platform/folder_cache.h"
#include "platform/path_text.h"
#include "project/composed_class.h"
#include "project/equation_entry.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

const char* bindingOf(const EquationEntry& entry) {
  if (entry.dynamicLink) return "dynamiclink";
  return entry.dynamic ? "dynamicload" : "static";
}

// A path in slashes, its folder made absolute (kept as given when the
// folder cannot be resolved).
String absolutePath(const String& path, FolderCache& folders) {
  String slashed(path);
  toSlashes(slashed);
  String folder(".");
  String name(slashed);
  splitFolderAndName(slashed.Text(), folder, name);
  const String& absolute = folders.absolute(folder);
  return absolute.IsEmpty() ? slashed : joined(absolute, "/", name);
}

// A declaration as one line: line breaks and tabs made blanks, runs of
// blanks one, the word virtual taken out.
String oneLine(const String& text) {
  String line(text);
  line.ReplaceChar('\n', ' ');
  line.ReplaceChar('\r', ' ');
  line.ReplaceChar('\t', ' ');
  return tidyDeclarationText(line);
}

String variableText(const VariableNode& variable) {
  String text;
  DeclarationPrinter::instance().printType(variable.type, text);
  text += " ";
  text += variable.name->text;
  return oneLine(text);
}

// Whether the definition calls what it refines: a `super` in its
// initialiser list or its body.
bool callsSuper(const FunctionDefinition& definition) {
  Token* from = definition.initializerColon;
  if (!from && definition.body) from = definition.body->open();
  Token* last = definition.body ? definition.body->close : nullptr;
  for (Token* t = from; t; t = t->nextToken()) {
    if (t->id == kTokSuper) return true;
    if (t == last) break;
  }
  return false;
}

// The methods of the module's class that call super, in either of its
// files, into callers.
void findSuperCallers(const Module& module, const ClassNode& mainClass, AddressMap<bool>& callers) {
  AddressMap<bool> own;
  for (FunctionRecord* record : mainClass.functions) own.Slot(record) = true;
  for (SourceFileRecord* file : {module.sources->header(), module.sources->source()}) {
    FileModel* model = file ? file->model() : nullptr;
    if (!model) continue;
    for (const FunctionDefinition* definition : model->definitions) {
      FunctionRecord* record = definition->declaration ? definition->declaration->record : nullptr;
      if (record && own.Contains(record) && callsSuper(*definition)) callers.Slot(record) = true;
    }
  }
}

// The members the module's class declares, in order: a method that an
// earlier module has too (the function links of the class say so) or that
// calls super refines; every other member is added.
void fillMembers(const Module& module, CollaborationModule& out) {
  const ClassNode* c = module.mainClass;
  if (!c || !module.sources) return;
  AddressMap<bool> callers;
  findSuperCallers(module, *c, callers);
  AddressMap<bool> seen;
  for (const SyntaxNode* member : c->members) {
    if (member->kind == kNodeVariable) {
      out.adds.Append(variableText(*static_cast<const VariableNode*>(member)));
      continue;
    }
    if (member->kind != kNodeDeclaration) continue;
    const auto* declaration = static_cast<const FunctionDeclaration*>(member);
    FunctionRecord* record = declaration->record;
    if (!declaration->registered || !record) continue;
    bool& done = seen.Slot(record);
    if (done) continue;
    done = true;
    String text = oneLine(declarationText(*declaration, true));
    if (record->previous || callers.Contains(record))
      out.refined.Append(text);
    else
      out.adds.Append(text);
  }
}

CollaborationModule moduleOf(const Module& module, const AddressMap<int32_t>& featureIndex,
                             FolderCache& folders) {
  CollaborationModule out;
  if (const int32_t* index = featureIndex.Find(module.feature)) out.feature = *index;
  SourceFileRecord* header = module.sources ? module.sources->header() : nullptr;
  SourceFileRecord* source = module.sources ? module.sources->source() : nullptr;
  if (!header) std::swap(header, source);
  if (header) out.file = absolutePath(header->path(), folders);
  if (source) out.source = absolutePath(source->path(), folders);
  if (module.mainClass) {
    out.refines = module.mainClass->refines;
    out.line = module.mainClass->line();
  } else {
    // Without a class of its own, a module after the first refines.
    out.refines = module.previous != nullptr;
  }
  fillMembers(module, out);
  return out;
}

}  // namespace

CollaborationModel collaborationModel(const Project& project) {
  CollaborationModel model;
  model.product = project.equationName;
  model.equation = project.equation.path;
  toSlashes(model.equation);
  FolderCache folders;

  AddressMap<int32_t> featureIndex;
  for (int32_t i = 0; i < project.Count(); ++i) {
    const Feature& feature = *project[i];
    featureIndex.Slot(&feature) = i;
    CollaborationFeature out;
    out.name = feature.name;
    out.folder = folders.absolute(feature.folder);
    const EquationEntry& entry = *feature.entry;
    if (entry.dynamic) out.unit = entry.bindingUnitName();
    out.binding = bindingOf(entry);
    out.config = entry.configName;
    out.derivative = feature.derivative;
    out.derivativeOf = feature.foundIn;
    model.features.push_back(std::move(out));
  }

  std::vector<const ComposedClass*> classes;
  for (const auto& entry : project.classes) classes.push_back(entry.value);
  std::sort(classes.begin(), classes.end(), [](const ComposedClass* a, const ComposedClass* b) {
    return strcmp(a->name.Text(), b->name.Text()) < 0;
  });
  for (const ComposedClass* composed : classes) {
    CollaborationClass out;
    out.name = composed->name;
    for (const Module* module : composed->modules) out.modules.push_back(moduleOf(*module, featureIndex, folders));
    model.classes.push_back(std::move(out));
  }
  return model;
}

}  // namespace vexa
