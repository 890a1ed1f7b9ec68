// Application: the run sequence of the program and its usage text.
#include "driver/application.h"

#include <cstdio>

#include "driver/composer.h"
#include "driver/option_registry.h"

namespace vexa {

Application& Application::instance() {
  static Application* application = new Application();  // lives for the process
  return *application;
}

int Application::run(int argc, char** argv) {
  argc_ = argc;
  argv_ = argv;
  firstArgument_ = argc > 0 ? argv[0] : nullptr;
  String path(firstArgument_);
  path.ReplaceChar('\\', '/');
  int32_t slash = path.FindLast("/");
  programName_ = slash >= 0 ? path.Mid(static_cast<uint32_t>(slash) + 1) : path;

  OptionRegistry& options = OptionRegistry::instance();
  if (!options.parse(argc, argv)) {
    printUsage();
    return 1;
  }
  Composer& composer = Composer::instance();
  composer.init(argc, argv, false);
  if (!composer.loadEquation(options.equationPath())) {
    printf("encountered errors\n");
    fflush(stdout);
    return 1;
  }
  composer.start();
  return composer.hasErrors() ? 1 : 0;
}

String Application::optionsText() { return OptionRegistry::instance().optionsText(); }

String Application::argumentsText() { return OptionRegistry::instance().argumentsText(); }

void Application::printUsage() {
  String options = optionsText();
  String arguments = argumentsText();
  printf("%s %s (%s : %s)\n", programName_.Text(), "- release", __DATE__, __TIME__);
  printf("usage: %s%s %s\n", programName_.Text(), options.IsEmpty() ? "" : " [options]", arguments.Text());
  if (!options.IsEmpty()) printf("Options (defaults as + / -):\n%s\n", options.Text());
  fflush(stdout);
}

}  // namespace vexa
