// Entry point: hands the arguments to the Application.
#include "driver/application.h"

#include "platform/console.h"
#include "platform/heap_growth.h"

int main(int argc, char** argv) {
  vexa::setHeapGrowthStep();  // a hint only: without it the run is slower, not different
  vexa::Console::bufferOutput();
  return vexa::Application::instance().run(argc, argv);
}
