// The delegation-interface header of a class split over binding units.
#include "codegen/delegation_interface_writer.h"

#include <cstring>

#include "codegen/code_writer.h"
#include "codegen/generated_file.h"
#include "codegen/template_marks.h"
#include "codegen/template_store.h"

namespace vexa {

// Collects bases and method texts for one class, then fills the header template with them and
// writes the result as a guarded file. The add methods and enterGeneratedMethod must run before
// write, which calls instantiate for the text and then splits it at the includes mark to fit
// further includes and forward declarations in between. Both leave the collected lists untouched.
// Access numbers without a word of their own count as public.
const char* baseAccessWord(int32_t access) {
  switch (access) {
    case 2: return "private";
    case 3: return "protected";
    case 4: return "mixin";
    default: return "public";
  }
}

// className is not cleared, so it must be set separately when the writer turns to another class.
void DelegationInterfaceWriter::reset() {
  interfaceMethods.Clear();
  baseSpecifiers.Clear();
  baseNames.Clear();
  generatedMethods_.Clear();
}

// A base named twice keeps the access of its first mention. The two lists grow together, so the
// same index in both means the same base.
void DelegationInterfaceWriter::addBase(const char* access, const String& name) {
  if (baseNames.IndexOf(name) >= 0) return;
  String specifier(access);
  specifier += " ";
  specifier += name;
  baseSpecifiers.Append(specifier);
  baseNames.Append(name);
}

void DelegationInterfaceWriter::addInterfaceMethod(const String& text) {
  interfaceMethods += "\t";
  interfaceMethods += text;
  interfaceMethods += "\n";
}

// True only the first time a key is seen; the caller adds the method's text only then, which keeps
// one declaration per key.
bool DelegationInterfaceWriter::enterGeneratedMethod(const String& key) {
  if (generatedMethods_.Contains(key.Text())) return false;
  generatedMethods_.Slot(key.Text()) = true;
  return true;
}

DelegationInterfaceText DelegationInterfaceWriter::instantiate(const DelegationInterfaceFacts& facts) const {
  // 1. A base with a delegation interface of its own; the first such base
  // is the one the template names.
  String layeredBase;
  // The order of addBase decides which layered base is found first. When isLayered is not set, no
  // base counts as layered.
  for (const String& name : baseNames)
    if (facts.isLayered && facts.isLayered(name)) {
      layeredBase = name;
      break;
    }
  bool hasBase = !layeredBase.IsEmpty();
  // 2.-4.
  String text = facts.templateText;
  if (hasBase) {
    text = fillTemplate(text, {{kMarkIfBase, String()}, {kMarkBaseName, layeredBase}});
  } else {
    text = fillTemplate(text, {{kMarkIfNotBase, String()}});
  }
  // Without run-time adaptation the lines of the mark stay comments.
  String storeObjectsOff("//");
  storeObjectsOff += kMarkIfStoreObjects;
  text = fillTemplate(text, {{kMarkIfStoreObjects, facts.runtimeAdapt ? String() : storeObjectsOff}});
  // 5.-7. The lists are the writer's; the instantiation works on copies,
  // so that it gives the same text however often it runs.
  Array<String> names = baseNames;
  Array<String> specifiers = baseSpecifiers;
  // Without a layered base, Class joins the bases even if others exist: a lone "public Widget"
  // gives ": public Widget, public Class".
  if (!hasBase) {
    names.Append(String("Class"));
    specifiers.Append(String("public Class"));
  }
  String clause;
  for (int32_t i = 0; i < specifiers.Count(); ++i) {
    clause += i == 0 ? ": " : ", ";
    clause += specifiers[i];
  }
  // Inserted after the clause is built, so the product-line type gets an include line but does not
  // become a base.
  names.Insert(0, facts.productLineType);
  // 8.
  DelegationInterfaceText result;
  for (const String& name : names) {
    // An empty product-line type would otherwise give an include of ".h".
    if (name.IsEmpty()) continue;
    result.includeText += "#include \"";
    result.includeText += name;
    result.includeText += ".h\"\n";
  }
  // 9.
  String includesMark(result.includeText);
  // The mark is put back behind the include lines because write looks for it to find where the
  // further includes belong.
  includesMark += kMarkIncludes;
  String decoratorName(className);
  decoratorName += "__Decorator";
  result.text = fillTemplate(text, {{kMarkClassName, className},
                                    {kMarkBaseClasses, clause},
                                    {kMarkIncludes, includesMark},
                                    {kMarkInterfaceName, className},
                                    {kMarkInterfaceMethods, interfaceMethods},
                                    {kMarkLayerInterfaceName, facts.productLineType},
                                    {kMarkDecoratorName, decoratorName},
                                    {kMarkInterfaceName, className},
                                    {kMarkDecoratorMethods, String()}});
  return result;
}

GeneratedFile* DelegationInterfaceWriter::write(const String& path, const DelegationInterfaceFacts& facts,
                                                const Array<String>& headerIncludes,
                                                const Array<String>& forwardDeclarations,
                                                const WriterOptions& options, const IncludeNames* filter) const {
  DelegationInterfaceText filled = instantiate(facts);
  GeneratedFile& file = *GeneratedFile::get(path.Text(), options);
  String fileName(file.name);
  if (!file.extension.IsEmpty()) {
    fileName += ".";
    fileName += file.extension;
  }
  CodeWriter writer(file);
  writer.guardBegin(fileName.Text());
  // Text up to the mark, with the base includes, goes out first; the rest waits until the
  // namespace is open.
  const char* mark = strstr(filled.text.Text(), kMarkIncludes);
  String after;
  if (mark) {
    uint32_t at = static_cast<uint32_t>(mark - filled.text.Text());
    file.write(filled.text.Left(at));
    after = filled.text.Mid(at + static_cast<uint32_t>(strlen(kMarkIncludes)));
  } else {
    // A template without the mark had nowhere to take the base includes, so they are written here;
    // an empty text gets none.
    if (!filled.text.IsEmpty()) file.write(filled.includeText);
    after = filled.text;
  }
  for (const String& line : facts.moduleIncludes) {
    file.write(line);
    file.write("\n");
  }
  for (const String& name : headerIncludes) {
    // The filter can turn a name into an empty one, which then gets no include line.
    String printed = filter ? includeName(*filter, name) : name;
    if (!printed.IsEmpty()) writer.includeLine(printed.Text());
  }
  // Includes must all be out by now, or the headers' contents would land inside the namespace.
  writer.openNamespace();
  for (const String& name : forwardDeclarations) writer.forwardDeclaration(name.Text());
  file.write(after);
  writer.guardEnd(fileName.Text());
  file.close();
  return &file;
}

}  // namespace vexa
