// Logger: writes lines to standard output and counts them.
#include <cstdio>
#include <string>

#include "Line.h"
#include "Tally.h"

class Logger {
public:
  void write(const std::string& message, int level) {
    Line line(decorate(message, level));
    std::printf("%s\n", line.text().c_str());
    Tally::add();
  }
  std::string decorate(const std::string& message, int level) {
    (void)level;
    return message;
  }
};
