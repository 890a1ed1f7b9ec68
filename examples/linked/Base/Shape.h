// Shape: a shape that draws itself as a word; the later features refine
// its drawing.
#include <cstdio>

class Shape {
public:
  virtual ~Shape() {}
  virtual void draw() { std::printf("shape"); }
  void show() {
    draw();
    std::printf("\n");
  }
};
