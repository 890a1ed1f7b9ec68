// Entry point: hands the arguments to the Application of this run.
#include "driver/application.h"

#include "platform/console.h"

int main(int argc, char** argv) {
  vexa::Console::bufferOutput();
  vexa::Application application;
  return application.run(argc, argv);
}
