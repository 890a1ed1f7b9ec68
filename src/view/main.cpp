// Entry point of vexa-view: hands the arguments to the program's run.
#include "platform/console.h"
#include "view/view_program.h"

int main(int argc, char** argv) {
  vexa::Console::bufferOutput();
  return vexa::runView(argc, argv);
}
