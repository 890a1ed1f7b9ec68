// A circle's description ends with its label.
#include <cstdio>

refines class Circle {
public:
  void describe() {
    super::describe();
    std::printf("with a label\n");
  }
};
