// Writes the small sample pack of the tests to a file: the pack embedded in the
// programs when no other is chosen.
#include "Fixtures.h"
#include "PackCommands.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sample-pack OUTPUT\n";
        return 2;
    }
    try {
        packtool::WriteFileBytes(argv[1], fixtures::SamplePack());
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
