// DeclarationPrinter: printing model nodes as C++ text.
#include "frontend/declaration_printer.h"

#include <cstring>

#include "frontend/token_text.h"

namespace vexa {

namespace {

// An access value other than the three named ones, an unset or unknown one included, reads as
// "public".
const char* accessWord(int32_t access) {
  switch (access) {
    case kAccessPrivate: return "private";
    case kAccessProtected: return "protected";
    case kAccessMixin: return "mixin";
    default: return "public";
  }
}


// The simple name of a declaration ("f" of "X::f").
const char* simpleName(const FunctionDeclaration& d) {
  // The record's name comes first because nameText() may carry a qualifier; a declaration not yet
  // tied to a named record falls back to it.
  if (d.record && d.record->name) return d.record->name->text;
  return d.nameText();
}

}  // namespace

// The factory is asked once, at the first call, so the form of the printer is fixed from then on.
// The text functions at the end of the file share this one object and with it the inDeclaration
// state.
DeclarationPrinter& DeclarationPrinter::instance() {
  static DeclarationPrinter* printer = DeclarationPrinterFactory().create();  // lives until exit
  return *printer;
}

// Each leading word brings its own blank, so a type with only the const flag gives "const ".
// type.name is read only when the type is not unnamed.
void DeclarationPrinter::printType(const TypeRecord& type, String& out) {
  if (type.isStatic) out += "static ";
  if (type.isVirtual) out += "virtual ";
  if (type.isConst) out += "const ";
  if (!type.isUnnamed()) out += type.name->name;
  if (type.indirection == kIndirectionPointer) out += "*";
  else if (type.indirection == kIndirectionReference) out += "&";
}

// Leaves exactly one blank between type and name: "int" becomes "int ", while an unnamed virtual
// type already ends in one ("virtual "). A type that prints nothing adds nothing, so the name gets
// no stray blank before it.
void DeclarationPrinter::printTypePrefix(const TypeRecord& type, String& out) {
  String t;
  printType(type, t);
  if (t.IsEmpty()) return;
  out += t;
  if (!t.EndsWith(" ")) out += " ";
}

// While printDeclaration runs it has already written the name, so only the signature follows here.
// A null signature shows as "<NULL>", whereas printDeclaration leaves it out.
void DeclarationPrinter::printDeclarator(const FunctionDeclaration& d, String& out) {
  if (!inDeclaration) out += simpleName(d);
  printNode(d.signature, out);
}

void DeclarationPrinter::printAccess(int32_t access, String& out) {
  out += accessWord(access);
  out += ": ";
}

void DeclarationPrinter::printBase(const BaseNode& base, String& out) {
  out += "public ";
  out += base.nameText();
}

void DeclarationPrinter::printVariable(const VariableNode& v, String& out) {
  printAccess(v.access, out);
  String t;
  printType(v.type, t);
  out += t;
  out += " ";
  out += v.name->text;
  out += ";";
}

void DeclarationPrinter::printBody(const BlockNode& body, String& out) {
  out += "{\n";
  // The braces are written by hand, so the walk starts after the opening token and stops before
  // the closing one. Without an opening token the body is just the two braces; without a closing
  // one the walk runs to the end of the token list.
  const Token* open = body.open();
  for (const Token* t = open ? open->nextToken() : nullptr; t && t != body.close; t = t->nextToken()) {
    StringOutput sink(out);
    t->print(sink);
  }
  out += "}";
}

void DeclarationPrinter::printParameters(const GroupNode& group, String& out) {
  out += "(";
  bool first = true;
  for (const SyntaxNode* c : group.children) {
    // Null children are passed over before the separator is written: the children null, a, null, b
    // give a, one separator, b.
    if (!c) continue;
    if (!first) out += parameterSeparator;
    printNode(c, out);
    first = false;
  }
  out += ")";
}

void DeclarationPrinter::printMembers(const ClassNode& c, String& out) {
  for (const SyntaxNode* m : c.members) {
    // Function declarations take the member form; the other kinds, and null as "<NULL>", go
    // through printNode. The separator follows each member, the last one too.
    if (m && m->kind == kNodeDeclaration) printMember(*static_cast<const FunctionDeclaration*>(m), out);
    else printNode(m, out);
    out += memberSeparator;
  }
}

void DeclarationPrinter::printClass(const ClassNode& c, String& out) {
  out += "class ";
  out += c.nameText();
  if (c.hasBases()) {
    out += " : ";
    for (int32_t i = 0; i < c.bases.Count(); ++i) {
      if (i > 0) out += baseSeparator;
      printBase(*c.bases[i], out);
    }
  }
  out += "{\n";
  printClassMembers(c, out);
  out += "};\n";
}

void DeclarationPrinter::printMember(const FunctionDeclaration& d, String& out) {
  printAccess(d.access, out);
  printTypePrefix(d.returnType, out);
  // The simple name is used here, so a member declared as "X::f" whose record is named "f" prints
  // as "f".
  out += simpleName(d);
  printNode(d.signature, out);
  if (printBodies) {
    if (d.definition && d.definition->body) printBody(*d.definition->body, out);
  } else {
    out += ";";
  }
}

// Picks the form by node kind. The static casts rely on the kind matching the node's class, so a
// new class needs a kind of its own or one whose case fits it. Cases that break, and kinds not
// listed, reach the generic printing at the end.
void DeclarationPrinter::printNode(const SyntaxNode* node, String& out) {
  if (!node) {
    out += "<NULL>";
    return;
  }
  switch (node->kind) {
    case kNodeName:
    case kNodeClassName:
    case kNodeType:
      // A type node is a closed name, or a leaf holding a type keyword.
      if (const auto* name = dynamic_cast<const NameNode*>(node)) {
        out += name->text();
        return;
      }
      break;
    case kNodeLiteral:
      // The literal's own text is dropped, so nodes that differ only in a literal print alike.
      out += "Value";
      return;
    case kNodeGroup:
      printParameters(*static_cast<const GroupNode*>(node), out);
      return;
    case kNodeSignature: {
      const auto* s = static_cast<const SignatureNode*>(node);
      printParameters(*s->group, out);
      // No blank is added after the ")": the qualifiers must bring their own.
      out += s->qualifiers;
      return;
    }
    case kNodeDeclaration:
      printDeclaration(*static_cast<const FunctionDeclaration*>(node), out);
      return;
    case kNodeDefinition: {
      const auto* def = static_cast<const FunctionDefinition*>(node);
      out += def->qualifier();
      printDeclarator(*def->declaration, out);
      return;
    }
    case kNodeClass:
      printClass(*static_cast<const ClassNode*>(node), out);
      return;
    case kNodeBase:
      printBase(*static_cast<const BaseNode*>(node), out);
      return;
    case kNodeBlock:
      printBody(*static_cast<const BlockNode*>(node), out);
      return;
    case kNodeParameter:
      out += static_cast<const ParameterNode*>(node)->text;
      return;
    case kNodeVariable:
      printVariable(*static_cast<const VariableNode*>(node), out);
      return;
    case kNodeNamespace: {
      const auto* ns = static_cast<const NamespaceNode*>(node);
      out += "namespace ";
      if (ns->name) out += ns->name->text();
      return;
    }
    default:
      break;
  }
  // Leaves print their token; other nodes their children.
  if (node->childCount() == 0) {
    // A leaf without a token adds nothing.
    if (node->token) out.Append(node->token->text.Text(), node->token->text.Length());
    return;
  }
  bool first = true;
  for (const SyntaxNode* c : node->children) {
    // The separator is the parent's own. Unlike in printParameters, a null child is not skipped
    // but shows as "<NULL>".
    if (!first) out += node->separator;
    printNode(c, out);
    first = false;
  }
}

void DeclarationPrinter::printDeclaration(const FunctionDeclaration& d, String& out) {
  // The old value is put back rather than false, so that a declaration printed inside another does
  // not end the outer one's state early.
  bool outer = inDeclaration;
  inDeclaration = true;
  printTypePrefix(d.returnType, out);
  out += d.nameText();
  if (d.signature) printNode(d.signature, out);
  inDeclaration = outer;
}

// ---- base form -----------------------------------------------------------

void BaseDeclarationPrinter::printAccess(int32_t access, String& out) {
  out += "<";
  out += accessWord(access);
  out += "> ";
}

void BaseDeclarationPrinter::printBase(const BaseNode& base, String& out) { out += base.nameText(); }

// The base list is left out in this form, even when the class has bases.
void BaseDeclarationPrinter::printClass(const ClassNode& c, String& out) {
  out += "class ";
  out += c.nameText();
  out += "{\n";
  printClassMembers(c, out);
  out += "};\n";
}

// Prints the name as declared and no access word, and ends with ";" after a body as well.
void BaseDeclarationPrinter::printMember(const FunctionDeclaration& d, String& out) {
  printDeclaration(d, out);
  if (printBodies && d.definition && d.definition->body) printBody(*d.definition->body, out);
  out += ";";
}

// ---- entry points --------------------------------------------------------

String tidyDeclarationText(const String& text) {
  // The word virtual goes (not inside longer names such as "isvirtual").
  static const char* const kVirtual[] = {"virtual", nullptr};
  // Words go first, because removing one leaves blanks behind: "static virtual int f()" becomes
  // "static  int f()", and the tidying then closes the gap.
  return tidiedBlanks(removeWords(text, kVirtual));
}

// `words` ends with a null pointer. Its words must not be empty, since a match has to move i
// forward.
String removeWords(const String& text, const char* const* words) {
  String s;
  const char* p = text.Text();
  uint32_t n = text.Length();
  for (uint32_t i = 0; i < n;) {
    bool removed = false;
    // A word counts only when no name character touches it on either side. The character before is
    // taken from the original text, not from the result.
    if (i == 0 || !isNameChar(p[i - 1])) {
      for (const char* const* w = words; *w; ++w) {
        uint32_t k = static_cast<uint32_t>(strlen(*w));
        if (i + k <= n && strncmp(p + i, *w, k) == 0 && (i + k == n || !isNameChar(p[i + k]))) {
          i += k;
          removed = true;
          break;
        }
      }
    }
    if (removed) continue;
    s += p[i];
    ++i;
  }
  return s;
}

String tidiedBlanks(const String& text) {
  // One pass can leave pairs behind (four blanks become two), hence the repeat. Tabs and line ends
  // inside the text stay; at both ends they are trimmed, and a text of nothing else becomes empty.
  String s(text);
  while (strstr(s.Text(), "  ")) s.ReplaceAll("  ", " ");
  const char* ws = " \r\n\t";
  uint32_t begin = 0;
  uint32_t end = s.Length();
  while (begin < end && strchr(ws, s[begin])) ++begin;
  while (end > begin && strchr(ws, s[end - 1])) --end;
  return String(s.Text() + begin, end - begin);
}

String declarationText(const FunctionDeclaration& declaration, bool raw) {
  String s;
  DeclarationPrinter::instance().printDeclaration(declaration, s);
  return raw ? s : tidyDeclarationText(s);
}

String declarationText(const FunctionRecord& record, bool raw) {
  // A record known without a declaration gives the empty text.
  if (!record.declaration) return String();
  return declarationText(*record.declaration, raw);
}

String nodeText(const SyntaxNode* node) {
  String s;
  DeclarationPrinter::instance().printNode(node, s);
  return s;
}

}  // namespace vexa
