// Greeter: greets by name. The later features refine it; both can be
// switched off while the program runs.
#include <cstdio>

class Greeter {
public:
  Greeter() { std::printf("make greeter\n"); }
  ~Greeter() { std::printf("drop greeter\n"); }
  const char* salutation() { return "hello"; }
  void greet(const char* name, int times) {
    for (int i = 0; i < times; ++i) std::printf("%s %s\n", salutation(), name);
  }
};
