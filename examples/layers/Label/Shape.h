// Every shape gets a label when it is made, which shows how the shape is
// drawn so far: a constructor's call reaches the layers made before.
#include <cstdio>

refines class Shape {
public:
  Shape() {
    std::printf("label ");
    draw();
    std::printf("\n");
  }
};
