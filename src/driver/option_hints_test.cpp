// Tests of the hint for an option value written after a blank.
#include "driver/option_hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

std::string hintsFor(std::vector<std::string> args) {
  args.insert(args.begin(), "vexa");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Array<String> valueOptions;
  for (const char* name : {"namespace", "s", "o"}) valueOptions.Append(String(name));
  testing::internal::CaptureStdout();
  hintSeparatedValues(static_cast<int>(args.size()), argv.data(), valueOptions);
  return testing::internal::GetCapturedStdout();
}

TEST(OptionHints, ValueAfterABlank) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  const Case cases[] = {
      {{"-o", "out", "p.equation"}, "hint: -o takes its value after \"=\": write -o=out, not -o out\n"},
      {{"p.equation", "-s", "src"}, "hint: -s takes its value after \"=\": write -s=src, not -s src\n"},
      {{"-namespace", "N", "-o", "out", "p"},
       "hint: -namespace takes its value after \"=\": write -namespace=N, not -namespace N\n"
       "hint: -o takes its value after \"=\": write -o=out, not -o out\n"},
      // Nothing to hint: the "=" form, a flag, a lone value option before
      // the only plain argument (the equation), an option that follows.
      {{"-o=out", "p"}, ""},
      {{"-gpp", "a", "b"}, ""},
      {{"-namespace", "p"}, ""},
      {{"-o", "-gpp", "p", "q"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hintsFor(c.args), c.expected) << c.args[0];
}

}  // namespace
}  // namespace vexa
