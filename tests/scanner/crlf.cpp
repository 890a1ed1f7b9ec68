class A {
  int f(); // done
#define M(x) \
  (x)
  /* c
   */
};
