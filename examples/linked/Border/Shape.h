// A border around every shape drawn.
#include <cstdio>

refines class Shape {
public:
  virtual void draw() {
    std::printf("[");
    super::draw();
    std::printf("]");
  }
};
