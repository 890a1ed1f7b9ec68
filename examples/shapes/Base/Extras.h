// Extras: what the program does after its fixed part; nothing yet, later
// features add to it.
class Extras {
public:
  void run() { }
};
