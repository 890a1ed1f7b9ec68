// Tests of the driver's start-up and equation loading.
#include "driver/composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/console.h"

namespace vexa {
namespace {

class TestComposer : public Composer {
public:
  TestComposer() = default;
};

bool initWith(Composer& composer, std::vector<std::string> args) {
  args.insert(args.begin(), VEXA_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return composer.init(static_cast<int>(args.size()), argv.data(), false);
}

TEST(Composer, ConfigKeys) {
  const char* cases[][3] = {
      {"-gpp", "gpp", ""},        {"-gpp=yes", "gpp", "yes"},  {"--x=1=2", "x", "1=2"},
      {"\"-q\"", "q", ""},     {"-\"name\"=v", "name", "v"}, {"equation", "equation", ""},
      {"-", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    String value;
    EXPECT_STREQ(DriverBase::configKey(c[0], &value).Text(), c[1]);
    EXPECT_STREQ(value.Text(), c[2]);
  }
}

TEST(Composer, InitRecordsProgramAndSwitchesGpp) {
  setGppOutput(false);
  {
    TestComposer composer;
    ConsoleCapture capture;
    EXPECT_TRUE(initWith(composer, {"-noline", "product"}));
    EXPECT_STREQ(capture.out().Text(), "");
    EXPECT_FALSE(gppOutput());
    EXPECT_FALSE(composer.programPath().IsEmpty());
    EXPECT_FALSE(composer.programTime().isZero());
    EXPECT_TRUE(composer.frontEndConfig().Contains("noline"));
    EXPECT_TRUE(composer.frontEndConfig().Contains("product"));
    std::string templates(composer.templatesFolder().Text());
    EXPECT_EQ(templates.substr(templates.size() - 14), "/codetemplates");
  }
  for (const char* option : {"-gpp", "-GPP=1"}) {
    SCOPED_TRACE(option);
    setGppOutput(false);
    TestComposer composer;
    ConsoleCapture capture;
    initWith(composer, {option, "product"});
    EXPECT_STREQ(capture.out().Text(), "using gpp settings\n");
    EXPECT_TRUE(gppOutput());
  }
  setGppOutput(false);
}

}  // namespace
}  // namespace vexa
