// The parser over real, unmodified C++ headers of this machine: it must
// finish every one of them without a crash or a hang and find their
// classes. What it warns about is listed in the developer notes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "frontend/parse_fixture.h"

namespace vexa {
namespace {

struct HeaderCase {
  const char* path;
  const char* someClass;  // a class the header defines
};

TEST(RealHeadersTest, ParseToTheEnd) {
  const HeaderCase cases[] = {
      {"/usr/include/c++/12/bits/stl_vector.h", "vector"},
      {"/usr/include/c++/12/bits/basic_string.h", "basic_string"},
      {"/usr/include/c++/12/bits/shared_ptr_base.h", "__shared_ptr"},
      {"/usr/include/c++/12/tuple", "tuple"},
      {"/usr/include/c++/12/functional", "_Not_fn"},
      {"/usr/include/gtest/gtest.h", "ScopedTrace"},
      {"/usr/include/gtest/gtest-matchers.h", "MatcherDescriberInterface"},
      {"/usr/include/gtest/internal/gtest-internal.h", "FloatingPoint"},
  };
  Parser parser;
  for (const HeaderCase& c : cases) {
    std::ifstream in(c.path, std::ios::binary);
    if (!in) continue;  // not installed here
    SCOPED_TRACE(c.path);
    std::stringstream text;
    text << in.rdbuf();
    ParsedText r = parseText(parser, c.path, text.str().c_str());
    ASSERT_NE(r.model, nullptr) << r.out.Text();
    EXPECT_NE(r.model->findClass(c.someClass), nullptr);
    EXPECT_GT(r.model->definitions.Count(), 0);
    // Only warnings, never an error.
    EXPECT_EQ(strstr(r.out.Text(), "missing semicolon"), nullptr);
  }
}

}  // namespace
}  // namespace vexa
