// The program: the same calls three times, with the feature Polite on,
// switched off by its name, and switched on again by its enumerator.
#include <cstdio>

#include "Config.h"
#include "Greeter.h"

static void meet(const char* title) {
  std::printf("-- %s\n", title);
  Greeter greeter;
  greeter.greet("Ann", 2);
  try {
    greeter.thank("Ann");
  } catch (const char* message) {
    std::printf("caught: %s\n", message);
  }
}

int main() {
  Config& config = Config::GetInstance();
  meet("all features on");
  if (!config.SetFeatureActive("Polite", false)) std::printf("no feature Polite\n");
  meet("Polite off");
  config.SetFeatureActive(DynamicFeatureConfig::feature_Polite, true);
  meet("Polite on again");
  std::printf("Loud is %s\n", config.IsFeatureActive(DynamicFeatureConfig::feature_Loud) ? "on" : "off");
  return 0;
}
