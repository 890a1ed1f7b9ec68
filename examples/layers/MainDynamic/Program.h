// Program: makes the product-line object of the dynamic product from the
// object of every binding unit (PlCreate), in equation order, and runs
// App on it: App's new Shape() and new Circle(2) ask that object.
#include "App.h"
#include "PlCreate.h"

class Program {
public:
  static int run() {
    Feature* line = nullptr;
    const char* units[] = {"base", "Color", "deco"};
    for (const char* unit : units) line = Feature::AddLayer(line, PlCreate(unit));
    if (line == nullptr) return 1;
    App app;
    app.SetSplPtr(*static_cast<shapes*>(line));
    app.run();
    delete line;
    return 0;
  }
};
