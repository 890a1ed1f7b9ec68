// Application: the run sequence of the program and its usage text.
#include "driver/application.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/thread_pool.h"
#include "diagnostics/log_writer.h"
#include "driver/composer.h"
#include "driver/dependency_report.h"
#include "driver/environment_listing.h"
#include "driver/option_registry.h"
#include "frontend/model_parser.h"
#include "platform/path_prefix_map.h"

namespace vexa {

namespace {

// A composer and its parser left to the process's exit (see ~Application).
struct LeftComposition {
  std::unique_ptr<ModelParser> parser;
  std::unique_ptr<Composer> composer;
};

std::vector<LeftComposition>& leftToExit() {
  static auto* left = new std::vector<LeftComposition>();  // never freed: what it holds stays reachable
  return *left;
}

}  // namespace

Application::Application() : parser_(std::make_unique<ModelParser>()), composer_(std::make_unique<Composer>()) {}

Application::~Application() {
  // After a run the composer holds the product's models, tokens and texts
  // in many small blocks; freeing them one by one would cost a big run a
  // fifth of its time, and the process ends right after. The system takes
  // the memory back at once.
  leftToExit().push_back({std::move(parser_), std::move(composer_)});
}

int Application::run(int argc, char** argv) {
  String path(argc > 0 ? argv[0] : nullptr);
  path.ReplaceChar('\\', '/');
  int32_t slash = path.FindLast("/");
  programName_ = slash >= 0 ? path.Mid(static_cast<uint32_t>(slash) + 1) : path;

  // "--version" and "--help" as the first argument ask for exactly that.
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    printf("vexa %s\n", VEXA_VERSION);
    fflush(stdout);
    return 0;
  }
  Composer& composer = *composer_;
  if (!registry_.parse(argc, argv, composer.options())) {
    bool asked = argc > 1 && strcmp(argv[1], "--help") == 0;
    printUsage(asked);
    return asked ? 0 : 1;
  }
  // Options alone name no equation: say so rather than look for a file
  // named after nothing.
  if (composer.options().equationPath.IsEmpty()) {
    LogWriter::reportError("no equation given");
    printUsage();
    return 1;
  }
  if (!configureThreads()) return 1;
  String problem;
  if (!loadPathPrefixMapFromEnvironment(problem)) {
    LogWriter::reportError(problem.Text());
    return 1;
  }
  composer.init(false);
  composer.setParser(parser_.get());
  if (!composer.loadEquation(composer.options().equationPath)) {
    writeDependencyReport(composer.project(), composer.templatesFolder());
    printf("encountered errors\n");
    fflush(stdout);
    return 1;
  }
  composer.start();
  bool reported = writeDependencyReport(composer.project(), composer.templatesFolder());
  // Closed here rather than at exit, so that a log that could not be
  // written makes the exit code too.
  bool logged = LogWriter::closeLog();
  return composer.hasErrors() || !reported || !logged ? 1 : 0;
}

bool Application::configureThreads() {
  int32_t threads = 0;
  String problem;
  if (!threadCountFromEnvironment(threads, problem)) {
    LogWriter::reportError(problem.Text());
    return false;
  }
  ThreadPool::configure(threads);
  return true;
}

String Application::optionsText() { return registry_.optionsText(); }

String Application::argumentsText() { return registry_.argumentsText(); }

void Application::printUsage(bool withEnvironment) {
  String options = optionsText();
  String arguments = argumentsText();
  printf("%s %s %s (%s : %s)\n", programName_.Text(), VEXA_VERSION, "- release", __DATE__, __TIME__);
  printf("usage: %s%s %s\n", programName_.Text(), options.IsEmpty() ? "" : " [options]", arguments.Text());
  if (!options.IsEmpty()) printf("Options (defaults as + / -):\n%s\n", options.Text());
  if (withEnvironment) fputs(environmentListing().Text(), stdout);
  fflush(stdout);
}

}  // namespace vexa
