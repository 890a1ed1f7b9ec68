// Program: builds product lines from the binding units by name
// (PlCreate) and shows a new shape of each. First the units compiled into
// the program, then Color, loaded from libColor.so while the program
// runs and put on top, then every unit in equation order (PlCreateAll).
// A unit that cannot be made ends the program with exit code 1.
#include <cstdio>

#include "PlCreate.h"

class Program {
public:
  static int run() {
    std::printf("units:\n%s", PlCreateNames());
    if (PlCreate("Glow") == nullptr) std::printf("no unit Glow\n");

    Feature* line = Feature::AddLayer(PlCreate("base"), PlCreate("Border"));
    std::printf("before loading Color: ");
    showNewShape(line);
    Feature* color = PlCreate("Color");
    if (color == nullptr) {
      delete line;
      return 1;
    }
    line = Feature::AddLayer(line, color);
    std::printf("after loading Color: ");
    showNewShape(line);
    delete line;

    Feature* all = PlCreateAll();
    if (all == nullptr) return 1;
    std::printf("every unit in equation order: ");
    showNewShape(all);
    delete all;
    return 0;
  }

private:
  // A new shape of the product line whose top unit is `line`, shown and
  // dropped.
  static void showNewShape(Feature* line) {
    Shape* shape = static_cast<shapes*>(line)->GetFinal().New_Shape();
    shape->show();
    delete shape;
  }
};
