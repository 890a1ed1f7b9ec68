// The program of the CMake example: draws a few of the composed shapes.
// (The product's own program, Base/main.cpp, is composed into the library
// too; this one's main is the one that runs.)
#include <cstdio>

#include "Circle.h"
#include "Counter.h"
#include "Shape.h"

int main() {
  Shape shape;
  shape.show();
  Circle circle(1);
  circle.show();
  std::printf("%d shapes made\n", Counter::made);
  return 0;
}
