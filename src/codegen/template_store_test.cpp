// Tests of the template store: the load-time marks and line ends of one
// file, the marks it does not know, which file gives a template when
// several give one name, and the reports of unknown marks and of a missing
// template.
#include "codegen/template_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/log_writer.h"
#include "diagnostics/report_tally.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/path_prefix_map.h"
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
  // A folder name with a quote or a line break stays inside the literal.
  EXPECT_STREQ(templateText(String("//<LINE>\nc"), String("t\"q\n#error x/a.templ"), false).Text(),
               "#line 2 \"t\\\"q\\012#error x/a.templ\"\nc\n");
}

struct MarkCase {
  const char* name;
  const char* contents;
  const char* expected;  // "line:mark" of each unknown mark, one a line
};

TEST(TemplateTextTest, UnknownMarksWithTheirLines) {
  const MarkCase cases[] = {
      {"C++ text is no mark", "#include <vector>\nstd::vector<T> v; std::map<K, V> m;\ntemplate <class T>\n"
                              "a<b && c>d; <Class_Name> <!BASE> <T /> <>\n", ""},
      {"known marks in both spellings",
       "<CLASS_NAME> <CLASS_NAME />\n//<IF_BASE>x\n\t//<IF_!SUPER />y\n<IF_STORE_OBJECTS>z\n"
       "static_cast<<DECORATOR_NAME>*>(p); NewLayer<<CLASS_NAME />>(q)\n", ""},
      {"misspelt mark, once a line", "a\n<CLAS_NAME> and <CLAS_NAME>\n<CLAS_NAME>", "2:<CLAS_NAME>\n3:<CLAS_NAME>\n"},
      {"several on a line, left to right", "<ZZ_TOP> <AA_BOTTOM />", "1:<ZZ_TOP>\n1:<AA_BOTTOM />\n"},
      {"blanks of another spelling", "<CLASS_NAME/> <CLASS_NAME  /> <INTERFACE_NAME >",
       "1:<CLASS_NAME/>\n1:<CLASS_NAME  />\n1:<INTERFACE_NAME >\n"},
      {"a line mark needs its slashes", "<IF_BASE>x\n/<IF_BASE>y\n", "1:<IF_BASE>\n2:<IF_BASE>\n"},
      {"unknown after slashes keeps them", "//<IF_BAS>x\n//<IF_SUPER>y\n", "1://<IF_BAS>\n2://<IF_SUPER>\n"},
      {"load-time lines are not searched", "//<META /> <NOTE_MARK>\n//<LINE> <X_Y>\n<BAD_MARK>\n", "3:<BAD_MARK>\n"},
      {"lines counted over CR LF ends", "a\r\n\r\n<BAD_MARK>\r\n", "3:<BAD_MARK>\n"},
  };
  for (const MarkCase& c : cases) {
    Array<UnknownTemplateMark> unknown;
    String text = templateText(String(c.contents), String("x.templ"), false, &unknown);
    std::string found;
    for (const UnknownTemplateMark& u : unknown) found += std::to_string(u.line) + ":" + u.mark.Text() + "\n";
    EXPECT_EQ(c.expected, found) << c.name;
    // The stored text is the same as without the search.
    EXPECT_STREQ(templateText(String(c.contents), String("x.templ"), false).Text(), text.Text()) << c.name;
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

TEST(TemplateTextTest, LineMarkPathGoesThroughThePrefixMap) {
  setenv("VEXA_PATH_PREFIX_MAP", "/templates=C%./t", 1);
  String problem;
  ASSERT_TRUE(loadPathPrefixMapFromEnvironment(problem));
  EXPECT_STREQ(templateText(String("//<LINE>\nc"), String("C:\\t\\general/x.templ"), false).Text(),
               "#line 2 \"/templates/general/x.templ\"\nc\n");
  unsetenv("VEXA_PATH_PREFIX_MAP");
  ASSERT_TRUE(loadPathPrefixMapFromEnvironment(problem));
}

TEST_F(TemplateStoreTest, UnknownMarkReportedAtItsFileAndLine) {
  write("layerImpl.templ", "//<META /> <LAYER_NAME /> is the unit\nclass <LAYER_NAME /> {\n  <ROLE_CONT /> <ROLE_CONT />\n};\n");
  write("PlCreate.templ", "//<LINE>\n#include <cstring>\n//<IF_BAS>x\n");
  write("PlCreate.templ.bak", "<NOT_READ>\n");  // hidden by PlCreate.templ
  ReportTally tally;
  ConsoleCapture capture;
  TemplateStore store;
  store.load(dir_.root());
  EXPECT_EQ(2, tally.errors());
  std::string general = std::string(dir_.root().Text()) + "/general/";
  // Files in byte order of their names.
  EXPECT_EQ(general + "PlCreate.templ(3) : error: unknown template mark '//<IF_BAS>'\n" + general +
                "layerImpl.templ(3) : error: unknown template mark '<ROLE_CONT />'\n",
            capture.out().Text());
  // The text is stored all the same.
  EXPECT_STREQ("class <LAYER_NAME /> {\n  <ROLE_CONT /> <ROLE_CONT />\n};\n\n", store.get("layerImpl").Text());
}

TEST(ShippedTemplatesTest, UseOnlyKnownMarks) {
  // The templates beside the compiler and those of the end-to-end tests.
  for (const char* folder : {"/codetemplates", "/tests/templates"}) {
    TemplateStore store;
    ReportTally tally;
    ConsoleCapture capture;
    String path(VEXA_SOURCE_DIR);
    path += folder;
    store.load(path);
    EXPECT_EQ(10, store.count()) << folder;
    EXPECT_EQ(0, tally.errors()) << folder;
    EXPECT_STREQ("", capture.out().Text()) << folder;
  }
}

TEST_F(TemplateStoreTest, MissingTemplateReportedOncePerName) {
  TemplateStore store;
  store.load(dir_.path("absent"));  // no general folder: nothing to report yet
  ReportTally tally;
  ConsoleCapture capture;
  EXPECT_STREQ("", store.get("layerImpl").Text());
  EXPECT_STREQ("", store.get("layerImpl").Text());
  EXPECT_STREQ("", store.get("PlCreate").Text());
  EXPECT_EQ(2, tally.errors());
  std::string folder = dir_.path("absent").Text();
  EXPECT_EQ("vexa : error: template file 'layerImpl' not found in folder " + folder +
                "\nvexa : error: template file 'PlCreate' not found in folder " + folder + "\n",
            capture.out().Text());
}

}  // namespace
}  // namespace vexa
