// Decorator methods for the delegation interface.
#include "codegen/decorator_support.h"

#include <cstring>

#include "codegen/default_arguments.h"
#include "codegen/delegation_interface_writer.h"
#include "codegen/factory_constructor.h"
#include "codegen/factory_method_sink.h"
#include "codegen/parameter_names.h"
#include "codegen/template_marks.h"
#include "diagnostics/log_writer.h"
#include "frontend/declaration_printer.h"
#include "frontend/function_declaration.h"
#include "frontend/parameter_list.h"
#include "frontend/token_kind.h"
#include "frontend/token_id.h"
#include "project/binding_unit.h"
#include "project/feature.h"
#include "project/module.h"
#include "project/project.h"

namespace vexa {

namespace {

// Ends in null, as the word list carries no count. "static" is left out on purpose, since a static
// decorator method keeps that word.
const char* const kCleanedWords[] = {"__inline", "__forceinline", "inline", "virtual", "override", nullptr};
// Taken out separately, when a static method is turned into its virtual instance form.
const char* const kStaticWord[] = {"static", nullptr};

// Prints a declaration with the record's present name and every
// parameter named; with defaults, each parameter with the default
// argument its function's declarations give it.
class DecoratorPrinter : public DeclarationPrinter {
public:
  DecoratorPrinter(const FunctionDeclaration& d, bool withDefaults) : declaration_(d), withDefaults_(withDefaults) {}

  void printNode(const SyntaxNode* node, String& out) override {
    if (!node || node->kind != kNodeParameter) {
      DeclarationPrinter::printNode(node, out);
      return;
    }
    const auto* p = static_cast<const ParameterNode*>(node);
    out += p->text;
    String name;
    if (p->nameToken) {
      name = p->nameToken->text.Text();
    } else if (!strstr(p->text.Text(), "...")) {
      name = generatedParameterName(declaration_, position_);
      out += " ";
      out += name;
    }
    if (withDefaults_) {
      String value = p->defaultValue ? defaultArgumentText(*p) : chainDefault(declaration_.record, position_);
      if (!value.IsEmpty()) {
        out += " = ";
        out += value;
      }
    }
    ++position_;
    if (name.IsEmpty()) return;
    if (!arguments.IsEmpty()) arguments += ",";
    // The call to the layer below is the parameter's only use.
    arguments += forwardedArgument(*p, name.Text(), true);
  }

  // Marks the printer as inside a declaration while the parts are printed, then restores the
  // earlier state. The name comes from the record when there is one, so a renamed function is
  // printed under its present name.
  void printDeclaration(const FunctionDeclaration& d, String& out) override {
    bool outer = inDeclaration;
    inDeclaration = true;
    printTypePrefix(d.returnType, out);
    out += d.record && d.record->name ? d.record->name->text : d.nameText();
    if (d.signature) printNode(d.signature, out);
    inDeclaration = outer;
  }

  String arguments;

private:
  const FunctionDeclaration& declaration_;
  bool withDefaults_;
  int32_t position_ = 0;
};

// A function without a declaration or an owner does not count as private.
bool isPrivateMember(const FunctionRecord& f) {
  const FunctionDeclaration* d = f.declaration;
  return d && d->owner && d->access == kAccessPrivate;
}

}  // namespace

String objectCast(const String& className, const char* qualifiers) {
  bool isConst = false, isVolatile = false, rvalue = false;
  const char* q = qualifiers;
  while (*q) {
    if (*q == ' ') {
      ++q;
    } else if (strncmp(q, "const", 5) == 0) {
      isConst = true;
      q += 5;
    } else if (strncmp(q, "volatile", 8) == 0) {
      isVolatile = true;
      q += 8;
    } else if (strncmp(q, "&&", 2) == 0) {
      rvalue = true;
      q += 2;
    } else {
      ++q;
    }
  }
  String cast;
  if (!isConst && !isVolatile && !rvalue) return cast;
  cast = "static_cast<";
  if (isConst) cast += "const ";
  if (isVolatile) cast += "volatile ";
  cast += className;
  cast += rvalue ? "&&>" : "&>";
  return cast;
}

String cleanedDeclaration(const String& declaration, bool isStatic) {
  // The words go first, so a method already declared virtual does not get the word twice; the
  // blanks they leave behind are tidied at the end.
  String s = removeWords(declaration, kCleanedWords);
  if (!isStatic) {
    String v("virtual ");
    v += s;
    s = v;
  }
  return tidiedBlanks(s);
}

String decoratorDeclaration(const FunctionDeclaration& d, String& arguments, bool withDefaults) {
  DecoratorPrinter printer(d, withDefaults);
  String text;
  printer.printDeclaration(d, text);
  arguments = printer.arguments;
  return tidyDeclarationText(text);
}

// Looks for the name with a blank before it and "(" after it, so longer names that contain it do
// not match. For "int m(int m)" and "m" the match is at 3, the skipped blank makes the offset 4,
// and "int " + "Au_m" + "(int m)" is put together.
String renamedDeclaration(const String& declaration, const String& from, const String& to) {
  String find(" ");
  find += from;
  find += "(";
  const char* at = strstr(declaration.Text(), find.Text());
  uint32_t skip = 1;
  // A declaration that begins with the name has no blank before it, so the search text is compared
  // without its blank and nothing is skipped.
  if (!at && declaration.StartsWith(find.Text() + 1)) {
    at = declaration.Text();
    skip = 0;
  }
  if (!at) return declaration;
  uint32_t offset = static_cast<uint32_t>(at - declaration.Text()) + skip;
  String renamed = declaration.Left(offset);
  renamed += to;
  renamed += declaration.Mid(offset + from.Length());
  return renamed;
}

DecoratorTexts decoratorTexts(const String& className, const String& name, const String& declaration,
                              const String& arguments, bool isStatic, const String& layerClass) {
  DecoratorTexts texts;
  String cleaned = cleanedDeclaration(declaration, isStatic);
  if (!isStatic) {
    String call;
    const char* close = strrchr(cleaned.Text(), ')');
    String cast = objectCast(className, close ? close + 1 : "");
    if (!cast.IsEmpty()) {
      // The layer below is called with the method's own qualifiers, so
      // that the same overload answers.
      call.Format("%s(*below).%s(%s);", cast.Text(), name.Text(), arguments.Text());
    } else {
      call.Format("below->%s(%s);", name.Text(), arguments.Text());
    }
    // Below the bottom layer no layer of the object defines the method
    // (its unit is not in the product line): the call throws, as the
    // method of a switched-off feature does, rather than follow null.
    texts.decorator.Format("%s { if (%s* below = GetSuper_%s()) return %s throw (const char*)\"%s%s::%s\"; }",
                           cleaned.Text(), className.Text(), className.Text(), call.Text(), kMissingMethodText,
                           className.Text(), name.Text());
    return texts;
  }
  String instanceName(className);
  instanceName += "__";
  instanceName += name;
  String instance = renamedDeclaration(cleanedDeclaration(removeWords(declaration, kStaticWord), false), name,
                                       instanceName);
  String instanceCall, plainCall;
  instanceCall.Format("%s(%s);", instanceName.Text(), arguments.Text());
  plainCall.Format("%s(%s);", name.Text(), arguments.Text());
  // The static method takes the product-line object first.
  String withLine(cleaned);
  const char* open = strchr(cleaned.Text(), '(');
  if (open) {
    uint32_t at = static_cast<uint32_t>(open - cleaned.Text()) + 1;
    withLine = cleaned.Left(at);
    withLine += kMarkLayerInterfaceName;  // the product-line type, filled in with the template
    withLine += "& spl";
    if (!arguments.IsEmpty()) withLine += ", ";
    withLine += cleaned.Mid(at);
  }
  texts.decorator = withLine;
  texts.decorator += " { return spl.";
  texts.decorator += instanceCall;
  texts.decorator += " }";
  texts.superForwarder = instance;
  texts.superForwarder += " { return GetSuperDecorator()->";
  texts.superForwarder += instanceCall;
  texts.superForwarder += " }";
  texts.classForwarder = instance;
  texts.classForwarder += " { return ";
  texts.classForwarder += layerClass.IsEmpty() ? className : layerClass;
  texts.classForwarder += "::";
  texts.classForwarder += plainCall;
  texts.classForwarder += " }";
  return texts;
}

String decoratorKey(const String& name, const FunctionRecord& f, const String& declaration) {
  String key(name);
  key += "(";
  for (int32_t i = 0; i < f.signature.parameters.Count(); ++i) {
    const ParameterType& p = f.signature.parameters[i];
    if (!p.type) return declaration;
    if (i > 0) key += ",";
    key += p.type->text;
    key += ":";
    key.AppendNumber(static_cast<int64_t>(p.modifiers));
  }
  key += ")";
  key += f.signature.qualifierText();
  return key;
}

namespace {

// A member template: its declaration follows a template head, whose ">"
// is then the last significant token before it.
bool isMemberTemplate(const FunctionDeclaration& d) {
  // Walks back over whitespace and comments, and the first other token decides: ">" before "void
  // f()" means a template head, ";" does not. With no token before the declaration the answer is
  // false.
  for (const Token* t = d.first() ? d.first()->prevToken() : nullptr; t; t = t->prevToken()) {
    if (t->kind == TokenKind::whitespace || t->isComment()) continue;
    return t->id == kTokGreater || t->id == kTokShiftRight;  // "<...>>" closes two in one token
  }
  return false;
}

}  // namespace

bool DecoratorSupport::staticInOneUnit(const FunctionRecord& f) {
  String unit = feature_ ? feature_->bindingUnitName() : String();
  const FunctionRecord* r = &f;
  while (r->previous) r = r->previous;
  for (; r; r = r->next) {
    const Module* m = r->module;
    if (m && m->feature && m->feature->bindingUnitName() != unit) {
      staticPlaceText_ = "several binding units";
      return false;
    }
  }
  BindingUnit* record = feature_ && feature_->project ? feature_->project->bindingUnitOf(feature_) : nullptr;
  if (record && record->dynamicLink) {
    staticPlaceText_.Format("the unit %s, which a shared library brings", unit.Text());
    return false;
  }
  return true;
}

bool DecoratorSupport::forwardable(const FunctionRecord& f) {
  if (f.isStatic() && !staticInOneUnit(f)) {
    // A static method has no object, so no chain of layers whose units
    // could decide which definition answers. Refused, once however many
    // layers define it.
    String once("static ");
    once += f.name->text;
    if (writer_ && !writer_->enterGeneratedMethod(once)) return false;
    String text;
    text.Format("static method '%s' of class '%s' cannot be called through the layers of a class split over "
                "binding units: it has no object whose layers would answer, and it is defined in %s",
                f.name->text, className_.Text(), staticPlaceText_.Text());
    LogWriter::reportErrorAt(text.Text(), f.declaration->first()->location.Get());
    return false;
  }
  if (!isMemberTemplate(*f.declaration)) return true;
  // A member template cannot be virtual, so the delegation interface has
  // no way to pass a call on to the layers: refused rather than written
  // as a method that calls itself.
  String text;
  text.Format("member template '%s' of class '%s' cannot be called through the layers of a class split over "
              "binding units",
              f.name->text, className_.Text());
  LogWriter::reportErrorAt(text.Text(), f.declaration->first()->location.Get());
  return false;
}

void DecoratorSupport::addForLastDefinition(const FunctionRecord& f) {
  if (f.isConstructor || f.isDestructor || isPrivateMember(f) || !f.declaration || !f.name) return;
  if (!forwardable(f)) return;
  String arguments;
  String declaration = decoratorDeclaration(*f.declaration, arguments);
  String withDefaults = decoratorDeclaration(*f.declaration, arguments, true);
  String name(f.name->text);
  addDecoratorMethod(name, declaration, decoratorKey(name, f, declaration), arguments, f.isStatic(), &withDefaults);
}

void DecoratorSupport::addUnderName(const FunctionRecord& f, const String& earlierName) {
  if (f.isConstructor || f.isDestructor || !f.declaration || !f.name) return;
  if (!forwardable(f)) return;
  String arguments;
  String own(f.name->text);
  String declaration = renamedDeclaration(decoratorDeclaration(*f.declaration, arguments), own, earlierName);
  String withDefaults =
      renamedDeclaration(decoratorDeclaration(*f.declaration, arguments, true), own, earlierName);
  addDecoratorMethod(earlierName, declaration, decoratorKey(earlierName, f, declaration), arguments, false,
                     &withDefaults);
}

void DecoratorSupport::addDecoratorMethod(const String& name, const String& declaration, const String& key,
                                          const String& arguments, bool isStatic,
                                          const String* declarationWithDefaults) {
  if (!writer_) return;
  if (!writer_->enterGeneratedMethod(key)) {
    String text("already there: ");
    text += declaration;
    LogWriter::reportInfo(text.Text());
    return;
  }
  String text("not found: ");
  text += declaration;
  LogWriter::reportInfo(text.Text());
  // The interface's method is the one the program's calls see: it
  // declares the default arguments. The forwarders of a static method
  // are called with every argument.
  if (isStatic) {
    // Defined in one unit compiled into the program: the interface
    // declares it as the class does, and the unit's source defines it
    // as a call of the unit's layer.
    String interfaceDeclaration = cleanedDeclaration(declarationWithDefaults ? *declarationWithDefaults : declaration, true);
    interfaceDeclaration += ";";
    writer_->addInterfaceMethod(interfaceDeclaration);
    if (sink_ && feature_) {
      String qualified(className_);
      qualified += "::";
      qualified += name;
      String definition =
          renamedDeclaration(cleanedDeclaration(removeWords(declaration, kStaticWord), true), name, qualified);
      definition += " { return ";
      definition += layerClass_.IsEmpty() ? className_ : layerClass_;
      definition += "::";
      definition += name;
      definition += "(";
      definition += arguments;
      definition += "); }";
      sink_->addUnitDefinition(*feature_, definition);
    }
    return;
  }
  DecoratorTexts texts = decoratorTexts(className_, name, declaration, arguments, isStatic, layerClass_);
  if (declarationWithDefaults && *declarationWithDefaults != declaration) {
    DecoratorTexts defaulted =
        decoratorTexts(className_, name, *declarationWithDefaults, arguments, isStatic, layerClass_);
    texts.decorator = defaulted.decorator;
  }
  if (isStatic && sink_ && feature_) sink_->addStaticForwarders(*feature_, texts.superForwarder, texts.classForwarder);
  writer_->addInterfaceMethod(texts.decorator);
}

}  // namespace vexa
