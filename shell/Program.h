#pragma once
// The program's run, apart from main() so that a test can run it on a pack of its choosing:
// load the pack behind the start-up window, then the main window and the dialogs until the
// main window closes.

#include <cstdint>
#include <span>

// Needs a QApplication. Returns the exit status: non-zero when the pack could not be loaded
// (the error box has been shown then), else that of the event loop.
int RunProgram(std::span<const uint8_t> packBytes);
