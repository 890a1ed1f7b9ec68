// Numbered lines: every line gets the next number in front of its text.
#include <string>

refines class Line {
public:
  Line(const std::string& text) : super(text) {}
  std::string text() const { return std::to_string(number()) + ": " + super::text(); }

private:
  static int number() {
    static int next = 0;
    return ++next;
  }
};
