// Colour for every shape: painted when made, washed when dropped, drawn
// in red.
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
