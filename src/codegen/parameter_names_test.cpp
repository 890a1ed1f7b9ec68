// Tests of the arguments of forwarding calls: which parameters a call
// hands on as rvalues, written by hand from the rules of C++ binding.
#include "codegen/parameter_names.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/parse_fixture.h"

namespace vexa {
namespace {

TEST(ParameterNamesTest, ForwardedArgumentsBindAsTheParametersWere) {
  const struct {
    const char* constructor;
    const char* expected;  // the arguments of the chained call
  } cases[] = {
      // A named rvalue reference is an lvalue: always cast back.
      {"S(S&& o) { }", "static_cast<decltype(o)&&>(o)"},
      {"S(const S&& o) { }", "static_cast<decltype(o)&&>(o)"},
      // Lvalue references and pointers as written.
      {"S(const S& o, S* p, int& r) { }", "o, p, r"},
      // By value: scalars as written; a class type moved when the body no
      // longer names it, copied when it does.
      {"S(int a, unsigned long long b, std::size_t c) { }", "a, b, c"},
      {"S(std::unique_ptr<int> p) { }", "static_cast<decltype(p)&&>(p)"},
      {"S(std::string s) { use(s); }", "s"},
      {"S(std::string s, std::string t) { use(t); }", "static_cast<decltype(s)&&>(s), t"},
      // A pack is expanded.
      {"template <class... A> S(A&&... a) { }", "static_cast<decltype(a)&&>(a)..."},
      // An unnamed parameter is named for the call.
      {"S(S&&) { }", "static_cast<decltype(_arg1)&&>(_arg1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.constructor);
    std::string text = std::string("class S {\n  ") + c.constructor + "\n};\n";
    ParsedText p = parseText("S.h", text.c_str());
    ASSERT_TRUE(p.model);
    ASSERT_EQ(1, p.model->definitions.Count());
    EXPECT_EQ(std::string(c.expected), chainedArguments(*p.model->definitions[0], ", ").Text());
  }
}

}  // namespace
}  // namespace vexa
