// The composition and writing of composed classes for the compiler run.
#include "codegen/static_class_generation.h"

#include "codegen/class_frame.h"
#include "codegen/delegation_interface_writer.h"
#include "codegen/dynamic_layer_generator.h"
#include "codegen/factory_constructor.h"
#include "codegen/layer_member_check.h"
#include "codegen/function_matching.h"
#include "codegen/include_sets.h"
#include "codegen/product_line.h"
#include "codegen/static_layer_generator.h"
#include "codegen/statistics.h"
#include "codegen/template_store.h"
#include "codegen/token_edits.h"
#include "core/thread_pool.h"
#include "diagnostics/log_writer.h"
#include "frontend/file_model.h"
#include "frontend/module_sources.h"
#include "frontend/source_file_record.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "output/find_composed_class.h"
#include "frontend/file_unit.h"
#include "platform/folders.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/layer_class_name.h"
#include "project/module.h"
#include "project/module_parser.h"
#include "project/project.h"

namespace vexa {

namespace {

Project* projectOf(const ComposedClass& c) {
  for (const Module* m : c.modules)
    if (m->feature && m->feature->project) return m->feature->project;
  return nullptr;
}

// The unit whose tokens the module's class text lives in.
Unit* unitOf(const Module& m) {
  if (!m.sources) return nullptr;
  if (m.sources->header() && m.sources->header()->unit()) return m.sources->header()->unit();
  if (m.sources->source()) return m.sources->source()->unit();
  return nullptr;
}

// The first token of the module's class declaration as printed: an access
// word written before it, else the class key (`refines` is gone by then,
// or stays in front when the module was never composed).
Token* classFirst(const ClassNode& c) {
  if (c.accessToken && c.accessToken->_belonging_to) return c.accessToken;
  if (c.refinesToken && c.refinesToken->_belonging_to) return c.refinesToken;
  return c.key();
}

// The last token of the class declaration: the ";" after its body, or the
// closing brace where none follows (Java-like files).
const Token* classLast(const ClassNode& c) {
  if (!c.body || !c.body->close) return nullptr;
  for (const Token* t = c.body->close->nextToken(); t; t = t->nextToken()) {
    if (t->kind == TokenKind::whitespace || t->isComment()) continue;
    return t->id == kTokSemicolon ? t : c.body->close;
  }
  return c.body->close;
}

// The language kind of the module's sources; C++ (1) when it has none.
int32_t languageKindOf(const Module* m) { return m && m->sources ? m->sources->languageKind() : 1; }

// The extension of the module's own header; "h" when it has none.
String ownHeaderExtension(const Module* m) {
  if (m && m->sources && m->sources->header()) return m->sources->header()->extension();
  return String("h");
}

// Include names as the product knows them.
class ProjectIncludeNames : public IncludeNames {
public:
  explicit ProjectIncludeNames(const Project& project) : project_(project) {}
  bool isKnownName(const String& name) const override { return project_.knownNames.Contains(name.Text()); }
  bool findClass(const String& name, bool& written, String& extension) const override {
    ComposedClass* const* found = project_.classes.Find(name.Text());
    if (!found || !*found) return false;
    written = !(*found)->marks.notWritten;
    const Module* first = (*found)->modules.IsEmpty() ? nullptr : (*found)->modules[0];
    extension = headerExtension(languageKindOf(first), ownHeaderExtension(first));
    return true;
  }

private:
  const Project& project_;
};

}  // namespace

String classFileBaseName(const ClassComposition& composition, const ClassFile& file) {
  if (!file.baseName.IsEmpty()) return file.baseName;
  String base = composition.composedClass->name;
  // Not prepared in this run: a split class's layers are named after their
  // units (its first module declares the class, as a module of a class
  // that has outputs does).
  if (composition.classFiles.Count() > 1) {
    base = layerClassName(base, file.bindingUnitName);
  }
  return base;
}

String moduleHeaderExtension(const ClassFile& file) { return ownHeaderExtension(file.firstModule()); }

String interfaceHeaderPath(const ComposedClass& c) {
  String path(c.record.outputFolder);
  path += c.name;
  path += ".h";
  return path;
}

String classFileFolder(const ClassComposition& composition, const ClassFile& file) {
  const ComposedClass& c = *composition.composedClass;
  if (composition.classFiles.Count() == 1 || file.modules.IsEmpty()) return c.record.outputFolder;
  const Module* first = file.firstModule();
  String folder = first->feature ? first->feature->outputFolder : String();
  String absolute = absoluteFolder(folder.Text());
  if (!absolute.IsEmpty()) folder = absolute;
  folder += "/";
  return folder;
}

namespace {

// The header of a class file under the name classFileBaseName gives it:
// the path the class's header is known by and claimed under.
String classFileHeaderPath(const ClassComposition& composition, const ClassFile& file) {
  int32_t kind = languageKindOf(file.firstModule());
  return headerPathOf(classFileFolder(composition, file), classFileBaseName(composition, file),
                      headerExtension(kind, moduleHeaderExtension(file)));
}

}  // namespace

String StaticClassGeneration::headerPath(ComposedClass& c) {
  if (c.record.outputFolder.IsEmpty()) return String();
  ClassComposition& composition = compositions_.of(c);
  if (composition.classFiles.IsEmpty()) return String();
  return classFileHeaderPath(composition, *composition.classFiles[0]);
}

int32_t StaticClassGeneration::classFileCount(ComposedClass& c) { return compositions_.of(c).classFiles.Count(); }

GeneratedOutput* StaticClassGeneration::output(GeneratedFile* file) {
  if (!file) return nullptr;
  GeneratedFileOutput*& slot = outputs_.Slot(file);
  if (!slot) slot = new GeneratedFileOutput(file);
  return slot;
}

GeneratedOutput* StaticClassGeneration::headerFile(ComposedClass& c, int32_t i) {
  ClassComposition& composition = compositions_.of(c);
  if (i < 0 || i >= composition.classFiles.Count()) return nullptr;
  return output(composition.classFiles[i]->header);
}

GeneratedOutput* StaticClassGeneration::interfaceFile(ComposedClass& c) {
  return output(compositions_.of(c).interfaceHeader);
}

GeneratedOutput* StaticClassGeneration::sourceFile(ComposedClass& c, int32_t i) {
  ClassComposition& composition = compositions_.of(c);
  if (i < 0 || i >= composition.classFiles.Count()) return nullptr;
  return output(composition.classFiles[i]->source);
}

bool StaticClassGeneration::parseModule(Module& module) {
  if (module.parsed) return true;  // a mixin application, parsed with its module
  if (!vexa::parseModule(module)) return false;
  noteKnownNames(module);
  return true;
}

void StaticClassGeneration::noteKnownNames(const Module& module) {
  Project* project = module.feature ? module.feature->project : nullptr;
  if (!project || project->knownNames.Count() == 0 || !module.sources) return;
  // The product knows a few names (PlCreate): equal texts are one
  // interned text, so a token is compared with each by address rather than
  // looked up by its text.
  constexpr int32_t kFewNames = 8;
  bool few = project->knownNames.Count() <= kFewNames;
  DString names[kFewNames];
  int32_t count = 0;
  if (few)
    for (const auto& entry : project->knownNames) names[count++] = DString(entry.key.Text());
  auto known = [&](const Token* t) {
    if (!few) return project->knownNames.Contains(t->text.Text());
    for (int32_t i = 0; i < count; ++i)
      if (t->text == names[i]) return true;
    return false;
  };
  for (const SourceFileRecord* file : {module.sources->header(), module.sources->source()}) {
    if (!file || !file->unit()) continue;
    if (file->unit()->tokens.takeWithoutKnownNames()) continue;  // found so when parsed ahead
    for (const Token* t = file->unit()->tokens.first(); t; t = t->nextToken()) {
      if (t->kind != TokenKind::identifier || !known(t)) continue;
      project->usedNames.Slot(t->text.Text()) = true;
      if (module.composedClass) knownNameUses_.Slot(module.composedClass).Slot(t->text.Text()) = true;
    }
  }
}

void StaticClassGeneration::linkFunctions(ComposedClass& c) {
  linkOwnFunctions(c);
  linkUses(c);
}

void StaticClassGeneration::linkOwnFunctions(ComposedClass& c) {
  ClassComposition& composition = compositions_.of(c);
  vexa::formClassFiles(composition);  // mixin applications joined the modules
  vexa::linkFunctions(c);
  composition.pendingUses.Clear();
  if (Project* project = projectOf(c)) findMemberUses(composition, compositions_, *project, composition.pendingUses);
}

void StaticClassGeneration::linkUses(ComposedClass& c) {
  ClassComposition& composition = compositions_.of(c);
  for (ClassComposition* used : composition.pendingUses) addUse(composition, *used);
  composition.pendingUses = Array<ClassComposition*>();
}

bool StaticClassGeneration::firstModuleIsRefinement(ComposedClass& c) {
  if (c.modules.IsEmpty() || !c.modules[0]->mainClass) return false;
  return c.modules[0]->mainClass->refines;
}

void StaticClassGeneration::formClassFiles(ComposedClass& c) { vexa::formClassFiles(compositions_.of(c)); }

void StaticClassGeneration::prepareClassFile(ClassComposition& composition, ClassFile& file) {
  const ComposedClass& c = *composition.composedClass;
  file.baseName = c.name;
  if (composition.classFiles.Count() > 1) {
    const Module* first = c.modules.IsEmpty() ? nullptr : c.modules[0];
    const Module* own = file.firstModule();
    if (first && first->mainClass && own) {
      file.baseName = layerClassName(file.baseName, file.bindingUnitName);
    }
  }
  file.headerIncludes.Clear();
  file.sourceIncludes.Clear();
  file.forwardDeclarations.Clear();
  file.bodyUses.Clear();
  addOnce(file.sourceIncludes, file.baseName);
  Project* project = projectOf(c);
  if (!project) return;
  checkFrames(file);
  NameUses uses;
  for (const Module* m : file.modules) {
    Unit* unit = unitOf(*m);
    if (!unit) continue;
    const Token* last = m->mainClass ? classLast(*m->mainClass) : nullptr;
    const Token* open = m->mainClass && m->mainClass->body ? m->mainClass->body->open() : nullptr;
    collectNameUses(unit->tokens.first(), last, c.name, project->classes, uses, open);
  }
  addNameUses(uses, file.headerIncludes, file.forwardDeclarations, file.sourceIncludes, &file.bodyUses);
}

void StaticClassGeneration::checkFrames(ClassFile& file) {
  // The composed header has a guard of its own.
  for (const Module* m : file.modules)
    if (languageKindOf(m) == 1)
      if (Unit* unit = unitOf(*m)) removeIncludeGuard(unit->tokens.first());
  // One class lives in one namespace: modules that disagree cannot be
  // composed into one class.
  const Module* first = nullptr;
  String firstNamespace;
  for (const Module* m : file.modules) {
    if (languageKindOf(m) != 1 || !m->mainClass) continue;
    String name = frameOf(*m->mainClass, classFirst(*m->mainClass)).namespaceName();
    if (!first) {
      first = m;
      firstNamespace = name;
      continue;
    }
    if (name == firstNamespace) continue;
    auto describe = [](const String& n) {
      if (n.IsEmpty()) return String("the global namespace");
      String text("namespace '");
      text += n;
      text += "'";
      return text;
    };
    String text("class '");
    text += m->className;
    text += "' is declared in ";
    text += describe(name);
    text += " here but in ";
    text += describe(firstNamespace);
    text += " in ";
    const Token* at = first->mainClass->nameToken();
    text += at && at->location ? at->location->file.Text() : "its first module";
    const Token* here = m->mainClass->nameToken();
    LogWriter::reportErrorAt(text.Text(), here ? here->location.Get() : nullptr);
    // Half of the class in one namespace and half in another would not
    // compile: nothing is written for it.
    if (m->composedClass) m->composedClass->marks.notWritten = true;
  }
}

void StaticClassGeneration::composeModules(ComposedClass& c) {
  ClassComposition& composition = compositions_.of(c);
  for (ClassFile* file : composition.classFiles) prepareClassFile(composition, *file);
  composition.delegationInterface().reset();
  if (composition.classFiles.Count() > 1 && !refuseTemplateLayers(composition)) {
    if (reportForeignMemberUses(composition)) {
      // The layers would not compile: nothing of the class is written.
      productLine_.refuseClass(c.name);
      c.marks.notWritten = true;
    } else {
      noteConstructors(composition);
    }
  }
  Array<Module*> modules = c.modules;
  for (Module* m : modules) composeModule(*m);
}

bool StaticClassGeneration::refuseTemplateLayers(ClassComposition& composition) {
  ComposedClass& c = *composition.composedClass;
  for (Module* m : c.modules) {
    if (!m->mainClass || languageKindOf(m) != 1) continue;
    if (!frameOf(*m->mainClass, classFirst(*m->mainClass)).isTemplate) continue;
    // Layers are made by the product line's factory methods, which are
    // virtual: they cannot make objects of a template's instances.
    String text;
    text.Format("class template '%s' cannot be split over binding units: its layers could not be made by the "
                "product line",
                c.name.Text());
    const Token* at = m->mainClass->nameToken();
    LogWriter::reportErrorAt(text.Text(), at ? at->location.Get() : nullptr);
    productLine_.refuseClass(c.name);
    c.marks.notWritten = true;
    return true;
  }
  return false;
}

void StaticClassGeneration::noteConstructors(ClassComposition& composition) {
  ComposedClass& c = *composition.composedClass;
  FactoryConstructor constructor = factoryConstructor(composition);
  composition.layerConstructorParameters = constructor.unusedDeclaration;
  if (constructor.matched) {
    productLine_.setConstructors(c.name, constructor.declarations, constructor.argumentLists,
                                 constructor.declarationsWithDefaults);
    composition.constructorListCount = constructor.declarations.Count();
    return;
  }
  // No factory method could make the class: neither it nor its layers
  // are written, and the run fails with the error reported.
  productLine_.refuseClass(c.name);
  c.marks.notWritten = true;
}

bool StaticClassGeneration::composeModule(Module& module) {
  if (!module.parsed || !checkNames(module)) return false;
  if (module.composedClass && compositions_.of(*module.composedClass).classFiles.Count() > 1) {
    DynamicLayerGenerator generator(module, compositions_, factoryMethods_);
    generator.prepare();
    return generator.generate();
  }
  StaticLayerGenerator generator(module, compositions_);
  generator.prepare();
  return generator.generate();
}

ClassFileLayout StaticClassGeneration::layoutOf(ClassComposition& composition, ClassFile& file) {
  ClassFileLayout layout;
  int32_t kind = languageKindOf(file.firstModule());
  String extension = moduleHeaderExtension(file);
  String folder = classFileFolder(composition, file);
  layout.baseName = file.baseName.IsEmpty() ? composition.composedClass->name : file.baseName;
  layout.headerPath = headerPathOf(folder, layout.baseName, headerExtension(kind, extension));
  layout.sourcePath = sourcePathOf(folder, layout.baseName, kind, extension);
  for (const Module* m : file.modules) {
    LayoutModule lm;
    lm.featureName = m->feature ? m->feature->name : String();
    lm.languageKind = languageKindOf(m);
    Unit* unit = unitOf(*m);
    lm.unitFirst = unit ? unit->tokens.first() : nullptr;
    if (const ClassNode* c = m->mainClass) {
      lm.classFirst = classFirst(*c);
      if (lm.languageKind == 1) {
        lm.frame = frameOf(*c, lm.classFirst);
        lm.classFirst = lm.frame.classFirst;
      }
      lm.bodyOpen = c->body ? c->body->open() : nullptr;
      lm.bodyClose = c->body ? c->body->close : nullptr;
      lm.refinement = c->refines;
    }
    layout.modules.Append(lm);
  }
  layout.headerIncludes = file.headerIncludes;
  layout.sourceIncludes = file.sourceIncludes;
  layout.forwardDeclarations = file.forwardDeclarations;
  layout.productLineMembers = composition.productLineMembers;
  layout.options = options_;
  return layout;
}

// A class's writing between its steps: the layouts of its class files
// and the include filter they print with.
struct StaticClassGeneration::ClassWrite : ClassFilesWrite {
  ClassWrite(const Project& project, ComposedClass& c) : names(project), composedClass(c) {}
  ~ClassWrite() override {
    // Dropped before its end: texts printed and held are never written.
    if (!ended)
      for (ClassFileLayout* layout : layouts)
        for (GeneratedFile* file : layout->files) file->discardHeld();
    for (ClassFileLayout* layout : layouts) delete layout;
  }
  ProjectIncludeNames names;
  ComposedClass& composedClass;
  Array<ClassFileLayout*> layouts;
  Array<int32_t> sourceNeeded;  // by layout: 1 when it has a source file
  bool apart = false;   // printed on its own, with its files held
  bool printed = false;
  bool ended = false;
};

StaticClassGeneration::~StaticClassGeneration() {
  for (auto& entry : outputs_) delete entry.value;
}

void StaticClassGeneration::writeClassFiles(ComposedClass& c) { endClassFiles(c, beginClassFiles(c, nullptr)); }

std::unique_ptr<ClassFilesWrite> StaticClassGeneration::layOutClassFiles(ComposedClass& c) {
  Project* project = projectOf(c);
  if (!project || c.record.outputFolder.IsEmpty()) return nullptr;
  auto write = std::make_unique<ClassWrite>(*project, c);
  layOut(compositions_.of(c), *write);
  return write;
}

void StaticClassGeneration::layOut(ClassComposition& composition, ClassWrite& write) {
  for (ClassFile* file : composition.classFiles) {
    auto* layout = new ClassFileLayout(layoutOf(composition, *file));
    layout->includeNames = &write.names;
    write.layouts.Append(layout);
    write.sourceNeeded.Append(layout->needsSource() ? 1 : 0);
  }
}

std::unique_ptr<ClassFilesWrite> StaticClassGeneration::beginClassFiles(ComposedClass& c,
                                                                        std::unique_ptr<ClassFilesWrite> laidOut) {
  ClassComposition& composition = compositions_.of(c);
  Project* project = projectOf(c);
  if (!project || c.record.outputFolder.IsEmpty()) return nullptr;
  std::unique_ptr<ClassWrite> write(static_cast<ClassWrite*>(laidOut.release()));
  if (!write) {
    write = std::make_unique<ClassWrite>(*project, c);
    layOut(composition, *write);
  }
  includeBodyUses(*project, composition);
  for (int32_t i = 0; i < composition.classFiles.Count(); ++i) {
    ClassFile* file = composition.classFiles[i];
    // The include sets as includeBodyUses completed them.
    ClassFileLayout& layout = *write->layouts[i];
    layout.headerIncludes = file->headerIncludes;
    layout.forwardDeclarations = file->forwardDeclarations;
    for (const String& n : file->headerIncludes)
      if (n != c.name) c.record.declNames.Slot(n) = true;
    for (const String& n : file->sourceIncludes)
      if (n != c.name && n != file->baseName) c.record.implNames.Slot(n) = true;
  }
  if (const HashMap<bool>* used = knownNameUses_.Find(&c))
    for (const auto& entry : *used) c.record.implNames.Slot(entry.key) = true;
  // Classes written later see this one as written (includeBodyUses).
  composition.written = true;
  // Printed apart only when no file of the class is shared with another
  // class or was written before in this run: then its text depends on
  // nothing that another class's writing changes.
  bool apart = composition.classFiles.Count() == 1 && !composition.hasDynamicPart;
  Array<GeneratedFile*> files;
  for (int32_t i = 0; i < write->layouts.Count(); ++i) {
    const ClassFileLayout& layout = *write->layouts[i];
    files.Append(GeneratedFile::get(layout.headerPath.Text(), layout.options));
    if (write->sourceNeeded[i]) files.Append(GeneratedFile::get(layout.sourcePath.Text(), layout.options));
  }
  for (GeneratedFile* file : files) {
    bool& claimed = filesClaimed_.Slot(file);
    // (A class written ahead opened its own files, which no other class
    // writes.)
    if (claimed || (file->opened && !write->printed)) apart = false;
    claimed = true;
  }
  write->apart = apart;
  if (!write->printed)
    for (ClassFileLayout* layout : write->layouts) layout->held = apart;
  return write;
}

bool StaticClassGeneration::printClassFiles(ClassFilesWrite& w) {
  auto& write = static_cast<ClassWrite&>(w);
  if (!write.apart) return false;
  if (!write.printed) printLayouts(compositions_.of(write.composedClass), write);
  return true;
}

void StaticClassGeneration::printLayouts(ClassComposition& composition, ClassWrite& write) {
  const ComposedClass& c = *composition.composedClass;
  for (ClassFileLayout* layout : write.layouts) writeHeads(*layout);
  for (ClassFileLayout* layout : write.layouts)
    for (int32_t i = 0; i < layout->modules.Count(); ++i) writeLayer(*layout, i);
  if (composition.hasDynamicPart && !c.modules.IsEmpty() && c.modules[0]->mainClass)
    writeDelegationInterface(composition, write.names);
  for (ClassFileLayout* layout : write.layouts) writeTails(*layout);
  write.printed = true;
}

void StaticClassGeneration::endClassFiles(ComposedClass& c, std::unique_ptr<ClassFilesWrite> w) {
  if (!w) return;
  auto& write = static_cast<ClassWrite&>(*w);
  ClassComposition& composition = compositions_.of(c);
  if (!write.printed) printLayouts(composition, write);
  for (int32_t i = 0; i < write.layouts.Count(); ++i) {
    ClassFileLayout& layout = *write.layouts[i];
    // Held files reach the disk now, in the order they were closed.
    for (GeneratedFile* file : layout.files) {
      file->commit();
      if (write.apart) file->releaseText();
    }
    composition.classFiles[i]->header = layout.header;
    composition.classFiles[i]->source = layout.source;
  }
  write.ended = true;
}

void StaticClassGeneration::plannedFiles(const ClassFilesWrite& w, Array<String>& paths) {
  const auto& write = static_cast<const ClassWrite&>(w);
  if (!write.apart) return;
  // What printLayouts opens and closes held: each layout's header, then
  // its source when it has one.
  for (int32_t i = 0; i < write.layouts.Count(); ++i) {
    paths.Append(write.layouts[i]->headerPath);
    if (write.sourceNeeded[i]) paths.Append(write.layouts[i]->sourcePath);
  }
}

void StaticClassGeneration::commitClassFiles(ClassFilesWrite& w) {
  auto& write = static_cast<ClassWrite&>(w);
  if (!write.printed) return;
  for (ClassFileLayout* layout : write.layouts)
    for (GeneratedFile* file : layout->files) {
      file->commit();
      file->releaseText();
    }
}

bool StaticClassGeneration::writesAhead(Project& project) {
  if (project.dynamic) return false;
  // One binding unit: no class is split over units, whatever modules
  // mixin applications join to a class while it is parsed.
  const Feature* first = nullptr;
  for (const Feature* feature : project) {
    if (!first) first = feature;
    else if (feature->bindingUnitName() != first->bindingUnitName()) return false;
  }
  for (auto& entry : project.classes) {
    ClassComposition& composition = compositions_.of(*entry.value);
    if (composition.classFiles.Count() != 1 || composition.hasDynamicPart) return false;
  }
  return true;
}

void StaticClassGeneration::outputPaths(ComposedClass& c, Array<String>& paths) {
  if (c.record.outputFolder.IsEmpty()) return;
  ClassComposition& composition = compositions_.of(c);
  for (const ClassFile* file : composition.classFiles) {
    paths.Append(classFileHeaderPath(composition, *file));
    paths.Append(sourcePathOf(classFileFolder(composition, *file), classFileBaseName(composition, *file),
                              languageKindOf(file->firstModule()), moduleHeaderExtension(*file)));
  }
}

void StaticClassGeneration::textDependencies(ComposedClass& c, Array<ComposedClass*>& included,
                                             Array<ComposedClass*>& bodyUses) {
  Project* project = projectOf(c);
  ClassComposition& composition = compositions_.of(c);
  if (!project) return;
  for (const ClassFile* file : composition.classFiles) {
    for (const String& name : file->bodyUses)
      if (ComposedClass* used = findComposedClass(*project, name))
        if (used != &c) bodyUses.Append(used);
    for (const Array<String>* names : {&file->headerIncludes, &file->sourceIncludes, &file->forwardDeclarations})
      for (const String& name : *names) {
        ComposedClass* const* found = project->classes.Find(name.Text());
        if (found && *found && *found != &c) included.Append(*found);
      }
  }
}

std::unique_ptr<ClassFilesWrite> StaticClassGeneration::writeAhead(ComposedClass& c) {
  if (c.marks.notWritten || c.record.outputFolder.IsEmpty()) return nullptr;
  Project* project = projectOf(c);
  if (!project) return nullptr;
  ClassComposition& composition = compositions_.of(c);
  // Its part in the product line is settled only after every class is
  // composed.
  if (composition.classFiles.Count() != 1 || composition.hasDynamicPart || composition.usesProductLine ||
      !composition.productLineMembers.IsEmpty())
    return nullptr;
  auto write = std::make_unique<ClassWrite>(*project, c);
  layOut(composition, *write);
  // Files some class of this run opened already are not the class's own.
  for (int32_t i = 0; i < write->layouts.Count(); ++i) {
    const ClassFileLayout& layout = *write->layouts[i];
    if (GeneratedFile::get(layout.headerPath.Text(), options_)->opened) return nullptr;
    if (write->sourceNeeded[i] && GeneratedFile::get(layout.sourcePath.Text(), options_)->opened) return nullptr;
  }
  write->apart = true;
  for (ClassFileLayout* layout : write->layouts) layout->held = true;
  printLayouts(composition, *write);
  // Nothing later in the run reads the class's tokens: its files are
  // printed, its models and records stay.
  for (const Module* m : c.modules) {
    if (!m->sources) continue;
    for (SourceFileRecord* record : {m->sources->header(), m->sources->source()})
      if (record && record->unit()) record->unit()->tokens.clear();
  }
  return write;
}

bool StaticClassGeneration::headerReaches(const Project& project, ComposedClass& from, const ComposedClass& to,
                                          AddressMap<bool>& seen) {
  if (&from == &to) return true;
  bool& visited = seen.Slot(&from);
  if (visited) return false;
  visited = true;
  // A class composed in this run but not written yet includes what its
  // value uses name; every other class what its record says.
  ClassComposition& composition = compositions_.of(from);
  if (from.marks.composed && !composition.written) {
    for (ClassFile* file : composition.classFiles)
      for (const String& name : file->headerIncludes)
        if (ComposedClass* next = findComposedClass(project, name))
          if (headerReaches(project, *next, to, seen)) return true;
    return false;
  }
  for (const auto& entry : from.record.declNames)
    if (ComposedClass* next = findComposedClass(project, entry.key))
      if (headerReaches(project, *next, to, seen)) return true;
  return false;
}

void StaticClassGeneration::includeBodyUses(const Project& project, ClassComposition& composition) {
  ComposedClass& own = *composition.composedClass;
  for (ClassFile* file : composition.classFiles) {
    if (!file->firstModule() || languageKindOf(file->firstModule()) != 1) continue;
    for (const String& name : file->bodyUses) {
      ComposedClass* used = findComposedClass(project, name);
      if (!used || used == &own) continue;
      // Including it would close a cycle of headers: the forward
      // declaration stays.
      AddressMap<bool> seen;
      if (headerReaches(project, *used, own, seen)) continue;
      addOnce(file->headerIncludes, name);
      for (int32_t i = 0; i < file->forwardDeclarations.Count(); ++i)
        if (file->forwardDeclarations[i] == name) {
          file->forwardDeclarations.Remove(i, 1);
          break;
        }
    }
  }
}

void StaticClassGeneration::writeDelegationInterface(ClassComposition& composition, const IncludeNames& names) {
  const ComposedClass& c = *composition.composedClass;
  Project* project = projectOf(c);
  DelegationInterfaceFacts facts;
  if (templates_) facts.templateText = templates_->get("DelegationInterface");
  facts.productLineType = project ? project->equationName : String();
  facts.runtimeAdapt = project && project->equation.runtimeAdapt;
  facts.isLayered = [this, project](const String& name) {
    ClassComposition* base = project ? compositions_.named(*project, name.Text()) : nullptr;
    return base && base->classFiles.Count() > 1;
  };
  for (ClassFile* file : composition.classFiles) {
    ClassFileLayout layout = layoutOf(composition, *file);
    for (const LayoutModule& module : layout.modules)
      for (const String& line : includeLinesBeforeClass(module))
        if (facts.moduleIncludes.IndexOf(line) < 0) facts.moduleIncludes.Append(line);
  }
  // The product-line interface declares the class's factory method with
  // the constructor's parameters: it includes the same headers.
  productLine_.setClassIncludes(c.name, facts.moduleIncludes);
  // What the layers include, the interface includes too; not itself and
  // not its layers, which include it.
  Array<String> includes;
  Array<String> declarations;
  auto own = [&](const String& name) {
    if (name == c.name) return true;
    for (const ClassFile* file : composition.classFiles)
      if (name == file->baseName) return true;
    return false;
  };
  for (const ClassFile* file : composition.classFiles)
    for (const String& name : file->headerIncludes)
      if (!own(name)) addOnce(includes, name);
  for (const ClassFile* file : composition.classFiles)
    for (const String& name : file->forwardDeclarations)
      if (!own(name) && includes.IndexOf(name) < 0) addOnce(declarations, name);
  composition.interfaceHeader =
      composition.delegationInterface().write(interfaceHeaderPath(c), facts, includes, declarations, options_, &names);
}

void StaticClassGeneration::decideProductLine(ComposedClass& c) { vexa::decideProductLine(compositions_.of(c), 0); }

void StaticClassGeneration::buildProductLineMembers(ComposedClass& c) {
  Project* project = projectOf(c);
  String type = project ? project->equationName : String();
  vexa::buildProductLineMembers(compositions_.of(c), type.Text());
}

namespace {

class EnteredByComposition : public EnteredDeclarations {
public:
  explicit EnteredByComposition(const Compositions& compositions) : compositions_(compositions) {}
  const Array<FunctionDeclaration*>* of(const Module& module) const override {
    return compositions_.entered(&module);
  }

private:
  const Compositions& compositions_;
};

}  // namespace

void StaticClassGeneration::printStatistics(Project& project) {
  EnteredByComposition entered(compositions_);
  vexa::printStatistics(project, &entered);
}

void StaticClassGeneration::claimClassOutputs(Project& project, OutputClaims& claims) {
  for (auto& entry : project.classes) {
    ComposedClass& c = *entry.value;
    if (c.record.outputFolder.IsEmpty() || c.modules.IsEmpty()) continue;
    ClassComposition& composition = compositions_.of(c);
    String producer("class ");
    producer += c.name;
    // A split class: its delegation interface, and one layer per unit
    // (named as the preparation of its class files names them).
    if (composition.classFiles.Count() > 1) {
      claims.claim(interfaceHeaderPath(c), producer);
    }
    for (ClassFile* file : composition.classFiles) {
      if (file->modules.IsEmpty()) continue;
      claims.claim(classFileHeaderPath(composition, *file), producer);
    }
  }
}

void StaticClassGeneration::composeDynamic(Project& project) {
  // The interface and the units' files hold what the classes with a
  // dynamic part gave while they were composed: without one composed in
  // this run nothing of theirs changed. The layer creation changes only
  // with a source read again (or a full rebuild, which writes all).
  bool anyDynamic = false;
  bool anyComposed = false;
  bool anyParsed = project.rebuildAll;
  for (auto& entry : project.classes) {
    if (entry.value->marks.marked) anyParsed = true;
    if (!compositions_.of(*entry.value).hasDynamicPart) continue;
    anyDynamic = true;
    if (entry.value->marks.composed) anyComposed = true;
  }
  bool classCodeComplete = anyDynamic ? anyComposed : anyParsed;
  // The files of the classes are claimed only when product-line files are
  // written that could collide with them.
  if (classCodeComplete || anyParsed) claimClassOutputs(project, productLine_.claims());
  productLine_.runDynamicComposition(project, classCodeComplete, anyParsed);
  GeneratedFile::closeAll();
  // The next run collects anew.
  productLine_.clear();
}

void StaticClassGeneration::closeGeneratedFiles() {
  knownNameUses_.Clear();  // in the records of the classes written now
  filesClaimed_.Clear();  // in the records of the classes written now
  for (auto& entry : outputs_) delete entry.value;
  outputs_.Clear();
  compositions_.forEach([](ClassComposition& composition) {
    for (ClassFile* file : composition.classFiles) {
      file->header = nullptr;
      file->source = nullptr;
    }
    composition.interfaceHeader = nullptr;
  });
  GeneratedFile::closeAll();
}

}  // namespace vexa
