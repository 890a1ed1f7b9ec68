// A refinement with the constructs the scanner must keep exactly.
// (Alternative spellings such as `and' are stored with their canonical text, so
// they are left out here: the file must print back byte for byte.)
#ifndef LAYERED_H
#  define LAYERED_H 1
#pragma once
#include <stdio.h>
#define JOIN(a, b) a##b
#define TEXT(x) #x
#define LONG_MACRO(x) \
  do {                \
    f(x);             \
  } while (0)

/* A block comment
 * over several lines, with "quotes" and 'ticks' and a * star. */
refines class Stack {
public:
  void push(int x) { super::push(x); count_ += 1; }
  bool empty() const { return count_ == 0 && true; }
  const char* name() const { return L"wide" ? "esc\"aped\\" : "multi\
line"; }
  double d = 1.5e-3 + .25 + 0x1fUL + 017 + 12f + 0e+5 + 0e5;
  char c = '\'', t = '\t';
  int arr[3] = {0, 00, 10};
private:
  int count_;  // trailing comment
  //
  // * / not the end
};
#endif /* LAYERED_H */
