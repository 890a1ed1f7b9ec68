// The program of every product: makes a few shapes, shows them and tells
// how many it made.
#include <cstdio>

#include "Circle.h"
#include "Counter.h"
#include "Extras.h"
#include "Shape.h"

int main() {
  {
    Shape shape;
    shape.show();
  }
  {
    Circle circle(2);
    circle.describe();
  }
  Extras extras;
  extras.run();
  std::printf("%d shapes made\n", Counter::made);
  return 0;
}
