// Colour for every shape: drawn in red. A dynamiclink feature: its unit
// is built into libColor.so, which the program loads while it runs.
#include <cstdio>

refines class Shape {
public:
  virtual void draw() {
    std::printf("red ");
    super::draw();
  }
};
