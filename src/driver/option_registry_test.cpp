// Tests of the option table: parsing, values and the listing.
#include "driver/option_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexa {
namespace {

// The registry and the record of the last Parse.
std::unique_ptr<OptionRegistry> registry;
// The flag options built by parse hold pointers into this record, so a listing taken from the
// registry shows what the record holds at that moment.
RunOptions parsed;

// Parses a fresh registry with the given arguments (argv[0] added) into a
// fresh record.
bool Parse(std::vector<std::string> args) {
  registry = std::make_unique<OptionRegistry>();
  parsed = RunOptions();
  // The program name goes in before any pointer is taken: inserting moves the strings, and a short
  // string's text may move with them.
  args.insert(args.begin(), "vexa");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // The closing null mirrors what main receives; argc comes from args, so the null is not counted.
  argv.push_back(nullptr);
  return registry->parse(static_cast<int>(args.size()), argv.data(), parsed);
}

// The first two calls return before the table is searched and print nothing, so the capture starts
// after them and gathers the three messages in order. Names match case-sensitively, hence -GPP is
// unknown and only gets a hint, while a lone "-" yields an empty name with no hint.
TEST(OptionRegistry, FailsWithoutArgumentsOrOnHelp) {
  EXPECT_FALSE(Parse({}));
  EXPECT_FALSE(Parse({"--help"}));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Parse({"-GPP"}));
  EXPECT_FALSE(Parse({"-"}));
  EXPECT_FALSE(Parse({"-x=1", "a"}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "unknown option: -GPP; did you mean -gpp?\nunknown option: -\nunknown option: -x=1\n");
}

// apply receives the text after the first dash. For "--o=out" that is "-o=out": the dash hint
// strips the rest of the dashes and repeats the value, whereas the near-miss hint names the option
// alone.
TEST(OptionRegistry, UnknownOptionsGetTheirHint) {
  const char* cases[][2] = {
      {"--gpp", "unknown option: --gpp; options take one dash: -gpp\n"},
      {"--o=out", "unknown option: --o=out; options take one dash: -o=out\n"},
      {"-gp", "unknown option: -gp; did you mean -gpp?\n"},
      {"-nolines", "unknown option: -nolines; did you mean -noline?\n"},
      {"-namepsace=N", "unknown option: -namepsace=N; did you mean -namespace?\n"},
      {"--verbose", "unknown option: --verbose\n"},
  };
  for (auto& c : cases) {
    testing::internal::CaptureStdout();
    // The trailing "p" is never taken as the equation, because parse stops at the first option it
    // refuses.
    EXPECT_FALSE(Parse({c[0], "p"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c[1]);
  }
}

TEST(OptionRegistry, NamespaceTakesOnlyNamesThatCompile) {
  EXPECT_TRUE(Parse({"-namespace=a::b", "e"}));
  EXPECT_EQ(parsed.namespaceFor(String("e")), "a::b");
  testing::internal::CaptureStdout();
  // The name is checked before the value is assigned, and only when text follows the "=", so
  // "-namespace=" is not refused.
  EXPECT_FALSE(Parse({"-namespace=a b", "e"}));
  EXPECT_FALSE(Parse({"-namespace=class", "e"}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "invalid value for -namespace: \"a b\" (an identifier or a nested name such as a::b, not a keyword)\n"
            "invalid value for -namespace: \"class\" (an identifier or a nested name such as a::b, not a keyword)\n");
}

TEST(OptionRegistry, FlagsAndValues) {
  ASSERT_TRUE(Parse({"-gpp=yes", "-noline", "-s=src\\dir", "-o=out", "a"}));
  EXPECT_FALSE(parsed.gpp);  // a flag ignores a value written after it
  EXPECT_TRUE(parsed.noline);
  EXPECT_FALSE(parsed.linkdir);
  EXPECT_STREQ(parsed.sourceDirectory.Text(), "src\\dir");
  EXPECT_STREQ(parsed.outputDirectory.Text(), "out");
  EXPECT_STREQ(parsed.equationPath.Text(), "a");
  EXPECT_STREQ(parsed.namespaceFor(String("p")).Text(), "");  // absent

  // An empty text after "=" activates the option just as a bare "-s" does, leaving a null slot
  // that reads back as empty. "x" is the equation, not the value of -s.
  ASSERT_TRUE(Parse({"-o=", "-s", "x"}));
  EXPECT_STREQ(parsed.outputDirectory.Text(), "");
  EXPECT_STREQ(parsed.sourceDirectory.Text(), "");

  ASSERT_TRUE(Parse({"-namespace=Shapes", "x"}));
  EXPECT_STREQ(parsed.namespaceFor(String("p")).Text(), "Shapes");
  // Given without a value: the equation's name.
  for (const char* option : {"-namespace", "-namespace="}) {
    // A null slot still differs from kAbsentValue, so the namespace counts as given and
    // namespaceFor falls back to the name passed in.
    ASSERT_TRUE(Parse({option, "x"}));
    EXPECT_STREQ(parsed.namespaceFor(String("p")).Text(), "p") << option;
  }
}

TEST(OptionRegistry, PositionalsComeAfterTheLastOption) {
  // The last option is argument 2, so the search starts at 3 and finds "b"; "a" is dropped.
  ASSERT_TRUE(Parse({"a", "-noline", "b"}));
  EXPECT_STREQ(parsed.equationPath.Text(), "b");
  // Nothing follows argument 1, so the search restarts at 1, skips "-eq" itself and leaves the
  // equation empty.
  ASSERT_TRUE(Parse({"-eq"}));
  EXPECT_STREQ(parsed.equationPath.Text(), "");
  EXPECT_TRUE(parsed.eq);
  ASSERT_TRUE(Parse({"first", "second"}));
  EXPECT_STREQ(parsed.equationPath.Text(), "first");
  // Nothing after the options: the equation written before them.
  ASSERT_TRUE(Parse({"p.equation", "-gpp"}));
  EXPECT_STREQ(parsed.equationPath.Text(), "p.equation");
  EXPECT_TRUE(parsed.gpp);
  // The last option is argument 4 of 4, so the search restarts at 1, passes over "-noline" and
  // fills the single slot with "p".
  ASSERT_TRUE(Parse({"-noline", "p", "-o=out", "-gpp"}));
  EXPECT_STREQ(parsed.equationPath.Text(), "p");
  EXPECT_STREQ(parsed.outputDirectory.Text(), "out");
}

TEST(OptionRegistry, ArgumentKeys) {
  const char* cases[][2] = {
      {"-gpp", "gpp"},   {"-gpp=yes", "gpp"},     {"--x=1=2", "x"}, {"\"-q\"", "q"},
      {"-\"name\"=v", "name"}, {"equation", "equation"}, {"-", ""},
  };
  // The key ends at the first "=", so "--x=1=2" gives "x"; dashes and quotes are then stripped in
  // any mix from the front, but only quotes from the back.
  for (auto& c : cases) EXPECT_STREQ(OptionRegistry::argumentKey(c[0]).Text(), c[1]) << c[0];
}

TEST(OptionRegistry, ArgumentsOfTheKeyGppAskForGppOutput) {
  // Any argument whose key is gpp or GPP asks, whether the table takes it
  // as the flag, as the flag with an ignored value, as the equation or not
  // at all; the flag itself is on only when applied without a value.
  struct Case {
    std::vector<std::string> args;
    bool flag;
    bool asked;
  };
  const Case cases[] = {
      {{"-gpp", "a"}, true, true},
      {{"-gpp=", "a"}, true, true},
      {{"-gpp=yes", "a"}, false, true},
      {{"gpp", "-noline", "a"}, false, true},
      {{"GPP=1", "-noline", "a"}, false, true},
      {{"-noline", "\"-GPP\""}, false, true},
      {{"-noline", "gpp"}, false, true},
      {{"-noline", "gppx"}, false, false},
      {{"-noline", "a"}, false, false},
      {{"-namespace=gpp", "a"}, false, false},
  };
  for (const Case& c : cases) {
    // The trace reads two arguments, so each case needs at least two.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ASSERT_TRUE(Parse(c.args));
    EXPECT_EQ(parsed.gpp, c.flag);
    EXPECT_EQ(parsed.gppArgument, c.asked);
    EXPECT_STREQ(parsed.programArgument.Text(), "vexa");
  }
}

TEST(OptionRegistry, ListingShowsStateAndPads) {
  // A value option shows "+" when applied without a value (its slot then
  // holds its null default), "-" when absent or given a text.
  ASSERT_TRUE(Parse({"-eq", "-o=x", "-s", "e"}));
  OptionRegistry& r = *registry;
  // The text is copied because the returned String is gone at the end of this statement.
  std::string text = r.optionsText().Text();
  EXPECT_EQ(text,
            "  -linkdir            generate one directory for each link lib (-)\n"
            "  -gpp                generate g++ output (-)\n"
            "  -noline             do not create line directives (-)\n"
            "  -eq                 compose equations (+)\n"
            "  -eqonly             only compose equation files (-)\n"
            "  -namespace          create namespace, defaults to equation (-)\n"
            "  -s                  source directory (+)\n"
            "  -o                  output directory (-)");
  EXPECT_STREQ(r.argumentsText().Text(), "equation");
}

TEST(Option, LongNameRunsIntoHelp) {
  bool flag = false;
  // The name has 21 characters, 22 with its dash, which is past the 20 columns, so padding adds
  // nothing.
  FlagOption option("abcdefghijklmnopqrstu", "help", &flag);
  String line("-");
  line += option.name;
  line.PadRight(20);
  EXPECT_STREQ(line.Text(), "-abcdefghijklmnopqrstu");
  option.assign("ignored");
  EXPECT_FALSE(option.isOn());
  option.activate();
  EXPECT_STREQ(option.valueText(), "true");
}

TEST(Option, ValueOptionStates) {
  const char* slot = nullptr;
  // With a null default the constructor marks the slot absent, which keeps "never given" apart
  // from the null that activate stores.
  ValueOption absent("o", "h", &slot, nullptr);
  EXPECT_EQ(slot, kAbsentValue);
  EXPECT_FALSE(absent.isOn());
  absent.activate();
  EXPECT_EQ(slot, nullptr);
  EXPECT_STREQ(absent.valueText(), "active, value = NULL");
  absent.assign("v");
  EXPECT_STREQ(slot, "v");

  const char* positional = nullptr;
  // A non-null default leaves the slot alone, which is why storeValues tests the equation for null
  // rather than for kAbsentValue.
  ValueOption withDefault("equation", "h", &positional, "");
  EXPECT_EQ(positional, nullptr);  // untouched until given
}

}  // namespace
}  // namespace vexa
