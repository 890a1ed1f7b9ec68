// A circle becomes a Shape (the base class moves to the interface of
// Circle) with a hue from its radius; it draws itself in parentheses and
// shows itself when described.
#include <cstdio>

refines class Circle : public Shape {
public:
  Circle(int r) : hue(r * 10) { std::printf("paint circle %d\n", hue); }
  int hue;
  virtual void draw() {
    std::printf("(");
    super::draw();
    std::printf(")");
  }
  void describe() {
    super::describe();
    std::printf("in hue %d\n", hue);
    show();
  }
};
