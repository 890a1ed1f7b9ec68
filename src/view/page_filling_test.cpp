// The page template with its markers replaced: the title as HTML text
// wherever its marker stands, the data once, nothing replaced twice.
#include "view/page_filling.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

// Fills small templates and compares the whole page, or the problem text when the data marker is
// missing or repeated.
std::string str(const String& s) { return std::string(s.Text(), s.Length()); }

TEST(PageFilling, MarkersReplaced) {
  String page, problem;
  // "@VEXA_X@" and "a@b" hold an '@' that begins no marker and must survive. The data contains
  // both markers itself, which shows that replaced text is not scanned again.
  ASSERT_TRUE(fillPage("<title>@VEXA_TITLE@</title><h1>@VEXA_TITLE@</h1>@VEXA_X@ a@b"
                       "<script>@VEXA_DATA@</script>",
                       "a&b <c> \"d\" 'e'", "{\"t\":\"@VEXA_TITLE@ @VEXA_DATA@\"}", page, problem));
  EXPECT_EQ(str(page),
            "<title>a&amp;b &lt;c&gt; &quot;d&quot; &#39;e&#39;</title>"
            "<h1>a&amp;b &lt;c&gt; &quot;d&quot; &#39;e&#39;</h1>@VEXA_X@ a@b"
            "<script>{\"t\":\"@VEXA_TITLE@ @VEXA_DATA@\"}</script>");
}

TEST(PageFilling, TitleNotUtf8) {
  String page, problem;
  // The two markers touch, so the template run between them has length zero; the stray byte 0xFF
  // in the title becomes one U+FFFD.
  ASSERT_TRUE(fillPage("@VEXA_TITLE@@VEXA_DATA@", "p\xFF", "", page, problem));
  EXPECT_EQ(str(page), "p\xEF\xBF\xBD");
}

TEST(PageFilling, DataMarkerMissingOrRepeated) {
  const struct {
    const char* pageTemplate;
    const char* problem;
  } cases[] = {
      {"<title>@VEXA_TITLE@</title>", "holds no @VEXA_DATA@ marker"},
      {"@VEXA_DATA@ @VEXA_DATA@", "holds @VEXA_DATA@ more than once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageTemplate);
    String page, problem;
    EXPECT_FALSE(fillPage(c.pageTemplate, "p", "{}", page, problem));
    EXPECT_EQ(str(problem), c.problem);
    // The text before the fault was already copied, so this checks that it is dropped again.
    EXPECT_TRUE(page.IsEmpty());
  }
}

}  // namespace
}  // namespace vexa
