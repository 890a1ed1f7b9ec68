// Tests of GeneratedFile: the registry, lazy opening, contents before and
// after, and the printing of token ranges with "#line" directives.
#include "codegen/generated_file.h"

#include <gtest/gtest.h>

#include "codegen/codegen_test_support.h"
#include "codegen/output_condition.h"
#include "diagnostics/report_tally.h"
#include "frontend/token_id.h"
#include "frontend/token_kind.h"
#include "diagnostics/log_writer.h"
#include "platform/console.h"
#include "platform/file_info.h"

namespace vexa {
namespace {

using GeneratedFileTest = CodegenTest;

// The registry key is the path with "\" turned into "/", so both spellings return one object and
// the count stays 1. The upper-case JAVA still sets isJava, while the extension keeps its
// spelling. closeAll ends the lifetime of the object a points to.
TEST_F(GeneratedFileTest, RegistryKeysPathsWithSlashesAndSplitsThem) {
  GeneratedFile* a = GeneratedFile::get("out\\gen\\Shape.JAVA", writer);
  EXPECT_EQ(a, GeneratedFile::get("out/gen/Shape.JAVA", writer));
  EXPECT_EQ(1, GeneratedFile::registeredCount());
  EXPECT_STREQ("out/gen/Shape.JAVA", a->path.Text());
  EXPECT_STREQ("out/gen", a->folder.Text());
  EXPECT_STREQ("Shape", a->name.Text());
  EXPECT_STREQ("JAVA", a->extension.Text());
  EXPECT_TRUE(a->isJava);
  EXPECT_FALSE(GeneratedFile::get("out/gen/Shape.h", writer)->isJava);
  GeneratedFile::closeAll();
  EXPECT_EQ(0, GeneratedFile::registeredCount());
}

// Folders are made by the store's write, and close reaches that only for a text that was started.
// So neither None.h nor its folder sub may appear.
TEST_F(GeneratedFileTest, NothingWrittenCreatesNoFile) {
  GeneratedFile* file = generatedFile("sub/None.h");
  file->close();
  EXPECT_FALSE(file->changed());
  GeneratedFile::closeAll();
  EXPECT_FALSE(fileExists(path("sub/None.h").Text()));
  EXPECT_FALSE(fileExists(path("sub").Text()));
}

TEST_F(GeneratedFileTest, FirstWriteCreatesFoldersAndKeepsOldContents) {
  useDisk();
  String target = path("a/b/New.h");
  GeneratedFile* file = GeneratedFile::get(target.Text(), writer);
  file->write("one\n");
  file->write("two\n");
  file->close();
  EXPECT_EQ("one\ntwo\n", fileText(target));
  EXPECT_TRUE(file->previousContents.IsEmpty());
  EXPECT_STREQ("one\ntwo\n", file->newContents.Text());
  EXPECT_TRUE(file->changed());
  struct stat status;
  ASSERT_TRUE(fileStatus(target.Text(), &status));
  // Masking 0022 on both sides takes the group and other write bits out of the comparison, so the
  // usual umasks pass: 0666 and 0644 both reduce to 0644. A file left at 0600 would fail.
  EXPECT_EQ(0666u & ~0022u, status.st_mode & 0777u & ~0022u);
}

TEST_F(GeneratedFileTest, HeldTextIsWrittenByCommitAndADiscardedOneNever) {
  useDisk();
  String kept = path("Kept.h");
  String dropped = path("Dropped.h");
  for (const String& target : {kept, dropped}) {
    GeneratedFile* file = GeneratedFile::get(target.Text(), writer);
    file->write("text\n");
    file->finish();
  }
  // finish only ends the text; nothing reaches the store before commit.
  EXPECT_FALSE(fileExists(kept.Text()));
  GeneratedFile::get(kept.Text(), writer)->commit();
  EXPECT_EQ("text\n", fileText(kept));
  GeneratedFile* discarded = GeneratedFile::get(dropped.Text(), writer);
  // The discard has to come before closeAll, which would otherwise write this held text too. It
  // also resets opened, and so changed answers false.
  discarded->discardHeld();
  EXPECT_FALSE(discarded->opened);
  EXPECT_FALSE(discarded->changed());
  GeneratedFile::closeAll();  // commits whatever is still held
  EXPECT_FALSE(fileExists(dropped.Text()));
}

TEST_F(GeneratedFileTest, UnchangedFileKeepsItsTimeAfterRestore) {
  useDisk();
  String target = path("Same.h");
  ASSERT_TRUE(writeWholeFile(target.Text(), "same\n", 5));
  // The second part is nonzero so that a restore which dropped it would fail the comparison at the
  // end.
  FileTime old(1000000000, 123456789);
  ASSERT_TRUE(setModificationTime(target.Text(), old));

  GeneratedFile* file = GeneratedFile::get(target.Text(), writer);
  file->write("same\n");
  file->close();
  EXPECT_FALSE(file->changed());
  EXPECT_TRUE(file->previousTime == old);
  // close wrote the file again although the text is the same, which moved its time on disk. The
  // old time was taken at the first write, and it can only be put back after the last one.
  file->restoreTime();
  FileInfo info;
  ASSERT_TRUE(info.fill(target.Text()));
  EXPECT_TRUE(info.modificationTime == old);
}

TEST_F(GeneratedFileTest, ChangedComparesWithTheContentsBeforeTheRun) {
  String target = path("Diff.h");
  // The earlier contents must be in the store before the first write, because that is when the
  // file reads them.
  store.files[target.Text()] = "old\n";
  GeneratedFile* file = GeneratedFile::get(target.Text(), writer);
  file->write("new\n");
  file->close();
  EXPECT_TRUE(file->changed());
  EXPECT_STREQ("old\n", file->previousContents.Text());
  // Writing again after closing truncates; the old contents stay those
  // found at the first opening.
  file->write("old\n");
  file->close();
  EXPECT_EQ("old\n", fileText(target));
  // The first close let changed cache true. The second write has to drop that answer, since
  // "old\n" now equals previousContents again.
  EXPECT_FALSE(file->changed());
}

TEST_F(GeneratedFileTest, UnwritableFileIsReportedAndLeavesTheDiskAlone) {
  useDisk();
  // A plain file stands where the output's folder should be, so making the folder fails and the
  // system's reason is "Not a directory".
  ASSERT_TRUE(writeWholeFile(path("plain").Text(), "x", 1));
  GeneratedFile* file = generatedFile("plain/Sub.h");
  file->write("text");
  // Tokens from A/x.h go into the text to show that the error is still placed at the output file
  // and not at the source last printed.
  auto unit = scanUnit("A/x.h", "int a;");
  file->printTokens(unit->tokens.first(), nullptr);
  // Both collectors are set up just before close, the call that tries to write, so the single
  // error counted below is its own.
  ConsoleCapture capture;
  ReportTally tally;
  file->close();
  EXPECT_EQ("x", fileText(path("plain")));
  std::string origin = path("plain/Sub.h").Text();
  EXPECT_EQ(origin + " : error: could not write file: Not a directory\n", std::string(capture.out().Text()));
  EXPECT_TRUE(file->failed());
  EXPECT_TRUE(file->changed());  // never taken as unchanged
  EXPECT_EQ(1, tally.errors());
}

// One case of the "#line" rule: a text printed whole, and what comes out.
struct LineCase {
  const char* title;
  const char* source;
  // The whole output, including the line break printed before each directive.
  const char* expected;
};

TEST_F(GeneratedFileTest, LineDirectivesFollowTheSourceLineByLine) {
  const LineCase cases[] = {
      {"consecutive lines need only the first directive", "a\nb\n\nc",
       "\n#line 1 \"A/x.h\"\na\nb\n\nc"},
      {"a token starting with line breaks names the line it starts on", "\n\n  x y\nz",
       "\n#line 1 \"A/x.h\"\n\n\n  x y\nz"},
      {"a block comment spanning lines follows too", "/* one\ntwo */ b\nc",
       "\n#line 1 \"A/x.h\"\n/* one\ntwo */ b\nc"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.title);
    auto unit = scanUnit("A/x.h", c.source);
    EXPECT_EQ(c.expected, printed(unit->tokens.first(), nullptr));
    // Emptying the registry gives the next case a new GeneratedFile, without the lastPrinted of
    // this one.
    GeneratedFile::closeAll();
  }
}

TEST_F(GeneratedFileTest, EveryRangeStartsWithADirectiveForItsFirstPositionedToken) {
  auto unit = scanUnit("A/x.h", "a\nb\nc\n");
  GeneratedFile* file = generatedFile("out.h");
  // The range is the single token a, without its line break, so the "|" lands on the same line.
  // The break in front of the second directive is what ends that line.
  file->printTokens(findToken(*unit, "a"), findToken(*unit, "a"));
  file->write("|");
  file->printTokens(findToken(*unit, "c"), nullptr);
  file->close();
  EXPECT_EQ("\n#line 1 \"A/x.h\"\na|\n#line 3 \"A/x.h\"\nc\n", fileText(file->path));
}

TEST_F(GeneratedFileTest, GapInLinesGetsADirectiveNamingTheStartLine) {
  // "two" and its line break are taken out: "three" is one line further
  // down in the source than in the output.
  auto unit = scanUnit("A/x.h", "one\ntwo\nthree\nfour");
  Token* two = findToken(*unit, "two");
  // The line break is looked up while "two" is still linked into the list.
  Token* brk = two->nextToken();
  unit->tokens.remove(two);
  unit->tokens.remove(brk);
  two->destroy();
  brk->destroy();
  EXPECT_EQ("\n#line 1 \"A/x.h\"\none\n\n#line 3 \"A/x.h\"\nthree\nfour",
            printed(unit->tokens.first(), nullptr));
}

TEST_F(GeneratedFileTest, TokenFromAnotherFileGetsDirectivesBothWays) {
  auto a = scanUnit("A/x.h", "int a;\nint b;\n");
  auto b = scanUnit("B/y.h", "\n\nx\n");
  Token* x = findToken(*b, "x")->clone();
  a->tokens.insertAfter(findToken(*a, ";"), x);
  EXPECT_EQ(
      "\n#line 1 \"A/x.h\"\nint a;\n#line 3 \"B/y.h\"\nx\n#line 1 \"A/x.h\"\n\nint b;\n",
      printed(a->tokens.first(), nullptr));
}

TEST_F(GeneratedFileTest, GeneratedLineBreakGetsTheNextSourceTokenADirective) {
  auto unit = scanUnit("A/x.h", "A() {\n  body();\n}");
  Token* brace = findToken(*unit, "{");
  unit->tokens.insertAfter(brace, new Token(kTokStringValue, nullptr, "\n\tA_A();"));
  EXPECT_EQ("\n#line 1 \"A/x.h\"\nA() {\n\tA_A();\n#line 1 \"A/x.h\"\n\n  body();\n}",
            printed(unit->tokens.first(), nullptr));
}

TEST_F(GeneratedFileTest, NolineWritesNoDirectivesAndJavaCommentsThemOut) {
  auto unit = scanUnit("A/x.h", "a\n\n\nb");
  writer.noline = true;
  EXPECT_EQ("a\n\n\nb", printed(unit->tokens.first(), nullptr));
  writer.noline = false;
  Token* b = findToken(*unit, "b");
  // Options are taken when a file is made, so the changed noline needs a path not used before. The
  // .java name turns the directive into a comment, as Java has no "#line".
  EXPECT_EQ("\n//#line 4 \"A/x.h\"\nb", printed(b, nullptr, nullptr, nullptr, "X.java"));
}

TEST_F(GeneratedFileTest, StartAndStopTextsBoundTheRange) {
  auto unit = scanUnit("A/x.h", "} x; int tail;");
  Token* brace = unit->tokens.first();
  // The third argument is the start text and the fourth the stop text. The stop token is printed,
  // while the start token below is skipped, so that output begins with the blank after ";".
  EXPECT_EQ("\n#line 1 \"A/x.h\"\n} x;", printed(brace, nullptr, nullptr, ";", "end.h"));
  EXPECT_EQ("\n#line 1 \"A/x.h\"\n int tail;", printed(brace, nullptr, ";", nullptr, "after.h"));
  // A start text that is the range's last token leaves nothing to print.
  EXPECT_EQ("", printed(brace, findToken(*unit, ";"), ";", nullptr, "empty.h"));
}

TEST_F(GeneratedFileTest, TokensWhoseConditionFailsAreSkipped) {
  auto unit = scanUnit("A/x.h", "f(a);");
  bool takesPart = false;
  OutputCondition condition(&takesPart);
  // The comma belongs to the token's text, so skipping the token leaves no stray separator behind.
  Token* spl = new Token(kTokIdentifier, TokenKind::identifier, "spl, ");
  spl->setCondition(&condition);
  unit->tokens.insertAfter(findToken(*unit, "("), spl);
  EXPECT_EQ("\n#line 1 \"A/x.h\"\nf(a);", printed(unit->tokens.first(), nullptr, nullptr, nullptr, "no.h"));
  // The condition reads the flag through its pointer at printing time, so the same token list now
  // gives the other text.
  takesPart = true;
  EXPECT_EQ("\n#line 1 \"A/x.h\"\nf(spl, a);", printed(unit->tokens.first(), nullptr, nullptr, nullptr, "yes.h"));
  // The condition is declared after the unit and is destroyed before it, so the token must let go
  // of it first.
  spl->setCondition(nullptr);
}

TEST_F(GeneratedFileTest, IncludeInsideTheNamespaceIsMovedOutOfIt) {
  writer.namespaceName = "Shapes";
  auto unit = scanUnit("A/x.h", "int a;\n#include \"Color.h\"\nint b;\n");
  GeneratedFile* file = generatedFile("ns.h");
  // The test opens no block itself; the flag alone tells the printer that it is inside one. The
  // name comes from the writer's options and had to be set before the file was made.
  file->namespaceOpen = true;
  file->printTokens(unit->tokens.first(), nullptr);
  file->close();
  EXPECT_TRUE(file->namespaceOpen);
  EXPECT_EQ(
      "\n#line 1 \"A/x.h\"\nint a;\n"
      "\n\n} //end namespace Shapes\n"
      "\n#line 2 \"A/x.h\"\n#include \"Color.h\"\n"
      "namespace Shapes{\n"
      "\n#line 3 \"A/x.h\"\nint b;\n",
      fileText(file->path));
}

TEST_F(GeneratedFileTest, IncludeOutsideANamespaceIsPrintedInPlace) {
  writer.namespaceName = "Shapes";
  auto unit = scanUnit("A/x.h", "#include <cstdio>\nint b;\n");
  // A namespace name alone moves nothing: with namespaceOpen false no block is closed or opened,
  // and one directive serves both lines.
  EXPECT_EQ("\n#line 1 \"A/x.h\"\n#include <cstdio>\nint b;\n", printed(unit->tokens.first(), nullptr));
}

// "\r\n" prints as "\n"; a lone "\r" is a line end of its own, as the C++
// compiler reads it, even inside a comment or a literal.
TEST_F(GeneratedFileTest, CarriageReturnsLeaveLineBreaksAndComments) {
  // The "\r\r\n" after the note is a lone "\r" and then a pair, so it prints as two line breaks.
  auto unit = scanUnit("A/x.h", "a\r\n// note\r\r\n/* x\r\n*/ \"s\r\"");
  EXPECT_EQ("\n#line 1 \"A/x.h\"\na\n// note\n\n/* x\n*/ \"s\n\"", printed(unit->tokens.first(), nullptr));
}

TEST_F(GeneratedFileTest, JavaPrintsThrowsClausesAndCommentsOutLayer) {
  // "if (x) throw e;" puts throw after a ")" just as the clause of f does, yet only the clause may
  // become throws in Java.
  auto unit = scanUnit("A/X.jak",
                       "layer L;\nclass X {\n void f() throws E {\n  if (x) throw e;\n  throw g;\n }\n}");
  EXPECT_EQ(
      "\n//#line 1 \"A/X.jak\"\n//layer L;\nclass X {\n void f() throws E {\n"
      "  if (x) throw e;\n  throw g;\n }\n}",
      printed(unit->tokens.first(), nullptr, nullptr, nullptr, "X.java"));
  // The same tokens in a C++ file stay as they are.
  EXPECT_EQ(
      "\n#line 1 \"A/X.jak\"\nlayer L;\nclass X {\n void f() throw E {\n"
      "  if (x) throw e;\n  throw g;\n }\n}",
      printed(unit->tokens.first(), nullptr, nullptr, nullptr, "X.h"));
}

}  // namespace
}  // namespace vexa
