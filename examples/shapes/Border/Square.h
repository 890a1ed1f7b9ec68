// Square: a shape of its own, introduced by this feature.
#include <cstdio>

class Square : public Shape {
public:
  Square(int s) : side(s) { std::printf("make square %d\n", side); }
  ~Square() { std::printf("drop square\n"); }
  int side;
  virtual void draw() {
    std::printf("square ");
    super::draw();
  }
};
