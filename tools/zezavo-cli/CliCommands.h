#pragma once
// The commands of zezavo-cli as objects that tests run in-process. Each answers one of the
// program's questions with the same core functions the windows call, so that the command
// line and the windows cannot disagree. main() only hands over its arguments, the embedded
// data pack and the browser launcher.

#include "Loader.h"
#include "TubeModel.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zezavocli {

// Exit codes of every command.
constexpr int ExitOk = 0;      // found, done
constexpr int ExitNothing = 1; // nothing found, refused, or the pack could not be used
constexpr int ExitUsage = 2;   // bad command line

// Opens a web address in the default browser; true when a browser was started.
using TOpenUrl = std::function<bool(const std::string& url)>;

// The models of the anode characteristics, read only by a command that needs them.
using TModelSource = std::function<const tubemodel::TModelSet&()>;

// What the commands take from outside the process.
struct TEnvironment {
    std::span<const uint8_t> EmbeddedPack; // used when no --pack is given
    TOpenUrl OpenUrl;
    TModelSource Models; // the carried models, whichever pack is read
    // The most rows find lists; 0 for the result list's own limit. Tests lower it.
    std::size_t ResultRowLimit = 0;
};

// A command line that cannot be carried out as written; Run reports it with exit code 2.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An option a command accepts: "--name" alone, or with a value as "--name=V" or "--name V".
struct TOptionKind {
    std::string Name;
    bool TakesValue = false;
};

// One command's arguments after parsing: options in the order given, and the rest.
struct TArgs {
    std::vector<std::pair<std::string, std::string>> Options;
    std::vector<std::string> Positionals;
    bool Has(std::string_view name) const;
    // The value of the last occurrence of an option.
    std::optional<std::string> Value(std::string_view name) const;
};

// Splits `args` by `known`; "--" ends the options. Throws EUsage for an unknown option,
// a missing value or a value given to a flag.
TArgs ParseArgs(const std::vector<std::string>& args, const std::vector<TOptionKind>& known);

// What a running command works with.
struct TContext {
    const datapack::TDataPack& Pack;
    bool Json = false;
    std::ostream& Out;
    std::ostream& Err;
    const TOpenUrl& OpenUrl;
    const TModelSource& Models;
    std::size_t ResultRowLimit = 0; // see TEnvironment
};

class TCommand {
public:
    virtual ~TCommand() = default;
    virtual std::string_view Name() const = 0;
    virtual std::string_view Synopsis() const = 0; // "show DESIGNATOR"
    virtual std::string_view Summary() const = 0;  // one line for the command list
    virtual std::string Help() const = 0;          // the text of COMMAND --help
    // The command's own options; --json, --pack and --help come on top.
    virtual std::vector<TOptionKind> Options() const { return {}; }
    // Returns the exit code; throws EUsage for bad arguments and any other exception
    // (a designator the pack does not hold, a damaged table) for exit code 1.
    virtual int Execute(const TArgs& args, TContext& context) const = 0;
};

// Every command, in the order of the help text.
const std::vector<std::unique_ptr<TCommand>>& Commands();
// The commands, one file each.
std::unique_ptr<TCommand> MakeShowCommand();
std::unique_ptr<TCommand> MakeFilterCommand();
std::unique_ptr<TCommand> MakeFindCommand();
std::unique_ptr<TCommand> MakeInfoCommand();
std::unique_ptr<TCommand> MakeOpenCommand();
std::unique_ptr<TCommand> MakeCurvesCommand();
std::unique_ptr<TCommand> MakeOpointCommand();
std::unique_ptr<TCommand> MakeCompareCommand();

// The messages for running out of memory and for an error of no known kind.
inline constexpr const char* OutOfMemoryText = "not enough memory to carry out the command";
inline constexpr const char* UnexpectedErrorText = "an unexpected error stopped the command";

// Parses the command line (without the program name), loads the pack and runs the command.
// Nothing is thrown: every failure is reported on `err` with its exit code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const TEnvironment& env);

} // namespace zezavocli
