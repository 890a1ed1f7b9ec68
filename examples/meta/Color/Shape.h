// Colour for every shape: its layer is painted when made, washed when
// dropped, and draws the shape in red. A dynamiclink feature: its unit is
// built into libColor.so, which the program loads while it runs.
#include <cstdio>

refines class Shape {
public:
  Shape() { std::printf("color shape\n"); }
  ~Shape() { std::printf("wash shape\n"); }
  virtual void draw() {
    std::printf("red ");
    super::draw();
  }
};
