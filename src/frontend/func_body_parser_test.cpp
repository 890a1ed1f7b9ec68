// FuncBodyParser: small bodies scanned and parsed for real, passed over by
// the body pass with a receiver that records every callback.
#include "frontend/func_body_parser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/module_sources.h"
#include "frontend/parse_fixture.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"

namespace vexa {
namespace {

// Writes each callback as one line: "super super :: f", "this", "member
// this g", "member - g", "static A s (", "new new A", "type SplType".
class RecordingReceiver : public FuncBodyCallbacks {
public:
  void onSuperCall(Token* s, Token* sep, Token* name) override {
    log += "super " + text(s) + " " + text(sep) + " " + text(name) + "\n";
  }
  void onThis(Token* t) override { log += "this " + text(t) + "\n"; }
  void onMemberCall(Token* t, Token* name) override {
    // t is null when the call has no this in front of it, so a plain g() is logged as "member - g"
    // and this->g() as "member this g". The check must come before text(), which dereferences its
    // argument.
    log += "member " + (t ? text(t) : std::string("-")) + " " + text(name) + "\n";
  }
  void onStaticCall(Token* c, Token* name, Token* next) override {
    log += "static " + text(c) + " " + text(name) + " " + text(next) + "\n";
  }
  void onNew(Token* n, Token* type) override { log += "new " + text(n) + " " + text(type) + "\n"; }
  void onProductLineType(Token* name) override { log += "type " + text(name) + "\n"; }
  // Answers from the fixed set below rather than from the parsed class. Only A::s counts as
  // static, which is why A::g() and B::s() in the table of bodies produce no line.
  bool hasStaticMethod(const char* c, const char* m) const override {
    return statics.count(std::string(c) + "::" + m) != 0;
  }

  static std::string text(const Token* t) { return t->text.Text(); }

  std::string log;
  std::set<std::string> statics = {"A::s"};
};

// Keeps the parse result beside the log because the pass edits the token list in place, and a test
// may read the unit's text after the scan.
struct Scanned {
  ParsedText parsed;
  RecordingReceiver receiver;
  std::string console;  // the errors the pass reported
  bool ran = false;
};

// The class text of a file name's language around the body of f.
std::string classAround(const char* file, const char* body) {
  std::string name(file);
  if (name.ends_with(".h"))
    return std::string("class A {\npublic:\n  void f(int x) {") + body +
           "}\n  void g();\n  static int s();\n};\n";
  return std::string("class A {\n  void f(int x) {") + body + "}\n  void g() { }\n}\n";
}

// Parses the class, then passes over the body of its first definition.
void scanBody(Scanned& s, const char* file, const char* body, bool reportNew = true,
              bool ownCalls = true) {
  s.parsed = parseText(file, classAround(file, body).c_str());
  // A fatal assertion leaves only this helper, not the calling test. After a failed parse the
  // caller goes on with ran still false, so its own check of ran fails too.
  ASSERT_NE(s.parsed.model, nullptr) << s.parsed.out.Text();
  // f is the first function with a body in both texts, so it is definitions[0] even where g is
  // defined as well.
  FunctionDefinition* f = s.parsed.model->definitions[0];
  ClassNode* a = s.parsed.model->findClass("A");
  // The switches have to be set before the pass is built, since its constructor takes them over
  // from the receiver.
  s.receiver.reportNew = reportNew;
  s.receiver.reportOwnCalls = ownCalls;
  // Takes what follows the last dot, "jak" for "a.jak"; the file name must contain a dot.
  String ext(strrchr(file, '.') + 1);
  FuncBodyParser pass(f, s.receiver, ModuleSources::languageKindOf(ext), &a->functions);
  // Capturing starts after the parse, so that console holds only what is printed while the pass is
  // built and run.
  ConsoleCapture capture;
  s.ran = pass.scan();
  // Buffered output has to be flushed before the capture is read, or errors could be missing from
  // the text.
  fflush(Console::out());
  s.console = capture.out().Text();
}

// Both expected texts are compared whole, so an empty string demands that nothing was logged or
// printed.
struct BodyCase {
  const char* file;
  const char* body;
  const char* callbacks;
  const char* errors;
};

TEST(FuncBodyParserTest, CallbacksAndErrorsOfBodies) {
  const BodyCase cases[] = {
      // super followed directly by the separator of the module's language.
      {"a.h", " super::f(x); ", "super super :: f\n", ""},
      {"a.h", " super::g(); ", "", "a.h(3) : error: invalid call to super::g\n"},
      {"a.h", " super::g(); super::s(); ",
       "", "a.h(3) : error: invalid call to super::g\na.h(3) : error: invalid call to super::s\n"},
      {"a.h", " super ::f(x); ", "", ""},
      {"a.h", " super::~A(); ", "", ""},
      {"a.h", " super.f(x); ", "", ""},
      {"a.jak", " super.f(x); ", "super super . f\n", ""},
      {"a.jak", " super.g(); ", "", "a.jak(2) : error: invalid call to super::g\n"},
      {"a.jak", " super::f(x); ", "", ""},
      {"a.java", " super.f(x); ", "super super . f\n", ""},
      // this -> name ( is an own call; anything else is a lone this.
      {"a.h", " this->g(); ", "member this g\n", ""},
      {"a.h", " return this; ", "this this\n", ""},
      {"a.h", " this ->g(); ", "this this\n", ""},
      {"a.h", " this->x = 1; ", "this this\n", ""},
      {"a.h", " this->g (); ", "this this\n", ""},
      {"a.h", " (*this).g(); ", "this this\n", ""},
      // Own methods by name; members of other objects are not.
      {"a.h", " g(); ", "member - g\n", ""},
      {"a.h", " x.g(); p->g(); q->*g; ", "", ""},
      {"a.h", " ::g(); ", "member - g\n", ""},
      {"a.h", " h(); ", "", ""},
      {"a.h", " A::s(); ", "static A s (\n", ""},
      {"a.h", " A::s (); ", "static A s (\n", ""},
      {"a.h", " A::g(); B::s(); ", "", ""},
      {"a.h", " if (x) g();\n  else f(x); ", "member - g\nmember - f\n", ""},
      // new and the type after it.
      {"a.h", " A* p = new A(1); ", "new new A\n", ""},
      {"a.h", " A* p = new  /*c*/ A; ", "new new /*\n", ""},
      {"a.h", " A* p = new g(); ", "new new g\n", ""},
      // The registered name between angle brackets.
      {"a.h", " make<SplType>(); ", "type SplType\n", ""},
      {"a.h", " make< SplType >(); ", "type SplType\n", ""},
      {"a.h", " make<Other>(); ", "", ""},
      {"a.h", " a<SplType, 1>(); ", "", ""},
  };
  // Without this the SplType cases would log nothing, as the one with Other does.
  FuncBodyParser::registerName("SplType");
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": {" + c.body + "}");
    // A new Scanned for each case starts with an empty log and a freshly parsed class, so edits
    // made by one scan can't reach the next.
    Scanned s;
    scanBody(s, c.file, c.body);
    // Reported errors do not make scan() fail: ran is true for the invalid super calls too, and
    // the body with two of them gets both messages.
    EXPECT_TRUE(s.ran);
    EXPECT_EQ(s.receiver.log, c.callbacks);
    EXPECT_EQ(s.console, c.errors);
  }
}

TEST(FuncBodyParserTest, SwitchesOffMeanNoOwnCallsAndNoNew) {
  Scanned s;
  // With own calls off, both g() and A::s() go unreported; with new off, so does new A.
  scanBody(s, "a.h", " g(); A::s(); p = new A; this->g(); ", false, false);
  // A call through this is still reported: it does not depend on the switch.
  EXPECT_EQ(s.receiver.log, "member this g\n");
}

TEST(FuncBodyParserTest, WithoutMethodTableNoOwnCalls) {
  ParsedText r = parseText("a.h", classAround("a.h", " g(); A::s(); ").c_str());
  ASSERT_NE(r.model, nullptr);
  RecordingReceiver receiver;
  receiver.reportOwnCalls = true;
  // The null table outweighs the switch set above. Even A::s(), which the receiver knows as
  // static, is not reported.
  FuncBodyParser pass(r.model->definitions[0], receiver, kLanguageCpp, nullptr);
  EXPECT_TRUE(pass.scan());
  EXPECT_EQ(receiver.log, "");
}

TEST(FuncBodyParserTest, RecordTakesItsFieldsFromDefinitionAndReceiver) {
  ParsedText r = parseText("a.h", classAround("a.h", " g(); ").c_str());
  ASSERT_NE(r.model, nullptr);
  FunctionDefinition* f = r.model->definitions[0];
  RecordingReceiver receiver;
  receiver.reportNew = true;
  FuncBodyParser cpp(f, receiver, kLanguageAspect, nullptr);
  EXPECT_TRUE(cpp.reportNew);
  EXPECT_FALSE(cpp.reportOwnCalls);
  EXPECT_EQ(cpp.superSeparator, 21);
  EXPECT_EQ(cpp.memberAccess, 81);
  // The range starts behind the opening brace but includes the closing one as its last token.
  EXPECT_EQ(cpp.first, f->body->open()->nextToken());
  EXPECT_EQ(cpp.last, f->body->close);
  // f has no earlier record linked to it here, so there is nothing it refines.
  EXPECT_EQ(cpp.refined, nullptr);
  FuncBodyParser cs(f, receiver, kLanguageCs, nullptr);
  // This language uses one token id for both roles, whereas the kind above needs two different
  // ones.
  EXPECT_EQ(cs.superSeparator, 32);
  EXPECT_EQ(cs.memberAccess, 32);
}

TEST(FuncBodyParserTest, RegisteredNameEmptiesTheBrackets) {
  FuncBodyParser::registerName("SplType");
  Scanned s;
  scanBody(s, "a.h", " x = make<SplType>(); y = v<Other>(); ");
  EXPECT_EQ(s.receiver.log, "type SplType\n");
  std::string text = s.parsed.unit->text().Text();
  // Only the angle brackets around the registered name are dropped, turning make<SplType>() into
  // makeSplType(); v<Other>() stays as written.
  EXPECT_NE(text.find(" x = makeSplType(); y = v<Other>(); "), std::string::npos) << text;
}

TEST(FuncBodyParserTest, RegisteredNamesAreKeptForTheProcess) {
  // Names stay registered across tests, so this one must not be registered by another test in the
  // same process.
  EXPECT_FALSE(FuncBodyParser::isRegisteredName("NotRegisteredHere"));
  FuncBodyParser::registerName("SplType");
  // Registering a name a second time is allowed and leaves it registered.
  FuncBodyParser::registerName("SplType");
  EXPECT_TRUE(FuncBodyParser::isRegisteredName("SplType"));
}

// Links f of the refinement to f of the introduction, as composition does.
struct Chain {
  ParsedText base;
  ParsedText refinement;
  FunctionDefinition* f = nullptr;
};

void makeChain(Chain& c, const char* baseText, const char* refinementText) {
  c.base = parseText("base/A.h", baseText);
  c.refinement = parseText("ref/A.h", refinementText);
  ASSERT_NE(c.base.model, nullptr) << c.base.out.Text();
  ASSERT_NE(c.refinement.model, nullptr) << c.refinement.out.Text();
  // The base only declares f, so its record comes from the class's function table, not from the
  // definitions. The member n is not a function and does not shift the index.
  FunctionRecord* earlier = c.base.model->findClass("A")->functions[0];
  c.f = c.refinement.model->definitions[0];
  // This link must exist before a pass is built on c.f, because the constructor finds the refined
  // function through it.
  c.f->declaration->record->previous = earlier;
  earlier->next = c.f->declaration->record;
}

TEST(FuncBodyParserTest, RefiningPrivateMethodIsReportedAtEachSuperCall) {
  Chain c;
  makeChain(c, "class A {\n  int n;\n  void f();\n};\n",
            "refines class A {\n  void f() {\n    super::f();\n    super::f(); }\n};\n");
  RecordingReceiver receiver;
  FuncBodyParser pass(c.f, receiver, kLanguageCpp, nullptr);
  ASSERT_NE(pass.refined, nullptr);
  ConsoleCapture capture;
  // The private f of the base turns each super call into an error at its own line, 3 and 4, in
  // place of a callback. The scan still runs to the end and returns true.
  EXPECT_TRUE(pass.scan());
  fflush(Console::out());
  EXPECT_STREQ(capture.out().Text(),
               "ref/A.h(3) : error: refinement of private method f. see declaration of "
               "refined method: base/A.h:3\n"
               "ref/A.h(4) : error: refinement of private method f. see declaration of "
               "refined method: base/A.h:3\n");
  EXPECT_EQ(receiver.log, "");
}

TEST(FuncBodyParserTest, RefiningNonPrivateMethodCallsBack) {
  const char* bases[] = {
      "class A {\npublic:\n  void f();\n};\n",
      "class A {\nprotected:\n  void f();\n};\n",
      "struct A {\n  void f();\n};\n",
  };
  // The refining text is the same each time, so the access in the base alone decides. The struct
  // covers members that are public by default.
  for (const char* base : bases) {
    SCOPED_TRACE(base);
    Chain c;
    makeChain(c, base, "refines class A {\n  void f() { super::f(); }\n};\n");
    RecordingReceiver receiver;
    FuncBodyParser pass(c.f, receiver, kLanguageCpp, nullptr);
    ConsoleCapture capture;
    EXPECT_TRUE(pass.scan());
    fflush(Console::out());
    EXPECT_STREQ(capture.out().Text(), "");
    EXPECT_EQ(receiver.log, "super super :: f\n");
  }
}

// A receiver that edits as a generator does: super and its separator
// leave the list, the name is renamed, a token is inserted after `new`'s
// type.
class EditingReceiver : public RecordingReceiver {
public:
  void onSuperCall(Token* s, Token* sep, Token* name) override {
    // Logging comes first, as it reads the texts of tokens that are destroyed below.
    RecordingReceiver::onSuperCall(s, sep, name);
    for (Token* t : {s, sep}) {
      // A token is taken out of its list before it is destroyed, so that the list never holds a
      // dead token.
      t->_belonging_to->remove(t);
      t->destroy();
    }
    // The name token stays in the list and only its text changes, so the pass can go on from it.
    name->text = DString("A_f");
  }
  void onNew(Token* n, Token* type) override {
    RecordingReceiver::onNew(n, type);
    type->_belonging_to->insertAfter(type, new Token(kTokIdentifier, TokenKind::identifier, "g"));
  }
};

TEST(FuncBodyParserTest, ReceiverMayRemoveSuperAndInsertTokens) {
  ParsedText r = parseText("a.h", classAround("a.h", " super::f > 0; new A; ").c_str());
  ASSERT_NE(r.model, nullptr);
  EditingReceiver receiver;
  // Both switches are needed: one brings the onNew call that inserts g, the other lets the
  // inserted g be reported.
  receiver.reportNew = receiver.reportOwnCalls = true;
  ClassNode* a = r.model->findClass("A");
  FuncBodyParser pass(r.model->definitions[0], receiver, kLanguageCpp, &a->functions);
  EXPECT_TRUE(pass.scan());
  // The inserted "g" after the type is scanned as the next token.
  EXPECT_EQ(receiver.log, "super super :: f\nnew new A\nmember - g\n");
  std::string text = r.unit->text().Text();
  // No blank is inserted, so the type and the new token print together as "Ag" although they are
  // two tokens. The g is reported even though ";" follows it.
  EXPECT_NE(text.find("{ A_f > 0; new Ag; }"), std::string::npos) << text;
}

TEST(FuncBodyParserTest, NoBodyOrBodyAcrossListsIsNotScanned) {
  ParsedText r = parseText("a.h", classAround("a.h", " g(); ").c_str());
  ASSERT_NE(r.model, nullptr);
  RecordingReceiver receiver;
  receiver.reportOwnCalls = true;
  ClassNode* a = r.model->findClass("A");
  FunctionDefinition* f = r.model->definitions[0];
  // The two extra arguments replace the range otherwise taken from the body; with both null,
  // scan() returns false.
  FuncBodyParser none(f, receiver, kLanguageCpp, &a->functions, nullptr, nullptr);
  EXPECT_FALSE(none.scan());
  ParsedText other = parseText("b.h", "int y;");
  // The range starts in f's body and ends in another unit's token list. scan() returns true here,
  // but g() is not reported although own calls are on.
  FuncBodyParser apart(f, receiver, kLanguageCpp, &a->functions, f->body->open()->nextToken(),
                       other.unit->tokens.last());
  EXPECT_TRUE(apart.scan());
  EXPECT_EQ(receiver.log, "");
}

TEST(FuncBodyParserTest, EmptyBodyScansOnlyItsBrace) {
  Scanned s;
  // The token after "{" is already the closing brace, so the first and last tokens of the range
  // are the same one.
  scanBody(s, "a.h", "");
  EXPECT_TRUE(s.ran);
  EXPECT_EQ(s.receiver.log, "");
}

}  // namespace
}  // namespace vexa
