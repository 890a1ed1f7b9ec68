// The program of the static product: the shapes' App as it is.
#include "App.h"

int main() {
  App app;
  app.run();
  return 0;
}
