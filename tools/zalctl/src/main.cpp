/*
 * Runs zalctl on the process's standard streams and returns its exit status.
 */
#include <iostream>

#include "zalctl.h"

int main(int argc, char **argv) { return zalctl::RunZalctl(argc, argv, std::cout, std::cerr); }
