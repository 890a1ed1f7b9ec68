// Manners: a polite greeter learns them when made, bows when dropped, says
// "good day" and can thank, which a plain greeter cannot.
#include <cstdio>

refines class Greeter {
public:
  Greeter() { std::printf("learn manners\n"); }
  ~Greeter() { std::printf("bow\n"); }
  const char* salutation() { return "good day"; }
  void thank(const char* name) { std::printf("thank you, %s\n", name); }
};
