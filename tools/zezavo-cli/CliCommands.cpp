// Running a command line: the leading options, the command's own, the pack, and the command.

#include "CliCommands.h"

#include "CliOutput.h"
#include "FileIO.h"
#include "Layout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

namespace zezavocli {

namespace {

// Only --pack takes a value. These are the only options accepted before a command's name, and they
// are accepted after it too.
const std::vector<TOptionKind> CommonOptions = {{"json", false}, {"pack", true}, {"help", false}};

std::string ProgramHelp() {
    std::ostringstream s;
    s << "Usage: " << ProgramName << " COMMAND [OPTIONS] [ARGUMENTS]\n"
      << "\nThe tube database of VEMO Zerivavi Rozezor on the command line.\n\nCommands:\n";
    // Each synopsis is padded to the longest one plus two spaces, so every summary starts in the
    // same column.
    std::size_t width = 0;
    for (const auto& c : Commands())
        width = std::max(width, c->Synopsis().size());
    for (const auto& c : Commands())
        s << "  " << c->Synopsis() << std::string(width - c->Synopsis().size() + 2, ' ') << c->Summary() << '\n';
    s << CommonOptionsHelp << "\nRun '" << ProgramName << " COMMAND --help' for a command's arguments and options.\n";
    return s.str();
}

// Exact-name linear search in help-text order. Null for an unknown name, which the callers report
// with exit code 2.
const TCommand* FindCommand(std::string_view name) {
    for (const auto& c : Commands())
        if (c->Name() == name) return c.get();
    return nullptr;
}

// The whole file, or an error text.
bool ReadPackFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // A directory gets its own message. An error of is_directory itself is absorbed by ec and left
    // for the reader to report.
    if (std::filesystem::is_directory(path, ec)) {
        error = "the data pack file " + path + " is a directory";
        return false;
    }
    // The core's reader refuses what cannot be a pack (too large, a device or a pipe) before
    // reading it whole.
    try {
        bytes = datapack::ReadFileBytes(path, datapack::layout::MaxPackBytes);
    } catch (const datapack::EFileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Runs one command line; every error it foresees is reported and has its exit code.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const TEnvironment& env);

} // namespace

const std::vector<std::unique_ptr<TCommand>>& Commands() {
    // A function-local static built by a lambda on first call, so the list is made once and lives
    // until the program ends.
    static const std::vector<std::unique_ptr<TCommand>> commands = [] {
        std::vector<std::unique_ptr<TCommand>> list;
        list.push_back(MakeShowCommand());
        list.push_back(MakeCompareCommand());
        list.push_back(MakeFilterCommand());
        list.push_back(MakeFindCommand());
        list.push_back(MakeInfoCommand());
        list.push_back(MakeOpenCommand());
        list.push_back(MakeCurvesCommand());
        list.push_back(MakeOpointCommand());
        return list;
    }();
    return commands;
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const TEnvironment& env) {
    // No exception leaves a command line: whatever went wrong is said in one line, exit 1.
    try {
        return RunCommandLine(args, out, err, env);
    } catch (const std::bad_alloc&) {
        err << ProgramName << ": " << OutOfMemoryText << '\n';
    } catch (const std::exception& e) {
        // Printable escapes control bytes in the exception text before they reach the terminal.
        err << ProgramName << ": " << Printable(e.what()) << '\n';
    } catch (...) {
        err << ProgramName << ": " << UnexpectedErrorText << '\n';
    }
    return ExitNothing;
}

namespace {

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const TEnvironment& env) {
    // Options of every command may also stand before the command's name.
    std::vector<std::string> leading;
    std::size_t at = 0;
    // An argument counts as a leading option only if it is longer than two characters and starts
    // with "--". For example, "--pack p.bin show 6L6" collects "--pack" and "p.bin" and stops with
    // at = 2, on "show".
    while (at < args.size() && args[at].size() > 2 && args[at].compare(0, 2, "--") == 0) {
        if (args[at] == "--help") {
            out << ProgramHelp();
            return ExitOk;
        }
        leading.push_back(args[at]);
        // An option that takes a value and was not given one with '=' takes the next argument.
        const auto option = std::find_if(CommonOptions.begin(), CommonOptions.end(),
                                         [&](const TOptionKind& o) { return "--" + o.Name == args[at]; });
        // Only a known value-taking option takes the next argument. "--pack=f" matches no name and
        // stays one argument, and an unknown option stays alone for ParseArgs to reject.
        if (option != CommonOptions.end() && option->TakesValue && at + 1 < args.size()) leading.push_back(args[++at]);
        ++at;
    }
    if (at >= args.size()) {
        err << ProgramName << ": missing command\n\n" << ProgramHelp();
        return ExitUsage;
    }
    // "help COMMAND" prints that command's help without reading any pack. "help" on its own prints
    // the program's help.
    if (args[at] == "help") {
        if (at + 1 >= args.size()) {
            out << ProgramHelp();
            return ExitOk;
        }
        if (const TCommand* c = FindCommand(args[at + 1])) {
            out << c->Help();
            return ExitOk;
        }
        err << ProgramName << ": unknown command '" << args[at + 1] << "'\n";
        return ExitUsage;
    }
    const TCommand* command = FindCommand(args[at]);
    if (!command) {
        err << ProgramName << ": unknown command '" << args[at] << "'\n"
            << "Run '" << ProgramName << " --help' for the list of commands.\n";
        return ExitUsage;
    }

    // Shared by argument parsing and by Execute. It names the command and points at its help.
    auto usageError = [&](const EUsage& e) {
        err << ProgramName << " " << command->Name() << ": " << e.what() << '\n'
            << "Run '" << ProgramName << " " << command->Name() << " --help' for its usage.\n";
        return ExitUsage;
    };
    TArgs parsed;
    try {
        // Arguments after the name accept the command's own options and the common ones. Leading
        // ones are checked against the common options only, so a command's own option placed
        // before its name throws EUsage.
        std::vector<TOptionKind> known = command->Options();
        known.insert(known.end(), CommonOptions.begin(), CommonOptions.end());
        parsed = ParseArgs(leading, CommonOptions);
        TArgs rest =
            ParseArgs(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end()), known);
        // Leading options go first in the merged list. Because Value takes the last occurrence, a
        // value given after the command name wins.
        parsed.Options.insert(parsed.Options.end(), rest.Options.begin(), rest.Options.end());
        parsed.Positionals = std::move(rest.Positionals);
    } catch (const EUsage& e) {
        return usageError(e);
    }
    // Answered before the pack is read, so help still works with an unreadable --pack.
    if (parsed.Has("help")) {
        out << command->Help();
        return ExitOk;
    }

    // bytes views fileBytes when --pack is given, so fileBytes must stay alive until the load is
    // done.
    std::vector<uint8_t> fileBytes;
    std::span<const uint8_t> bytes = env.EmbeddedPack;
    std::string source = "the built-in data pack";
    if (const auto path = parsed.Value("pack")) {
        std::string error;
        if (!ReadPackFile(*path, fileBytes, error)) {
            err << ProgramName << ": " << error << '\n';
            return ExitNothing;
        }
        bytes = fileBytes;
        source = *path;
    }
    auto pack = std::make_unique<datapack::TDataPack>();
    const datapack::TLoadResult loaded = datapack::LoadDataPack(*pack, bytes);
    // The message is prefixed with the file path or the built-in pack's name, so the user sees
    // which source failed.
    if (!loaded.Ok) {
        err << ProgramName << ": " << source << ": " << loaded.Message << '\n';
        return ExitNothing;
    }

    // Text goes to a buffer first, so that a command that fails half-way prints only its error.
    std::ostringstream buffer;
    // Only standard output is buffered. Err writes straight through, so warnings reach the user
    // even if the command fails.
    TContext context{*pack, parsed.Has("json"), buffer, err, env.OpenUrl, env.Models, env.ResultRowLimit};
    try {
        const int code = command->Execute(parsed, context);
        // The buffer is printed for any returned code. If Execute throws, the buffer is dropped
        // and only the error is shown.
        out << buffer.str();
        return code;
    } catch (const EUsage& e) {
        return usageError(e);
    } catch (const std::bad_alloc&) {
        // Rethrown before the std::exception branch below can take it.
        throw; // said once, by Run
    } catch (const std::exception& e) {
        err << ProgramName << ": " << Printable(e.what()) << '\n';
        return ExitNothing;
    }
}

} // namespace

} // namespace zezavocli
