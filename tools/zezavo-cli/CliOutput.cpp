/*
 * Formats command output for the terminal and for JSON. Printable turns control bytes into \xHH so
 * cell and error text cannot drive the terminal. WriteTable aligns escaped cells into columns.
 * KeepColumns and Shown drop hidden columns before WriteTable or JsonTable prints them. The usage
 * helpers build help lines and check positional counts.
 */
#include "CliOutput.h"

#include <algorithm>

namespace zezavocli {

using datapack::TJsonWriter;

namespace {

// C0 controls, DEL and the C1 controls that 8-bit terminals obey (0x9b starts a sequence).
bool Escaped(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0);
}

// The length of Printable(text), without making it.
std::size_t PrintableSize(std::string_view text) {
    // Each escaped byte becomes four characters, a backslash, x and two hex digits, which is three
    // more than the byte itself. So "a", ESC, "b" (3 bytes) prints as 6.
    return text.size() + 3 * static_cast<std::size_t>(std::count_if(text.begin(), text.end(), Escaped));
}

} // namespace

std::string Printable(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (Escaped(c)) {
            out += "\\x";
            // High nibble first, then low: 0x9b gives "9b".
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

void WriteTable(std::ostream& out, const std::vector<std::string>& captions,
                const std::vector<std::vector<std::string>>& rows, const char* indent) {
    // Cells are measured as printed and made printable one line at a time, so that a long
    // table is never held a second time.
    std::vector<std::size_t> widths;
    for (const auto& c : captions)
        widths.push_back(PrintableSize(c));
    // Cells beyond the captions are ignored both here and when printing, so widths is never
    // indexed past its end.
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], PrintableSize(row[c]));
    std::string text;
    auto line = [&](const std::vector<std::string>& cells) {
        text = indent;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            if (c > 0) text += "  ";
            const std::string cell = Printable(cells[c]);
            text += cell;
            // The last cell is not padded. widths[c] is never below cell.size(), because both
            // measure the same escaped text.
            if (c + 1 < cells.size()) text.append(widths[c] - cell.size(), ' ');
        }
        // Trims the padding left before trailing empty cells.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    line(captions);
    for (const auto& row : rows)
        line(row);
}

std::vector<std::string> Printable(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& t : texts)
        out.push_back(Printable(t));
    return out;
}

void WriteJson(std::ostream& out, const TJsonWriter& json) { out << json.Text() << '\n'; }

TVisibleTable KeepColumns(const std::vector<std::string>& captions, const std::vector<std::vector<std::string>>& rows,
                          const std::vector<bool>& visible) {
    TVisibleTable t;
    // visible needs an entry for each caption. A short row gets empty strings for the visible
    // columns it lacks, so each row has as many cells as Captions.
    for (std::size_t c = 0; c < captions.size(); ++c)
        if (visible[c]) t.Captions.push_back(captions[c]);
    for (const auto& row : rows) {
        auto& out = t.Rows.emplace_back();
        for (std::size_t c = 0; c < captions.size(); ++c)
            if (visible[c]) out.push_back(c < row.size() ? row[c] : std::string());
    }
    return t;
}

TVisibleTable Shown(const query::TTable& t) { return KeepColumns(t.Captions, t.Rows, t.Visible); }

void JsonTable(TJsonWriter& json, const TVisibleTable& t) {
    json.BeginObject();
    json.Key("columns").StringArray(t.Captions);
    json.Key("rows").BeginArray();
    for (const auto& row : t.Rows)
        json.StringArray(row);
    json.EndArray();
    json.EndObject();
}

std::string UsageLine(const TCommand& command) {
    return std::string("Usage: ") + ProgramName + " " + std::string(command.Synopsis()) + " [--json] [--pack FILE]\n";
}

const char* const CommonOptionsHelp = "\nOptions of every command:\n"
                                      "  --json        print one JSON document instead of text\n"
                                      "  --pack FILE   read this data pack file instead of the built-in one\n"
                                      "  --help        print this help\n"
                                      "\nExit codes: 0 found or done, 1 nothing found or refused, 2 bad usage.\n";

// With least = most = 1, no argument throws "missing " plus what, and two arguments throw an error
// naming the second.
void RequirePositionals(const TArgs& args, std::size_t least, std::size_t most, const char* what) {
    if (args.Positionals.size() < least) throw EUsage(std::string("missing ") + what);
    if (args.Positionals.size() > most) throw EUsage("unexpected argument '" + args.Positionals[most] + "'");
}

} // namespace zezavocli
