// Tests of ModuleSources: slots and language kind by extension, and the
// order in which its files are parsed.
#include "frontend/module_sources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frontend/file_unit.h"
#include "frontend/scanner.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

struct KindCase {
  const char* first;  // file added first
  SourceSlot slot;
  int32_t kind;
};

TEST(ModuleSources, SlotAndKindByExtension) {
  const KindCase cases[] = {
      {"d/x.h", SourceSlot::header, 1},    {"d/x.cc", SourceSlot::source, 1},  {"d/x.cpp", SourceSlot::source, 1},
      {"d/x.CPP", SourceSlot::source, 1},  {"d/x.ah", SourceSlot::header, 2},  {"d/x.acc", SourceSlot::source, 2},
      {"d/x.cs", SourceSlot::header, 3},   {"d/x.jak", SourceSlot::header, 4}, {"d/x.java", SourceSlot::header, 5},
      {"d/x.Java", SourceSlot::header, 5},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.first);
    ModuleSources m(nullptr, String("d"));
    ASSERT_TRUE(m.add(String(c.first)));
    EXPECT_EQ(m.languageKind(), c.kind);
    EXPECT_STREQ(m.name().Text(), "x");
    EXPECT_STREQ(m.secondName().Text(), "d");
    SourceFileRecord* filled = c.slot == SourceSlot::header ? m.header() : m.source();
    SourceFileRecord* empty = c.slot == SourceSlot::header ? m.source() : m.header();
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(empty, nullptr);
    EXPECT_STREQ(filled->path().Text(), c.first);
  }
  // A dot in a folder name is no extension of the file.
  for (const char* other : {"d/x.txt", "d/x", "d/x.hpp", "d/x.c", "d.h/x", "d.h\\x"}) {
    SCOPED_TRACE(other);
    ModuleSources m(nullptr, String("d"));
    EXPECT_FALSE(m.add(String(other)));
    EXPECT_EQ(m.languageKind(), 0);
    EXPECT_EQ(m.header(), nullptr);
    EXPECT_EQ(m.source(), nullptr);
  }
}

TEST(ModuleSources, HeaderAndSourcePairAndFilledSlotsRefuse) {
  ModuleSources m(nullptr, String("f"));
  EXPECT_TRUE(m.add(String("f\\Shape.h")));
  EXPECT_TRUE(m.add(String("f/Shape.cpp")));
  EXPECT_EQ(m.languageKind(), 1);
  EXPECT_FALSE(m.add(String("f/Shape.jak")));  // a second header-like file
  EXPECT_FALSE(m.add(String("f/Shape.cc")));   // a second source-like file
  EXPECT_EQ(m.languageKind(), 1);
  EXPECT_STREQ(m.header()->path().Text(), "f/Shape.h");
  EXPECT_STREQ(m.header()->directory().Text(), "f");
  EXPECT_STREQ(m.header()->baseName().Text(), "Shape");
  EXPECT_STREQ(m.header()->extension().Text(), "h");
  EXPECT_STREQ(m.source()->path().Text(), "f/Shape.cpp");
  EXPECT_NE(m.header()->id(), m.source()->id());

  ModuleSources a(nullptr, String("f"));
  EXPECT_TRUE(a.add(String("f/A.acc")));
  EXPECT_TRUE(a.add(String("f/A.ah")));
  EXPECT_EQ(a.languageKind(), 2);  // from the first file

  EXPECT_STREQ(ModuleSources::sourceExtensionFor(String("ah")), "acc");
  EXPECT_STREQ(ModuleSources::sourceExtensionFor(String("AH")), "acc");
  for (const char* h : {"h", "jak", "java", "cs"}) EXPECT_STREQ(ModuleSources::sourceExtensionFor(String(h)), "cpp");
}

// adopt takes a record made beforehand where add would take its path, and
// refuses it where add would, leaving it to the caller. Without a second
// name given, the module's is the folder of the first file it took.
TEST(ModuleSources, AdoptsRecordsAsAddTakesPaths) {
  ModuleSources m(nullptr);
  EXPECT_STREQ(m.secondName().Text(), "");
  auto* header = new SourceFileRecord(String("d\\e\\Foo.H"), SourceFileRecord::Unnumbered());
  EXPECT_EQ(header->id(), -1);
  ASSERT_TRUE(m.adopt(header));
  EXPECT_EQ(m.header(), header);
  EXPECT_EQ(m.lastAdded(), header);
  EXPECT_EQ(m.languageKind(), 1);
  EXPECT_STREQ(m.name().Text(), "Foo");
  EXPECT_STREQ(m.secondName().Text(), "d/e");

  SourceFileRecord secondHeader(String("d/Bar.jak"), SourceFileRecord::Unnumbered());
  SourceFileRecord notes(String("d/notes.txt"), SourceFileRecord::Unnumbered());
  EXPECT_FALSE(m.adopt(&secondHeader));
  EXPECT_FALSE(m.adopt(&notes));
  EXPECT_EQ(m.header(), header);
  EXPECT_EQ(m.source(), nullptr);
  EXPECT_EQ(m.lastAdded(), header);

  header->number();
  EXPECT_GE(header->id(), 0);
  m.setSecondName(String("x"));
  EXPECT_STREQ(m.secondName().Text(), "x");
}

// Stands in for the declaration parser: notes the units it was given and
// hands back a made-up model for files whose name says "good".
class RecordingParser : public SourceParser {
public:
  FileModel* parseUnit(FileUnit& unit) override {
    std::string name(unit.name().Text());
    parsed.push_back(name.substr(name.rfind('/') + 1));
    tokenCounts.push_back(unit.tokens.count());
    times.push_back(unit.modificationTime);
    if (name.find("good") == std::string::npos) return nullptr;
    return reinterpret_cast<FileModel*>(&modelStorage);
  }
  void deleteModel(FileModel* model) override {
    EXPECT_EQ(model, reinterpret_cast<FileModel*>(&modelStorage));
    ++deleted;
  }
  std::vector<std::string> parsed;
  std::vector<int32_t> tokenCounts;
  std::vector<FileTime> times;
  int deleted = 0;
  int modelStorage = 0;
};

TEST(ModuleSources, ParsesHeaderThenSourceAfterScanning) {
  TempFolder dir;
  ASSERT_TRUE(dir.ok());
  const char header[] = "class good { int x; };\n";
  const char source[] = "int f() { return 1; }\n";
  ASSERT_TRUE(writeWholeFile(dir.path("good.h").Text(), header, sizeof header - 1));
  ASSERT_TRUE(writeWholeFile(dir.path("good.cpp").Text(), source, sizeof source - 1));
  ASSERT_TRUE(setWriteTime(dir.path("good.h").Text(), FileTime(1000000000, 5)));

  MessageStream messages;
  Scanner scanner(&messages);
  RecordingParser parser;
  FrontEnd frontEnd{&messages, &scanner, &parser};
  {
    ModuleSources m(&frontEnd, dir.root());
    // Added source first: the parse order is still header, then source.
    ASSERT_TRUE(m.add(dir.path("good.cpp")));
    ASSERT_TRUE(m.add(dir.path("good.h")));
    EXPECT_TRUE(m.parse());
    EXPECT_EQ(parser.parsed, (std::vector<std::string>{"good.h", "good.cpp"}));
    ASSERT_EQ(parser.tokenCounts.size(), 2u);
    EXPECT_GT(parser.tokenCounts[0], 5);  // scanned before the parser saw it
    EXPECT_GT(parser.tokenCounts[1], 5);
    EXPECT_EQ(parser.times[0], FileTime(1000000000, 5));
    ASSERT_NE(m.header()->unit(), nullptr);
    EXPECT_STREQ(m.header()->unit()->name().Text(), dir.path("good.h").Text());
    EXPECT_NE(m.header()->model(), nullptr);
    EXPECT_EQ(messages.worst(), Severity::none);
  }
  EXPECT_EQ(parser.deleted, 2);  // the records own their models
}

TEST(ModuleSources, ParseResultAndMissingFiles) {
  TempFolder dir;
  const char text[] = "class bad {};\n";
  ASSERT_TRUE(writeWholeFile(dir.path("bad.h").Text(), text, sizeof text - 1));
  FILE* sink = tmpfile();
  MessageStream messages(sink);
  Scanner scanner(&messages);
  RecordingParser parser;
  FrontEnd frontEnd{&messages, &scanner, &parser};

  ModuleSources failing(&frontEnd, dir.root());
  ASSERT_TRUE(failing.add(dir.path("bad.h")));
  EXPECT_FALSE(failing.parse());  // the parser gave no model
  EXPECT_NE(failing.header()->unit(), nullptr);
  EXPECT_EQ(failing.header()->model(), nullptr);

  ModuleSources missing(&frontEnd, dir.root());
  ASSERT_TRUE(missing.add(dir.path("gone.h")));
  parser.parsed.clear();
  EXPECT_FALSE(missing.parse());
  EXPECT_TRUE(parser.parsed.empty());  // nothing to hand on
  EXPECT_EQ(missing.header()->unit(), nullptr);
  EXPECT_EQ(messages.worst(), Severity::fatal);  // the open failure was reported

  // Without a parser the file is scanned only.
  FrontEnd scanOnly{&messages, &scanner, nullptr};
  ModuleSources scanned(&scanOnly, dir.root());
  ASSERT_TRUE(scanned.add(dir.path("bad.h")));
  EXPECT_FALSE(scanned.parse());
  ASSERT_NE(scanned.header()->unit(), nullptr);
  EXPECT_GT(scanned.header()->unit()->tokens.count(), 3);
  fclose(sink);
}

// Parsed ahead on another thread with that thread's front end: the parse
// prints nothing then; the module's own parse() takes the result without
// parsing again, prints what the parse printed (here the scanner's message
// and the failed open) and raises the module's message stream to the worst
// severity of it.
TEST(ModuleSources, ParsedAheadPrintsAtItsOwnParse) {
  TempFolder dir;
  const char header[] = "class good { int x ` ; };\n";
  ASSERT_TRUE(writeWholeFile(dir.path("good.h").Text(), header, sizeof header - 1));
  ConsoleCapture capture;
  MessageStream messages;
  Scanner scanner(&messages);
  RecordingParser parser;
  FrontEnd frontEnd{&messages, &scanner, &parser};
  // The other thread's front end; its parser owns the model made ahead.
  MessageStream otherMessages;
  Scanner otherScanner(&otherMessages);
  RecordingParser otherParser;
  FrontEnd other{&otherMessages, &otherScanner, &otherParser};
  ModuleSources ahead(&frontEnd, dir.root());
  ASSERT_TRUE(ahead.add(dir.path("good.h")));
  ASSERT_TRUE(ahead.add(dir.path("good.cpp")));  // not there
  ModuleSources plain(&frontEnd, dir.root());
  ASSERT_TRUE(plain.add(dir.path("good.h")));

  std::thread worker([&] { ahead.parseAhead(other); });
  worker.join();
  EXPECT_TRUE(ahead.parsedAhead());
  EXPECT_STREQ(capture.err().Text(), "");
  EXPECT_EQ(otherParser.parsed, (std::vector<std::string>{"good.h"}));

  fputs("[", Console::out());
  EXPECT_TRUE(ahead.parse());
  fputs("]", Console::out());
  EXPECT_FALSE(ahead.parsedAhead());
  EXPECT_TRUE(parser.parsed.empty());  // not parsed again
  EXPECT_NE(ahead.header()->model(), nullptr);
  String printed = capture.err();
  EXPECT_NE(strstr(printed.Text(), "Unknown token"), nullptr) << printed.Text();
  EXPECT_NE(strstr(printed.Text(), "good.cpp"), nullptr) << printed.Text();
  EXPECT_STREQ(capture.out().Text(), "[]");
  EXPECT_EQ(messages.worst(), Severity::fatal);

  // The same file parsed on the spot prints the same scanner message,
  // which came first above.
  EXPECT_TRUE(plain.parse());
  EXPECT_EQ(parser.parsed, (std::vector<std::string>{"good.h"}));
  String both = capture.err();
  std::string again(both.Text() + printed.Length());
  EXPECT_EQ(std::string(printed.Text()).substr(0, again.size()), again);
  EXPECT_NE(again.find("Unknown token"), std::string::npos);
}

}  // namespace
}  // namespace vexa
