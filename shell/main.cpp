// The program: the embedded data pack handed to the program's run.

#include "EmbeddedPack.h"
#include "Program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return RunProgram(EmbeddedPack());
}
