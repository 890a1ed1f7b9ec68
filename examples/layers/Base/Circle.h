// Circle: a circle of a given radius; its constructor takes the radius.
#include <cstdio>

class Circle {
public:
  Circle(int r) : radius(r) { std::printf("make circle %d\n", radius); }
  int radius;
  void describe() { std::printf("circle of radius %d\n", radius); }
};
