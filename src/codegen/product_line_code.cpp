// ProductLineCode: factory methods, static forwarders, the product-line
// interface, the layer implementations and the layer creation code.
#include "codegen/product_line_code.h"

#include "codegen/layer_creation_use.h"
#include "codegen/template_marks.h"
#include "codegen/template_store.h"
#include "diagnostics/log_writer.h"
#include "platform/folders.h"
#include "project/binding_unit.h"
#include "project/composed_class.h"
#include "project/feature.h"
#include "project/project.h"

namespace vexa {

namespace {

// The include name of a unit's header as PlCreate.h in the output
// directory sees it: the identifier, behind the folder of the unit's first
// feature where that lies below the output directory.
String unitIncludeName(const Project& project, const BindingUnit& unit) {
  String name;
  const Feature* first = unit.firstFeature;
  String base(project.outputDir);
  base += "/";
  // The base ends in "/", so a sibling such as /mem/out2 does not count as lying below /mem/out,
  // and the length test drops a folder that is the base and nothing more. With output directory
  // /mem/out and folder /mem/out/N, Mid(9) leaves N, and unit net becomes N/net.
  if (first && first->outputFolder.StartsWith(base.Text()) && first->outputFolder.Length() > base.Length()) {
    name = first->outputFolder.Mid(base.Length());
    name += "/";
  }
  name += unit.identifier;
  return name;
}

// Used both as the name looked up among the used names and as the name of the generated pair, so
// the two cannot drift apart.
const char kLayerCreationName[] = "PlCreate";

void removeTrailingLineFeeds(String& text) {
  // The length is tested before the character is read, so an empty text is not indexed; a text of
  // nothing but line feeds becomes empty.
  uint32_t n = text.Length();
  while (n > 0 && text[n - 1] == '\n') --n;
  if (n != text.Length()) text = text.Left(n);
}

}  // namespace

String unitShortName(const String& unitName) {
  // FindLast gives a negative position when there is no dot. In net.remote the dot is at 3, so
  // Mid(4) gives remote.
  int32_t dot = unitName.FindLast(".");
  return dot < 0 ? unitName : unitName.Mid(static_cast<uint32_t>(dot) + 1);
}

// The unit's identifier names the header and source written for it. The product-line header is
// entered here, and not with the first factory method, because a unit without any factory method
// needs it too.
UnitProductLine::UnitProductLine(BindingUnit* u, const String& productLineType) : unit(u) {
  layerPair.name = u->identifier;
  layerPair.addInclude(productLineType.Text());
}

ProductLineCode::~ProductLineCode() { clear(); }

void ProductLineCode::clear() {
  for (auto& entry : units_) delete entry.value;
  units_.Clear();
  claims_.clear();
  constructors_.Clear();
  classIncludes_.Clear();
}

UnitProductLine& ProductLineCode::unitRecord(BindingUnit& unit) {
  // The slot is taken by reference so that a new record lands in the map itself. Each record is
  // allocated on its own, so its address holds while the map grows and callers may keep the
  // reference until clear().
  UnitProductLine*& slot = units_.Slot(&unit);
  if (!slot) slot = new UnitProductLine(&unit, unit.equationName);
  return *slot;
}

// Unlike unitRecord this makes no record; null means that none was made for the unit since the
// last clear().
const UnitProductLine* ProductLineCode::findUnit(const BindingUnit& unit) const {
  UnitProductLine* const* found = units_.Find(&unit);
  return found ? *found : nullptr;
}

String ProductLineCode::templateText(const char* name) { return templates_ ? templates_->get(name) : String(); }

void ProductLineCode::addFactoryMethod(BindingUnit& unit, const String& className, const String& layerName,
                                       const String& baseInterface, const String& ctorArgDecl,
                                       const String& ctorArgs, const String* declaredWithDefaults, bool first) {
  UnitProductLine& record = unitRecord(unit);
  String method("New_");
  method += className;
  // The first factory of a class goes by its name (a later unit's
  // replaces an earlier one in the product-line interface); a further
  // one by its name and parameters.
  String key(method);
  if (!first) {
    key += "(";
    key += ctorArgDecl;
    key += ")";
  }
  if (record.factoryMethodNames.Contains(key)) return;
  record.factoryMethodNames.Slot(key) = true;

  String declaration = fillTemplate(templateText("layer_factorymethod_decl"), {
                                                                                  {kMarkClassInterfaceSlash, className},
                                                                                  {kMarkMethodNameSlash, method},
                                                                                  {kMarkCtorArgDeclSlash, declaredWithDefaults ? *declaredWithDefaults : ctorArgDecl},
                                                                              });
  if (first) declaration.ReplaceAll(kMarkIfFirstSlash, "");
  removeTrailingLineFeeds(declaration);
  record.factoryMethodDecls.Append(declaration);
  record.factoryMethodList.Append(method);
  record.roleNames.Append(first ? className : String());
  record.factoryMethodArgs.Append(ctorArgs);
  record.factoryMethodKeys.Append(key);

  String definition = fillTemplate(templateText("layer_factorymethod"), {
                                                                            {kMarkClassNameSlash, layerName},
                                                                            {kMarkClassInterfaceSlash, className},
                                                                            {kMarkMethodNameSlash, method},
                                                                            {kMarkBaseInterfaceSlash, baseInterface},
                                                                            {kMarkCtorArgDeclSlash, ctorArgDecl},
                                                                            {kMarkCtorArgsSlash, ctorArgs},
                                                                            {kMarkLayerNameSlash, unit.identifier},
                                                                        });
  // Each condition makes its own lines active; the others stay comments.
  definition.ReplaceAll(unit.precedingUnit() ? kMarkIfSuperSlash : kMarkIfNotSuperSlash, "");
  definition.ReplaceAll(baseInterface.IsEmpty() ? kMarkIfNotBaseSlash : kMarkIfBaseSlash, "");
  if (first) definition.ReplaceAll(kMarkIfFirstSlash, "");

  record.layerPair.addInclude(layerName.Text());
  record.factoryMethodsText += "\n//factory method for ";
  record.factoryMethodsText += className;
  record.factoryMethodsText += "\n";
  record.factoryMethodsText += definition;
}

void ProductLineCode::setConstructor(const String& className, const String& declaration, const String& arguments,
                                     const String& declarationWithDefaults) {
  Constructor& c = constructors_.Slot(className);
  c.declaration = declaration;
  c.arguments = arguments;
  c.declarationWithDefaults = declarationWithDefaults;
  // Noting a constructor lifts an earlier refusal of the class, and a later refusal stops it
  // again: the last call wins.
  c.refused = false;
}

void ProductLineCode::setConstructors(const String& className, const Array<String>& declarations,
                                      const Array<String>& arguments, const Array<String>& declarationsWithDefaults) {
  Constructor& c = constructors_.Slot(className);
  c = Constructor();
  for (int32_t i = 0; i < declarations.Count(); ++i) {
    if (i == 0) {
      c.declaration = declarations[0];
      c.arguments = arguments[0];
      c.declarationWithDefaults = declarationsWithDefaults[0];
      continue;
    }
    c.moreDeclarations.Append(declarations[i]);
    c.moreArguments.Append(arguments[i]);
    c.moreWithDefaults.Append(declarationsWithDefaults[i]);
  }
}

void ProductLineCode::refuseClass(const String& className) { constructors_.Slot(className).refused = true; }

void ProductLineCode::setClassIncludes(const String& className, const Array<String>& lines) {
  classIncludes_.Slot(className) = lines;
}

void ProductLineCode::addFactoryMethod(Feature& feature, const String& className, const String& layerName,
                                       const String& baseInterface, const String& constructorDeclaration,
                                       const String& constructorArguments) {
  BindingUnit* unit = feature.project ? feature.project->bindingUnitOf(&feature) : nullptr;
  if (!unit) return;
  const Constructor* noted = constructors_.Find(className);
  if (noted && noted->refused) return;
  if (noted && constructorDeclaration.IsEmpty() && constructorArguments.IsEmpty()) {
    addFactoryMethod(*unit, className, layerName, baseInterface, noted->declaration, noted->arguments,
                     &noted->declarationWithDefaults);
    for (int32_t i = 0; i < noted->moreDeclarations.Count(); ++i)
      addFactoryMethod(*unit, className, layerName, baseInterface, noted->moreDeclarations[i],
                       noted->moreArguments[i], &noted->moreWithDefaults[i], false);
    return;
  }
  addFactoryMethod(*unit, className, layerName, baseInterface, constructorDeclaration, constructorArguments);
}

void ProductLineCode::addStaticForwarders(Feature& feature, const String& superDecoratorText,
                                          const String& classForwarderText) {
  BindingUnit* unit = feature.project ? feature.project->bindingUnitOf(&feature) : nullptr;
  if (unit) addStaticForwarders(*unit, superDecoratorText, classForwarderText);
}

void ProductLineCode::addUnitDefinition(Feature& feature, const String& text) {
  BindingUnit* unit = feature.project ? feature.project->bindingUnitOf(&feature) : nullptr;
  if (!unit) return;
  UnitProductLine& record = unitRecord(*unit);
  record.unitDefinitions += "\n";
  record.unitDefinitions += text;
  record.unitDefinitions += "\n";
}

void ProductLineCode::addStaticForwarders(BindingUnit& unit, const String& superDecorator,
                                          const String& classForwarder) {
  UnitProductLine& record = unitRecord(unit);
  // The text through the layer below is the key: a second call with the same text but another
  // class forwarder adds nothing. The keys are kept because writeProductLineInterface later writes
  // them out as members.
  if (record.superDecoratorMethods.Contains(superDecorator)) return;
  record.superDecoratorMethods.Slot(superDecorator) = true;
  record.staticForwarders += "\t";
  record.staticForwarders += classForwarder;
  record.staticForwarders += "\n";
}

String ProductLineCode::outputFolder(const String& folder) {
  // When no absolute form is found the folder is used as given. The loop then strips final slashes
  // but stops at length 1, so the root "/" survives. Producers of one file must arrive at one
  // spelling of its path, or their claims would not meet.
  String absolute = absoluteFolder(folder.Text());
  String result = absolute.IsEmpty() ? folder : absolute;
  while (result.Length() > 1 && result[result.Length() - 1] == '/') result = result.Left(result.Length() - 1);
  return result;
}

// Only the header's path is claimed; it stands for the source as well, since both take the pair's
// name. On false the caller must not write the pair.
bool ProductLineCode::claimPair(const GeneratedPair& pair, const String& folder, const String& producer) {
  return claims_.claim(pair.headerPath(folder.Text()), producer);
}

void ProductLineCode::writeProductLineInterface(Project& project) {
  const String& type = project.equationName;
  GeneratedPair pair;
  pair.name = type;
  pair.addInclude("Feature");

  // Factory methods by name (a later unit's declaration replaces an
  // earlier one) and the forwarders of static methods, over the units of
  // the features that are bound at run time.
  struct Declaration {
    String text;
    String args;
    String method;
  };
  HashMap<Declaration> declarations;
  HashMap<bool> forwarders;
  for (Feature* feature : project) {
    if (feature->composeStatic || feature->meta) continue;
    BindingUnit* unit = project.bindingUnitOf(feature);
    const UnitProductLine* record = unit ? findUnit(*unit) : nullptr;
    if (!record) continue;
    for (int32_t i = 0; i < record->factoryMethodList.Count(); ++i)
      declarations.Slot(record->factoryMethodKeys[i]) = {record->factoryMethodDecls[i], record->factoryMethodArgs[i],
                                                         record->factoryMethodList[i]};
    for (const auto& entry : record->superDecoratorMethods) forwarders.Slot(entry.key) = true;
  }
  // The headers the classes' modules include, for the factories'
  // parameter types; in the order of the factories, each line once.
  String includeLines;
  Array<String> written;
  for (const auto& entry : declarations) {
    const Array<String>* lines = classIncludes_.Find(entry.value.method.Mid(4));
    if (!lines) continue;
    for (const String& line : *lines) {
      if (written.IndexOf(line) >= 0) continue;
      written.Append(line);
      includeLines += line;
      includeLines += "\n";
    }
  }
  String members;
  String delegation = templateText("layer_factorymethod_delegation");
  for (const auto& entry : declarations) {
    members += "\t";
    // The arguments of a factory whose class is made with them: a
    // delegation passes them on where its template asks for them.
    members += fillTemplate(delegation, {
                                            {kMarkMethodDeclSlash, entry.value.text},
                                            {kMarkInterfaceNameSlash, type},
                                            {kMarkMethodNameSlash, entry.value.method},
                                            {kMarkCtorArgsSlash, entry.value.args},
                                        });
    members += "\n";
    pair.addDeclaration(entry.value.method.Text() + 4);  // without "New_"
  }
  // The forwarders are called through the product-line object by the
  // interfaces' static methods: they must not stay behind "protected:".
  if (forwarders.Count() > 0) members += "public:\n";
  for (const auto& entry : forwarders) {
    members += "\t";
    members += entry.key;
    members += "\n";
  }

  // The class as the declaration printer renders it, up to its closing
  // "};", which follows the members above.
  String text;
  text.Format(
      "class %s : public Feature{\n"
      "public: %s& GetFinal(){\n{ return *((%s*)final); }}\n"
      "protected: %s* GetSuperDecorator(){\nreturn (%s*)super_layer;}\n",
      type.Text(), type.Text(), type.Text(), type.Text(), type.Text());
  if (!includeLines.IsEmpty()) {
    includeLines += text;
    text = includeLines;
  }
  text += members;
  text += "};";

  String folder = outputFolder(project.outputDir);
  String producer("the product-line interface ");
  producer += type;
  if (!claimPair(pair, folder, producer)) return;
  pair.write(folder.Text(), text, options_);
}

void ProductLineCode::writeLayerImplementation(Project& project, BindingUnit& unit) {
  UnitProductLine& record = unitRecord(unit);
  if (record.implWritten) return;
  record.implWritten = true;

  // One line of the role dispatch per class.
  String role("\n\t\telse if (strcmp(name,\"");
  role += kMarkNameSlash;
  role += "\")==0) return ";
  role += kMarkMethodSlash;
  role += "_Role();";
  String roles;
  int32_t roleCount = 0;
  for (int32_t i = 0; i < record.factoryMethodList.Count(); ++i) {
    if (record.roleNames[i].IsEmpty()) continue;  // a further factory of the class
    ++roleCount;
    roles += fillTemplate(role, {{kMarkNameSlash, record.roleNames[i]}, {kMarkMethodSlash, record.factoryMethodList[i]}});
  }
  String declarations;
  for (const String& declaration : record.factoryMethodDecls) {
    declarations += declaration;
    declarations += ";\n";
  }
  declarations += record.staticForwarders;
  String count;
  count.AppendNumber(roleCount);

  String header = fillTemplate(templateText("layerImpl"), {
                                                              {kMarkLayerNameSlash, unit.identifier},
                                                              {kMarkInterfaceNameSlash, project.equationName},
                                                              {kMarkLayerPrintNameSlash, unit.name},
                                                              {kMarkRoleCountSlash, count},
                                                          });
  if (unit.mopInfo) header.ReplaceAll(kMarkIfMetaInfoSlash, "");
  header.ReplaceAll(kMarkFactoryMethodDeclsSlash, declarations.Text());
  header.ReplaceAll(kMarkGeneralFactoryMethodsSlash, roles.Text());

  String source = fillTemplate(templateText("layerImplCpp"), {{kMarkLayerNameSlash, unit.identifier}});
  if (unit.dynamicLink) source.ReplaceAll(kMarkIfDynamicLinkSlash, "");
  record.layerPair.sourceText = record.factoryMethodsText;
  record.layerPair.sourceText += record.unitDefinitions;
  record.layerPair.sourceText += source;

  String folder = outputFolder(unit.firstFeature ? unit.firstFeature->outputFolder : project.outputDir);
  String producer("binding unit ");
  producer += unit.name;
  if (!claimPair(record.layerPair, folder, producer)) return;
  record.layerPair.write(folder.Text(), header, options_);
}

bool ProductLineCode::usesLayerCreation(const Project& project) const {
  for (const char* name : kLayerCreationNames)
    if (project.usedNames.Contains(name)) return true;
  // A class whose modules were not parsed in this run used it when its
  // record says so.
  for (const auto& entry : project.classes) {
    const ComposedClass& c = *entry.value;
    if (c.marks.marked) continue;
    for (const char* name : kLayerCreationNames)
      if (c.record.implNames.Contains(name) || c.record.declNames.Contains(name)) return true;
  }
  // The program's files that are appended or copied are read in every
  // run that gets here, so a run that appends none of them anew still
  // knows what they name.
  return otherFilesUseLayerCreation(project);
}

void ProductLineCode::writeLayerCreation(Project& project) {
  if (!usesLayerCreation(project)) return;
  String loaded = templateText("layer_create");
  String linked = templateText("layer_create_dll");
  String headerText = templateText("PlCreate");
  GeneratedPair pair;
  pair.name = kLayerCreationName;

  String body;
  String allNames;
  bool anyDynamicLink = false;
  // A unit is found by the last component of its name only when that
  // names no other unit: units D2 and D1.D2 are told apart by their
  // identifiers, D2 and D1_D2.
  HashMap<int32_t> nameUses;
  {
    AddressMap<bool> counted;
    for (Feature* feature : project) {
      BindingUnit* unit = project.bindingUnitOf(feature);
      if (!unit || counted.Contains(unit)) continue;
      counted.Slot(unit) = true;
      ++nameUses.Slot(unit->identifier);
      String shortName = unitShortName(unit->name);
      if (shortName != unit->identifier) ++nameUses.Slot(shortName);
    }
  }
  AddressMap<bool> handled;
  for (Feature* feature : project) {
    BindingUnit* unit = project.bindingUnitOf(feature);
    if (!unit || handled.Contains(unit)) continue;
    handled.Slot(unit) = true;
    String text = unit->dynamicLink ? linked : loaded;
    if (unit->dynamicLink) anyDynamicLink = true;
    String shortName = unitShortName(unit->name);
    if (*nameUses.Find(shortName) > 1) shortName = unit->identifier;
    text.ReplaceAll(kMarkLayerShortName, shortName.Text());
    text.ReplaceAll(kMarkLayerName, unit->identifier.Text());
    body += text;
    allNames += unit->identifier;
    allNames += "\\n\\\n";
    // The unit's files are written under its identifier, in the output
    // folder of its first feature: a folder of its own below the output
    // directory with -linkdir.
    pair.addInclude(unitIncludeName(project, *unit).Text());
  }
  if (anyDynamicLink) pair.addInclude("DynamicLinkFeature");
  body += "return 0;\n";
  pair.sourceText = fillTemplate(templateText("PlCreateImpl"), {
                                                                   {kMarkCreateLayerBody, body},
                                                                   {kMarkAllFeatureNames, allNames},
                                                               });

  String folder = outputFolder(project.outputDir);
  if (!claimPair(pair, folder, String("the layer creation PlCreate"))) return;
  pair.write(folder.Text(), headerText, options_);
}

void ProductLineCode::runDynamicComposition(Project& project, bool classCodeComplete, bool anyParsed) {
  if (classCodeComplete) writeProductLineInterface(project);
  // Files that are appended or copied are not parsed: one that names the
  // layer creation has it written whether or not a source was read again.
  if ((anyParsed || otherFilesUseLayerCreation(project))) writeLayerCreation(project);
  if (!classCodeComplete) return;
  for (Feature* feature : project)
    if (BindingUnit* unit = project.bindingUnitOf(feature)) writeLayerImplementation(project, *unit);
}

}  // namespace vexa
