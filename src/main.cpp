#include "lib.h"

int main() { return rdz::run(); }
