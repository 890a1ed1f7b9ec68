// vexa-view: the command line, the loading, the page and its writing.
#include "view/view_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/thread_pool.h"
#include "diagnostics/log_writer.h"
#include "driver/composer.h"
#include "driver/templates_folder.h"
#include "frontend/model_parser.h"
#include "platform/console.h"
#include "platform/executable_path.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "project/project.h"
#include "view/collaboration_json.h"
#include "view/collaboration_model.h"
#include "view/page_conflict.h"
#include "view/page_filling.h"
#include "view/product_parsing.h"
#include "view/view_command_line.h"

namespace vexa {

namespace {

constexpr const char* kPageTemplateName = "collaboration.html";

void printUsage(const String& programName, const ViewCommandLine& commandLine) {
  String options = commandLine.optionsText();
  printf("%s %s (%s : %s)\n", programName.Text(), "- release", __DATE__, __TIME__);
  printf("usage: %s [options] %s\n", programName.Text(), ViewCommandLine::argumentsText());
  printf("Options (defaults as + / -):\n%s\n", options.Text());
  fflush(stdout);
}

// The page template shipped with the program: in the folder "view" beside
// it, or in the installed tree's share/vexa/view.
String pageTemplatePath(const char* programArgument) {
  String program = executablePath(programArgument);
  return joined(shippedFolderFor(program.Text(), "view"), "/", String(kPageTemplateName));
}

// Where the page goes without -o: beside the output folder a run of vexa
// would choose for the equation (in the source directory).
String defaultPagePath(const Project& project) {
  String name(project.equationName);
  name += ".collaboration.html";
  return joined(project.sourceDir, "/", name);
}

}  // namespace

int runView(int argc, char** argv) {
  String programName = fileNameOf(argc > 0 ? argv[0] : "vexa-view");
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    printf("%s %s\n", programName.Text(), VEXA_VERSION);
    fflush(stdout);
    return 0;
  }
  ViewCommandLine commandLine;
  ViewArguments arguments;
  if (!commandLine.parse(argc, argv, arguments)) {
    printUsage(programName, commandLine);
    return argc > 1 && strcmp(argv[1], "--help") == 0 ? 0 : 1;
  }
  if (arguments.equationPath.IsEmpty()) {
    LogWriter::reportError("no equation given");
    printUsage(programName, commandLine);
    return 1;
  }
  int32_t threads = 0;
  String problem;
  if (!threadCountFromEnvironment(threads, problem)) {
    LogWriter::reportError(problem.Text());
    return 1;
  }
  ThreadPool::configure(threads);

  String templatePath = pageTemplatePath(argv[0]);
  String pageTemplate;
  if (!readRegularFile(templatePath.Text(), pageTemplate)) {
    LogWriter::reportError(failureText("cannot read the page template", errno).Text(), templatePath.Text());
    return 1;
  }

  // The composer and the parser hold the product's models, tokens and
  // texts in many small blocks; they are left to the process's exit, as
  // vexa leaves them.
  static auto* parser = new ModelParser();
  static auto* composer = new Composer();
  parser->dumpSourceModels = false;
  composer->setParser(parser);
  RunOptions& options = composer->options();
  options.programArgument = String(argv[0]);
  options.equationPath = arguments.equationPath;
  options.sourceDirectory = arguments.sourceDirectory;
  options.readOnly = true;
  if (!composer->loadEquation(options.equationPath)) {
    printf("encountered errors\n");
    fflush(stdout);
    return 1;
  }
  Project& project = composer->project();
  if (!parseProductModules(project)) return 1;

  String page;
  if (!fillPage(pageTemplate, project.equationName, collaborationJson(collaborationModel(project)), page,
                problem)) {
    LogWriter::reportError(joined(String("page template"), " ", problem).Text(), templatePath.Text());
    return 1;
  }
  String pagePath = arguments.pageFile.IsEmpty() ? defaultPagePath(project) : arguments.pageFile;
  String conflict = pageConflict(project, pagePath);
  if (!conflict.IsEmpty()) {
    LogWriter::reportError(conflict.Text());
    return 1;
  }
  if (!replaceWholeFile(pagePath.Text(), page.Text(), page.Length())) {
    LogWriter::reportError(failureText("could not write the page", errno).Text(), pagePath.Text());
    return 1;
  }
  fprintf(Console::out(), "collaboration page %s\n", pagePath.Text());
  fflush(Console::out());
  return composer->hasErrors() ? 1 : 0;
}

}  // namespace vexa
