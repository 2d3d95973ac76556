/*
 * Program entry: passes the arguments and the standard output and error streams to RunZalgate, and
 * returns its exit status.
 */
#include <iostream>

#include "run_zalgate.h"

int main(int argc, char **argv) { return zalgate::RunZalgate(argc, argv, std::cout, std::cerr); }
