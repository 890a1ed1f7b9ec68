// Entry point: hands the arguments to the Application.
#include "driver/application.h"

int main(int argc, char** argv) { return vexa::Application::instance().run(argc, argv); }
