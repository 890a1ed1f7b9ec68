// App: what every product does: makes a shape and a circle, shows them
// and drops them. In a dynamic product each new asks the product-line
// object, which makes the object with every layer of the product.
#include <cstdio>

class App {
public:
  void run() {
    Shape* shape = new Shape();
    shape->show();
    delete shape;
    Circle* circle = new Circle(2);
    circle->describe();
    delete circle;
  }
};
