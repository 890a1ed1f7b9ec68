// The program goes on to show a square.
refines class Extras {
public:
  void run() {
    super::run();
    Square square(3);
    square.show();
  }
};
