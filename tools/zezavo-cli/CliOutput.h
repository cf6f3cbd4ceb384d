#pragma once
// What the commands of zezavo-cli share to print their answers and check their arguments.

#include "CliCommands.h"
#include "JsonWriter.h"
#include "TubeDisplay.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zezavocli {

inline constexpr const char* ProgramName = "zezavo-cli";

// A pack text as text output shows it: control characters (C0, DEL and C1) as \xNN, so that
// a text from a pack cannot move the cursor, clear the screen or retitle the terminal.
// JSON output escapes on its own.
std::string Printable(std::string_view text);
std::vector<std::string> Printable(const std::vector<std::string>& texts);

// Cells go through Printable. Columns padded to their widest text, two blanks apart, no trailing blanks: easy to read,
// and still easy to cut with awk when no cell holds a blank.
void WriteTable(std::ostream& out, const std::vector<std::string>& captions,
                const std::vector<std::vector<std::string>>& rows, const char* indent = "  ");
void WriteJson(std::ostream& out, const datapack::TJsonWriter& json);

template <std::size_t N> std::vector<std::string> Strings(const std::array<const char*, N>& texts) {
    return {texts.begin(), texts.end()};
}

struct TVisibleTable {
    std::vector<std::string> Captions;
    std::vector<std::vector<std::string>> Rows;
};
// The columns of `visible` with their cells.
TVisibleTable KeepColumns(const std::vector<std::string>& captions, const std::vector<std::vector<std::string>>& rows,
                          const std::vector<bool>& visible);
// A list of the tube display with the columns that its list view shows.
TVisibleTable Shown(const query::TTable& t);
// {"columns": [...], "rows": [[...], ...]}
void JsonTable(datapack::TJsonWriter& json, const TVisibleTable& t);

// "Usage: zezavo-cli SYNOPSIS [--json] [--pack FILE]" and the options every command takes.
std::string UsageLine(const TCommand& command);
extern const char* const CommonOptionsHelp;
// Throws EUsage unless there are `least` to `most` positional arguments.
void RequirePositionals(const TArgs& args, std::size_t least, std::size_t most, const char* what);

} // namespace zezavocli
