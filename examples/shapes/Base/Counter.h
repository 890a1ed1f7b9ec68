// Counter: how many shapes the program made. The definition of the count
// comes after the class, so the composed Counter gets a source file too.
class Counter {
public:
  static int made;
  static void tick() { ++made; }
};

int Counter::made = 0;
