// Entry point: hands the arguments to the Application.
#include "driver/application.h"

#include "platform/console.h"

int main(int argc, char** argv) {
  vexa::Console::bufferOutput();
  return vexa::Application::instance().run(argc, argv);
}
