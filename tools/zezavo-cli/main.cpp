// zezavo-cli: hands the command line, the built-in data pack, the carried models and the browser
// to the commands.

#include "Browser.h"
#include "CliCommands.h"
#include "EmbeddedModels.h"
#include "EmbeddedPack.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    zezavocli::TEnvironment env;
    env.EmbeddedPack = EmbeddedPack();
    env.OpenUrl = zezavocli::OpenUrlInBrowser;
    env.Models = []() -> const tubemodel::TModelSet& { return CarriedModels(); };
    const int code = zezavocli::Run(args, std::cout, std::cerr, env);
    std::cout.flush();
    return std::cout ? code : zezavocli::ExitNothing;
}
