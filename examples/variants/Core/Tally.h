// Tally: how many lines the logger wrote. The count is defined after the
// class, so the composed Tally has a source of its own.
class Tally {
public:
  static int lines;
  static void add() { ++lines; }
};

int Tally::lines = 0;
