/*
 * Passes the arguments after the program name to rdz::run.
 */
#include "lib.h"

int main(int argc, char** argv) { return rdz::run(std::vector<std::string>(argv + 1, argv + argc)); }
