/*
 * Starts a named program on one web address with posix_spawnp, without a shell, and reports
 * whether it exited with 0. OpenUrlInBrowser picks the program from the environment and refuses an
 * empty address.
 */
#include "Browser.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace zezavocli {

std::string BrowserProgram() {
    const char* own = std::getenv("ZEZAVO_BROWSER");
    return own && *own ? own : "xdg-open";
}

bool RunBrowserProgram(const std::string& program, const std::string& url) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // Set before the spawn, so only the child's standard output becomes a copy of our standard
    // error.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    std::string prog = program, address = url;
    // The copies give the non-const char pointers that argv needs, and the vector ends in a null
    // pointer.
    std::vector<char*> argv = {prog.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // A wait cut short by a signal is repeated. Any other failure counts as not opened.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenUrlInBrowser(const std::string& url) { return !url.empty() && RunBrowserProgram(BrowserProgram(), url); }

} // namespace zezavocli
