// The program of every variant: logs three messages and says how many
// lines it wrote.
#include <cstdio>

#include "Logger.h"
#include "Tally.h"

int main() {
  Logger log;
  log.write("starting", 0);
  log.write("disk almost full", 1);
  log.write("done", 0);
  std::printf("%d lines\n", Tally::lines);
  return 0;
}
