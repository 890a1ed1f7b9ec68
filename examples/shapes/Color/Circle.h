// A circle becomes a coloured Shape: the base class written here moves to
// the class that introduced Circle. The constructor's initialisers join
// the ones of the constructor it refines.
#include <cstdio>

refines class Circle : public Shape {
public:
  Circle(int r) : super(r), hue(r * 10) { std::printf("paint circle %d\n", hue); }
  int hue;
  virtual void draw() {
    std::printf("(");
    super::draw();
    std::printf(")");
  }
  void describe() {
    super::describe();
    show();
  }
};
