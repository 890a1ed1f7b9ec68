// Entry point: hands the arguments to the Application of this run and
// makes a failed write to standard output or standard error a failure of
// the run.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "core/out_of_memory.h"
#include "driver/application.h"
#include "platform/console.h"
#include "platform/memory_limit.h"

int main(int argc, char** argv) {
  // A reader that went away makes the writes fail with EPIPE, which is
  // reported below, instead of ending the process without a word.
  signal(SIGPIPE, SIG_IGN);
  vexa::Console::bufferOutput();
  // Memory running out ends the run with its message and exit code 1; the
  // lines printed before it go out first.
  vexa::handleOutOfMemory([] { vexa::Console::finishOutput(); });
  vexa::fitMemoryToMachine();
  vexa::Application application;
  int code = application.run(argc, argv);
  if (int failure = vexa::Console::finishOutput()) {
    fprintf(stderr, "vexa: write error: %s\n", strerror(failure));
    return 1;
  }
  // Messages lost on standard error (the GNU form writes errors and
  // warnings there) fail the run too; there is nowhere left to say so.
  if (fflush(stderr) != 0 || ferror(stderr)) return 1;
  return code;
}
