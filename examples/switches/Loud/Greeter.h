// Every greeting ends loudly.
#include <cstdio>

refines class Greeter {
public:
  void greet(const char* name, int times) {
    super::greet(name, times);
    std::printf("(loudly)\n");
  }
};
