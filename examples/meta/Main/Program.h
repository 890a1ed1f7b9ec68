// Program: makes a shape with the unit base alone, then loads the unit
// Color from its shared library and puts it on top, and shows the early
// shape again beside a new one. Each time it tells what every unit of
// the product line knows of itself.
//   - With MetaLevelProgram.MOP.Info a unit tells its roles, the classes
//     it adds a layer to; without it, that it has no meta information.
//   - With MetaLevelProgram.MOP.RuntimeAdapt the objects are kept, and
//     Color, once on top, adds its layer to the early shape too; without
//     it only the new shape has Color's layer.
// The product line's class is named after the equation; the program
// reaches it through the unit base (GetFinal), so one program serves
// every equation of the example.
#include <cstdio>
#include <cstring>

#include "PlCreate.h"

class Program {
public:
  static int run() {
    base* bottom = static_cast<base*>(PlCreate("base"));
    Feature* line = bottom;
    Shape* early = bottom->GetFinal().New_Shape();
    std::printf("early shape: ");
    early->show();
    tell(line);

    Feature* color = PlCreate("Color");
    if (color == nullptr) {
      delete early;
      delete line;
      return 1;
    }
    line = Feature::AddLayer(line, color);
    std::printf("after adding Color:\n");
    std::printf("early shape: ");
    early->show();
    Shape* late = bottom->GetFinal().New_Shape();
    std::printf("late shape: ");
    late->show();
    tell(line);

    std::printf("drop late\n");
    delete late;
    std::printf("drop early\n");
    delete early;
    delete line;
    return 0;
  }

private:
  // What each unit of the stack, the top first, tells of itself.
  static void tell(Feature* line) {
    for (Feature* unit = line; unit; unit = unit->super_layer) {
      std::printf("unit %s: ", unit->GetLayerName());
      const char* roles = unit->GetRoleNames();
      if (!unit->HasMetaInfo() || roles == nullptr) {
        std::printf("no meta information\n");
        continue;
      }
      std::printf("roles");
      for (const char* role = roles; *role != '\0';) {
        const char* end = std::strchr(role, '\n');
        int length = static_cast<int>(end ? end - role : std::strlen(role));
        std::printf(" %.*s", length, role);
        role += end ? length + 1 : length;
      }
      std::printf("\n");
    }
  }
};
