// VEXA_CHECK: an assertion that stays in release builds and names its
// condition, for the few states that are programming errors.
#pragma once

#include <cstdio>
#include <cstdlib>

#define VEXA_CHECK(cond)                                                     \
  do {                                                                       \
    if (!(cond)) {                                                           \
      fclose(stdout); /* out with what waits for standard output */       \
      fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", #cond,     \
              __FILE__, __LINE__);                                           \
      abort();                                                               \
    }                                                                        \
  } while (0)
