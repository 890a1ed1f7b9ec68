// Tests of the template store: the load-time marks and line ends of one
// file, which file gives a template when several give one name, and the
// report of a missing template.
#include "codegen/template_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "diagnostics/log_writer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace vexa {
namespace {

struct TextCase {
  const char* name;
  const char* contents;
  bool noline;
  const char* expected;
};

TEST(TemplateTextTest, MarksAndLineEnds) {
  const TextCase cases[] = {
      {"line mark names the next line", "a\nb\n//<LINE>\nc\n", false, "a\nb\n#line 4 \"C:/t/general/x.templ\"\nc\n\n"},
      {"line mark with text after it", "//<LINE> here\nc", false, "#line 2 \"C:/t/general/x.templ\"\nc\n"},
      {"noline drops the line mark", "a\nb\n//<LINE>\nc", true, "a\nb\nc\n"},
      {"meta note dropped", "//<META /> for the author\nx", false, "x\n"},
      {"meta mark after a blank stays", "// <META /> kept\nx", false, "// <META /> kept\nx\n"},
      {"meta mark not at the start stays", "x //<META />", false, "x //<META />\n"},
      {"CR LF ends become LF", "a\r\nb\r\r\nc\r", false, "a\nb\nc\r\n"},
      {"line mark on a CR LF line", "a\r\n//<LINE>\r\nb", false, "a\n#line 3 \"C:/t/general/x.templ\"\nb\n"},
      {"final line break gives an empty last line", "a\n", false, "a\n\n"},
      {"empty file", "", false, "\n"},
  };
  for (const TextCase& c : cases) {
    String text = templateText(String(c.contents), String("C:\\t\\general/x.templ"), c.noline);
    EXPECT_STREQ(c.expected, text.Text()) << c.name;
  }
}

TEST(FillTemplateTest, ReplacesInOrderWithoutSearchingValuesAgain) {
  String text("<A> and <B> and <A>\n//<IF_X>line\n");
  String filled = fillTemplate(text, {{"<A>", String("<A><B>")}, {"<B>", String("b")}, {"//<IF_X>", String()}});
  EXPECT_STREQ("<A>b and b and <A>b\nline\n", filled.Text());
}

class TemplateStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_EQ(0, mkdir(dir_.path("general").Text(), 0700));
  }
  void write(const char* name, const char* text) {
    String path = dir_.path("general/");
    path += name;
    ASSERT_TRUE(writeWholeFile(path.Text(), text, static_cast<uint32_t>(strlen(text))));
  }
  TempFolder dir_{"vexa-templ"};
};

TEST_F(TemplateStoreTest, FileEndingInTemplWinsOverLeftOvers) {
  // Byte order puts "decorator.templ" before "decorator.templ.bak"; the
  // backup must not replace it. Among files of which none ends in
  // ".templ", the last in byte order gives the text.
  write("decorator.templ", "real\n");
  write("decorator.templ.bak", "old\n");
  write("layer.templ.a", "a");
  write("layer.templ.b", "b");
  write("notes.txt", "not a template");
  ASSERT_EQ(0, mkdir(dir_.path("general/folder.templ").Text(), 0700));
  // A pipe would block the read for ever; it is no template.
  ASSERT_EQ(0, mkfifo(dir_.path("general/pipe.templ").Text(), 0600));
  TemplateStore store;
  ConsoleCapture capture;
  store.load(dir_.root());
  EXPECT_EQ(2, store.count());
  EXPECT_STREQ("real\n\n", store.get("decorator").Text());
  EXPECT_STREQ("b\n", store.get("layer").Text());
  EXPECT_FALSE(store.contains("Decorator"));  // names are matched exactly
  EXPECT_STREQ("", capture.out().Text());
}

TEST_F(TemplateStoreTest, LineMarkNamesTheTemplateFile) {
  write("PlCreate.templ", "a\n//<LINE>\nb");
  TemplateStore store;
  store.load(dir_.root());
  std::string expected = "a\n#line 3 \"" + std::string(dir_.root().Text()) + "/general/PlCreate.templ\"\nb\n";
  EXPECT_EQ(expected, store.get("PlCreate").Text());
  TemplateStore quiet;
  quiet.load(dir_.root(), true);
  EXPECT_STREQ("a\nb\n", quiet.get("PlCreate").Text());
}

TEST_F(TemplateStoreTest, MissingTemplateReportedOncePerName) {
  TemplateStore store;
  store.load(dir_.path("absent"));  // no general folder: nothing to report yet
  int32_t before = LogWriter::errorCount();
  ConsoleCapture capture;
  EXPECT_STREQ("", store.get("layerImpl").Text());
  EXPECT_STREQ("", store.get("layerImpl").Text());
  EXPECT_STREQ("", store.get("PlCreate").Text());
  EXPECT_EQ(before + 2, LogWriter::errorCount());
  std::string folder = dir_.path("absent").Text();
  EXPECT_EQ("vexa : error: template file 'layerImpl' not found in folder " + folder +
                "\nvexa : error: template file 'PlCreate' not found in folder " + folder + "\n",
            capture.out().Text());
}

}  // namespace
}  // namespace vexa
