#pragma once
// Starting the user's web browser from the command line, without a shell.

#include <string>

namespace zezavocli {

// The program that opens web addresses: $ZEZAVO_BROWSER when it is set and not empty
// (tests and unusual desktops name their own), else xdg-open.
std::string BrowserProgram();

// Runs `program url` (found on PATH, argument vector, no shell) and waits for it. True when
// it started and exited with 0, which for xdg-open means the address reached a browser.
// The program's standard output goes to our standard error, so it cannot spoil --json output.
bool RunBrowserProgram(const std::string& program, const std::string& url);

// OpenUrlInBrowser for the command line: false for an empty address, else RunBrowserProgram
// with BrowserProgram().
bool OpenUrlInBrowser(const std::string& url);

} // namespace zezavocli
