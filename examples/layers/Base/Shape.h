// Shape: the base of every shape. It draws itself as a word; later
// features refine its constructor, destructor and drawing.
#include <cstdio>

class Shape {
public:
  Shape() { std::printf("make shape\n"); }
  virtual ~Shape() { std::printf("drop shape\n"); }
  virtual void draw() { std::printf("shape"); }
  void show() {
    draw();
    std::printf("\n");
  }
};
