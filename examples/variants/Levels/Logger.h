// Levels: a line says whether it is information or a warning, and the
// warnings are counted.
#include <string>

refines class Logger {
public:
  std::string decorate(const std::string& message, int level) {
    if (level > 0) ++warnings;
    return std::string(level > 0 ? "[warning] " : "[info] ") + super::decorate(message, level);
  }
  int warnings = 0;
};
