/*
 * Passes the command-line arguments, minus the program name, to packtool::Run and returns its
 * result as the exit code.
 */
#include "PackCommands.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return packtool::Run(args, std::cout, std::cerr);
}
