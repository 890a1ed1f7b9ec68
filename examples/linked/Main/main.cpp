// The program of the product: see Program.
#include "Program.h"

int main() { return Program::run(); }
