// Line: the text of one line of the log, before it is printed.
#include <string>

class Line {
public:
  explicit Line(const std::string& text) : text_(text) {}
  std::string text() const { return text_; }

private:
  std::string text_;
};
