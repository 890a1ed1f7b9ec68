// The program of the dynamic product: Program makes the product-line
// object and runs the shapes' App on it.
#include "Program.h"

int main() { return Program::run(); }
