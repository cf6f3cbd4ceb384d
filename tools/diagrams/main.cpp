// Draws the basing diagrams and base pictures of a data folder as PBM files, for
// `zezavo-pack build --pictures`.
#include "Diagrams.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {
const char* const Usage = "usage: zezavo-diagrams DATA_DIR OUTPUT_DIR\n";
}

int main(int argc, char** argv) {
    // Help asked for anywhere is answered, not taken for a folder to draw into.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << Usage;
            return 0;
        }
    if (argc != 3) {
        std::cerr << Usage;
        return 2;
    }
    // A build step has no screen; text still needs the font machinery of a GUI application.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    try {
        const int written = diagrams::DrawAll(argv[1], argv[2]);
        std::cout << "Drew " << written << " pictures into " << argv[2] << '\n';
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
