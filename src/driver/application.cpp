// Application: run sequence and usage text.
#include "driver/application.h"
int vexa::Application::run(int, char**) { return 1; }
vexa::Application& vexa::Application::instance() { static Application a; return a; }
void vexa::Application::printUsage() {}
vexa::String vexa::Application::optionsText() { return {}; }
vexa::String vexa::Application::argumentsText() { return {}; }
