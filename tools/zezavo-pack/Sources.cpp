/*
 * Reads the CSV folder of tube sources into records that each keep their file, first line and
 * whether a comment explains them. ReadCsv hands libcsv one physical line at a time, so each
 * record is tied to the line it starts on, while it handles '#' comments, blank lines and the
 * header check itself. ReadSources calls ReadCsv for meta.csv, sites.csv and each family folder in
 * sorted order and checks every field through TRecordReader. Complaints pile up in the caller's
 * diagnostics list instead of stopping the read. ParseDateTime, PlainNumber and NaturalLess are
 * standalone helpers for dates, numeric cells and designator order.
 */
#include "Sources.h"

#include "FileIO.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace packtool {

namespace fs = std::filesystem;

std::string TDiagnostic::Text() const {
    std::string t = File;
    if (Line > 0) t += ":" + std::to_string(Line);
    t += ": ";
    if (!Field.empty()) t += Field + ": ";
    return t + Message;
}

// ---------------------------------------------------------------------------
// CSV files

namespace {

// State shared with libcsv's callbacks while one file is parsed.
struct TParseState {
    // Fields of the record in progress; OnRecordEnd moves them into Done when libcsv closes the
    // record.
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Done; // records completed by the last feed
};

// Copies exactly `length` bytes, so a quoted field keeps any commas or line feeds inside it.
void OnField(void* data, std::size_t length, void* state) {
    auto* s = static_cast<TParseState*>(state);
    s->Fields.emplace_back(static_cast<const char*>(data), length);
}

void OnRecordEnd(int, void* state) {
    auto* s = static_cast<TParseState*>(state);
    // The vector is cleared after the move because a moved-from vector is valid but of unspecified
    // contents, and the next record must start empty.
    s->Done.push_back(std::move(s->Fields));
    s->Fields.clear();
}

// An empty field list also counts as all empty, so such records are skipped like blank rows.
bool AllEmpty(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

} // namespace

bool ReadSourceFile(const fs::path& path, std::string& text, std::string& problem) {
    try {
        // Files over MaxSourceFileBytes are refused before reading; every failure arrives as
        // EFileError and becomes `problem`.
        const std::vector<uint8_t> bytes = datapack::ReadFileBytes(path, MaxSourceFileBytes, "a source file");
        text.assign(bytes.begin(), bytes.end());
        return true;
    } catch (const datapack::EFileError& e) {
        // The caller names the file in its own form, before the message.
        problem = e.what();
        // Only the first occurrence of the path is replaced, since diagnostics already put the
        // shown file name in front of the message.
        if (const auto at = problem.find(path.string()); at != std::string::npos)
            problem.replace(at, path.string().size(), "the file");
        return false;
    }
}

TCsvTable ReadCsv(const fs::path& path, const std::string& shownName, const std::vector<std::string>& header,
                  TDiagnostics& errors) {
    TCsvTable table;
    table.File = shownName;
    std::error_code missing;
    // Passing an error_code makes a failing check count as absent rather than throw; Present stays
    // false and each caller decides whether absence is an error (meta.csv is, family files are
    // not).
    if (!fs::exists(path, missing)) return table;
    table.Present = true;
    std::string text, problem;
    if (!ReadSourceFile(path, text, problem)) {
        errors.push_back({shownName, 0, "", problem});
        return table;
    }
    std::istringstream in(std::move(text));

    csv_parser parser;
    // Strict mode makes bad quoting a parse error, and strict finish makes a quoted field still
    // open at the end an error in csv_fini.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        errors.push_back({shownName, 0, "", "cannot start the CSV parser"});
        return table;
    }
    TParseState state;
    bool headerSeen = false;
    // Needed because a quoted field may run over several lines, and within it '#' lines and blank
    // lines are data, not comments.
    bool inRecord = false; // a record has begun on an earlier line and not ended yet
    // A comment explains the row below it and the rows straight after that one whose first
    // field begins with that row's (6080WA and 6080WB after 6080): the variants of one tube.
    bool commentAbove = false;
    // A comment before 6080 sets it to "6080"; 6080WA and 6080WB then inherit Explained, and the
    // first row not starting with "6080" clears it.
    std::string explainedKey; // first field of the explained row; empty when no group is open
    TWhere recordAt{shownName, 0, false};
    int lineNo = 0;

    // Drains the records libcsv finished during the last feed. The first non-blank one is the
    // header; later rows are refused if wider than `header` and padded if narrower.
    auto takeRecords = [&] {
        for (auto& fields : state.Done) {
            if (AllEmpty(fields)) continue;
            if (!headerSeen) {
                headerSeen = true;
                table.Header = fields;
                // A wrong header is reported, but the rows are still read with the expected width;
                // ReadSources skips misheaded value tables so their columns are not misread.
                if (fields != header)
                    errors.push_back({shownName, recordAt.Line, "header",
                                      "expected \"" + Joined(header) + "\", found \"" + Joined(fields) + "\""});
                continue;
            }
            if (fields.size() > header.size()) {
                errors.push_back({shownName, recordAt.Line, "",
                                  "row has " + std::to_string(fields.size()) + " fields, but the header has only " +
                                      std::to_string(header.size())});
                continue;
            }
            fields.resize(header.size());
            // recordAt holds the line where the record began, so a record spanning lines is
            // reported at its first line.
            TWhere at = recordAt;
            // An explained row opens a new group keyed by its own first field, even when a group
            // was already open.
            if (at.Explained)
                explainedKey = fields[0];
            else if (!explainedKey.empty() && fields[0].rfind(explainedKey, 0) == 0)
                at.Explained = true;
            else
                explainedKey.clear();
            table.Rows.push_back({at, std::move(fields)});
        }
        state.Done.clear();
    };

    std::string line;
    bool failed = false;
    // Lines go to the parser one by one so each record can be tied to the line where it starts.
    while (!failed && std::getline(in, line)) {
        ++lineNo;
        // A UTF-8 byte order mark is removed only from the first line.
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        // Windows line ends are reduced to a bare line feed before parsing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inRecord) {
            if (!line.empty() && line[0] == '#') {
                commentAbove = true;
                continue;
            }
            // A line of only spaces and tabs is blank and closes any open comment group, so a
            // comment never reaches past a blank line.
            if (line.find_first_not_of(" \t") == std::string::npos) {
                commentAbove = false;
                explainedKey.clear();
                continue;
            }
            // A comment above the header sets no Explained, because headerSeen is still false when
            // the header row starts.
            recordAt = {shownName, lineNo, commentAbove && headerSeen};
            commentAbove = false;
        }
        // getline removes the line feed; putting it back lets libcsv end the record here or keep
        // it inside a quoted field.
        line += '\n';
        const std::size_t used = csv_parse(&parser, line.data(), line.size(), OnField, OnRecordEnd, &state);
        // The parser consumed less than the line only when it hit an error; reading stops and
        // csv_fini is skipped.
        if (used != line.size()) {
            errors.push_back({shownName, lineNo, "", std::string("cannot parse: ") + csv_strerror(csv_error(&parser))});
            failed = true;
            break;
        }
        // The line ends in a line feed, so a record either ended with it or goes on (a quoted field).
        inRecord = state.Done.empty();
        takeRecords();
    }
    if (!failed) {
        // csv_fini flushes a last record with no line feed after it, or fails when a quoted field
        // is still open.
        if (csv_fini(&parser, OnField, OnRecordEnd, &state) != 0)
            errors.push_back(
                {shownName, recordAt.Line, "", std::string("cannot parse: ") + csv_strerror(csv_error(&parser))});
        else
            takeRecords();
    }
    csv_free(&parser);
    // Skipped after a parse failure so a file broken on its first record gets one error, not two.
    if (!headerSeen && !failed) errors.push_back({shownName, 0, "header", "the file has no header row"});
    return table;
}

namespace {

std::vector<std::string> Pack(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

} // namespace

// Each header is built once as a function-local static and returned by reference; ReadSources
// compares tables against it and takes pack columns from index 1 on.
const std::vector<std::string>& BasingsHeader() {
    static const auto h = Pack(
        {"name", "base", "description", "TC1", "TC2", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    return h;
}
const std::vector<std::string>& TubesHeader() {
    static const auto h = Pack({"designator", "basing", "source"});
    return h;
}
const std::vector<std::string>& SubstitutesHeader() {
    static const auto h = Pack({"a", "b", "category", "source"});
    return h;
}
const std::vector<std::string>& RatingsHeader() {
    static const auto h = Pack({"designator", "Vh", "Ih", "VaMax", "Vg2Max", "VhkMax", "PaMax", "Pg2Max", "IkMax",
                                "Cgk", "Cak", "Cga", "Notes"});
    return h;
}
const std::vector<std::string>& ShortDataHeader() {
    static const auto h = Pack({"designator", "Class", "Va", "Vg2", "Vg1", "Ia", "Ig2", "Ra", "S", "Rk", "Zout", "Pout",
                                "THD", "RMSin", "IRect", "Cout", "RSer", "Notes"});
    return h;
}
const std::vector<std::string>& DataSheetsHeader() {
    static const auto h = Pack({"designator", "site", "format", "url"});
    return h;
}
const std::vector<std::string>& AliasesHeader() {
    static const auto h = Pack({"designator", "same_as", "source"});
    return h;
}

// ---------------------------------------------------------------------------
// Dates and order

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Moves January and February to the end of the previous year so the leap day falls last;
    // DaysFromCivil(1970,1,1) is 0 and DaysFromCivil(1899,12,30) is -25569.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// True only when exactly n digits stand at `at`; on failure `value` may hold a partial number.
bool Digits(const std::string& s, std::size_t at, std::size_t n, int& value) {
    if (at + n > s.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

// Accepts "YYYY-MM-DD" or that date followed by 'T' or a space and "HH:MM:SS";
// "1970-01-01T06:00:00" gives 25569 + 21600/86400 = 25569.25.
bool ParseDateTime(const std::string& t, double& days) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The size check comes before t[4] and t[7] are read, so a short text fails instead of
    // indexing past its end.
    if (!Digits(t, 0, 4, y) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, mo) || t[7] != '-' ||
        !Digits(t, 8, 2, d))
        return false;
    if (t.size() != 10) {
        if (t.size() != 19 || (t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, h) || t[13] != ':' ||
            !Digits(t, 14, 2, mi) || t[16] != ':' || !Digits(t, 17, 2, s))
            return false;
    }
    // February allows 29 here; the leap year rule below refuses it in other years.
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] || h > 23 || mi > 59 || s > 59) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    // Counting from 1899-12-30 matches the unit of TSources::Created.
    const long n = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - DaysFromCivil(1899, 12, 30);
    days = static_cast<double>(n) + (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

// A first pass allows only an optional sign, digits and one point, with at least one digit, so
// "1e3", "6,3" and "5-10" fail before any conversion; too large a value fails in from_chars.
bool PlainNumber(const std::string& t, double& value) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t digits = 0, point = 0;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else if (t[i] == '.' && point == 0)
            ++point;
        else
            return false;
    }
    if (digits == 0) return false;
    // std::from_chars takes a leading minus but not a plus, so the plus is skipped.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    return std::from_chars(first, t.data() + t.size(), value).ec == std::errc();
}

// Digit runs compare by value: leading zeros are dropped (one digit kept), a longer remaining run
// is greater, then equal lengths compare as text; "6SN7" < "12AX7" because 6 has fewer digits than
// 12.
bool NaturalLess(const std::string& a, const std::string& b) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && digit(a[ie]))
                ++ie;
            while (je < b.size() && digit(b[je]))
                ++je;
            std::size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            const std::string_view x(a.data() + is, ie - is), y(b.data() + js, je - js);
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            if (ie - i != je - j) return ie - i < je - j; // fewer leading zeros first
            i = ie;
            j = je;
            continue;
        }
        // Other characters compare upper-cased, so "6au6" and "6AU6" tie here.
        const int x = std::toupper(static_cast<unsigned char>(a[i])),
                  y = std::toupper(static_cast<unsigned char>(b[j]));
        if (x != y) return x < y;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return j < b.size(); // the shorter one is a prefix
    // Texts equal under these rules, such as "ab" and "AB", fall back to byte order so the result
    // is a strict weak order.
    return a < b;
}

// ---------------------------------------------------------------------------
// Records

namespace {

// Wraps the shared diagnostics list; Text always returns the value, even after reporting it, so
// one read collects every fault instead of stopping at the first.
class TRecordReader {
public:
    TRecordReader(TDiagnostics& errors) : Errors(errors) {}

    // The field `name` of `row`, checked for what the pack can store.
    std::string Text(const TCsvTable& t, const TCsvRow& row, std::size_t column, bool required = false) {
        const std::string& v = row.Fields[column];
        // The name comes from the header as found; a column beyond it is named by its 1-based
        // number.
        const std::string& name = t.Header.size() > column ? t.Header[column] : std::to_string(column + 1);
        for (char c : v) {
            const auto u = static_cast<unsigned char>(c);
            // Only printable ASCII 32 to 126 is allowed, and only the first bad character of a
            // value is reported.
            if (u < 32 || u > 126) {
                Error(row.At, name,
                      "character " + std::to_string(u) + " cannot be stored (only characters 32 to 126): \"" + v +
                          "\"");
                break;
            }
        }
        if (v.size() > 255) Error(row.At, name, "text of " + std::to_string(v.size()) + " characters (at most 255)");
        if (required && v.empty()) Error(row.At, name, "must not be empty");
        return v;
    }

    void Error(const TWhere& at, const std::string& field, const std::string& message) {
        Errors.push_back({at.File, at.Line, field, message});
    }

private:
    TDiagnostics& Errors;
};

} // namespace

TSources ReadSources(const fs::path& dataDir, TDiagnostics& errors) {
    TSources src;
    src.Root = dataDir;
    TRecordReader r(errors);
    // Paths in messages are joined to the data folder, normalised and written with forward
    // slashes.
    auto shown = [&](const fs::path& p) { return (dataDir / p).lexically_normal().generic_string(); };

    // Without the folder nothing else is read, and the returned sources are empty.
    if (!fs::is_directory(dataDir)) {
        errors.push_back({dataDir.string(), 0, "", "not a folder"});
        return src;
    }

    // meta.csv
    const TCsvTable meta = ReadCsv(dataDir / "meta.csv", shown("meta.csv"), {"key", "value"}, errors);
    // Absence of meta.csv is an error here, while missing family files only give empty tables.
    if (!meta.Present) errors.push_back({shown("meta.csv"), 0, "", "missing"});
    bool created = false, notice = false;
    for (const auto& row : meta.Rows) {
        const std::string key = r.Text(meta, row, 0, true), value = r.Text(meta, row, 1);
        if (key == "created") {
            created = true;
            src.CreatedAt = row.At;
            // Created stays 0 when the text does not parse; the error names the row.
            if (!ParseDateTime(value, src.Created))
                r.Error(row.At, "value",
                        "created must be a date and time like 2026-12-15T00:00:00, found \"" + value + "\"");
        } else if (key == "notice") {
            notice = true;
            src.Notice = value;
            if (value.size() > 79)
                r.Error(row.At, "value", "notice of " + std::to_string(value.size()) + " characters (at most 79)");
        } else {
            r.Error(row.At, "key", "unknown key \"" + key + "\" (known: created, notice)");
        }
    }
    // Reported only for a present file, so a missing meta.csv gives one error rather than three.
    if (meta.Present && !created) errors.push_back({meta.File, 0, "created", "missing"});
    if (meta.Present && !notice) errors.push_back({meta.File, 0, "notice", "missing"});

    // sites.csv
    const TCsvTable sites = ReadCsv(dataDir / "sites.csv", shown("sites.csv"), {"name", "url"}, errors);
    for (const auto& row : sites.Rows)
        src.Sites.push_back({row.At, r.Text(sites, row, 0, true), r.Text(sites, row, 1, true)});

    // families
    const fs::path familiesDir = dataDir / "families";
    const bool familiesPresent = fs::is_directory(familiesDir);
    if (familiesPresent) {
        // Only subfolders count as families; directory_iterator gives no set order, which is why
        // the names are sorted next.
        for (const auto& entry : fs::directory_iterator(familiesDir))
            if (entry.is_directory()) src.Families.push_back(entry.path().filename().string());
    } else {
        errors.push_back({shown("families"), 0, "", "missing: the tubes are listed in families/<family>/tubes.csv"});
    }
    std::sort(src.Families.begin(), src.Families.end());
    src.RatingColumns.assign(RatingsHeader().begin() + 1, RatingsHeader().end());
    src.ShortColumns.assign(ShortDataHeader().begin() + 1, ShortDataHeader().end());

    for (const std::string& family : src.Families) {
        const fs::path dir = familiesDir / family;
        auto read = [&](const char* file, const std::vector<std::string>& header) {
            return ReadCsv(dir / file, shown(fs::path("families") / family / file), header, errors);
        };
        const TCsvTable basings = read("basings.csv", BasingsHeader());
        for (const auto& row : basings.Rows) {
            TBasingRec b{
                row.At, family, r.Text(basings, row, 0, true), r.Text(basings, row, 1, true), r.Text(basings, row, 2),
                {}};
            // The 14 pin columns TC1, TC2 and 1 to 12 start at column 3 of basings.csv.
            for (std::size_t s = 0; s < 14; ++s)
                b.Pins[s] = r.Text(basings, row, 3 + s);
            src.Basings.push_back(std::move(b));
        }
        const TCsvTable tubes = read("tubes.csv", TubesHeader());
        for (const auto& row : tubes.Rows)
            src.Tubes.push_back(
                {row.At, family, r.Text(tubes, row, 0, true), r.Text(tubes, row, 1), r.Text(tubes, row, 2)});
        const TCsvTable aliases = read("aliases.csv", AliasesHeader());
        for (const auto& row : aliases.Rows)
            src.Aliases.push_back({row.At, family, r.Text(aliases, row, 0, true), r.Text(aliases, row, 1, true),
                                   r.Text(aliases, row, 2)});
        const TCsvTable subs = read("substitutes.csv", SubstitutesHeader());
        for (const auto& row : subs.Rows) {
            TSubstituteRec s{
                row.At, family, r.Text(subs, row, 0, true), r.Text(subs, row, 1, true), r.Text(subs, row, 3), 0};
            const std::string cat = r.Text(subs, row, 2, true);
            // An empty category was already reported by the required check, so only non-empty
            // wrong values get this error; Category stays 0 either way.
            if (cat.size() != 1 || cat[0] < '0' || cat[0] > '3') {
                if (!cat.empty()) r.Error(row.At, "category", "must be 0, 1, 2 or 3, found \"" + cat + "\"");
            } else {
                s.Category = cat[0] - '0';
            }
            src.Substitutes.push_back(std::move(s));
        }
        auto values = [&](const char* file, const std::vector<std::string>& header, std::vector<TValueRec>& out) {
            const TCsvTable t = read(file, header);
            // ReadCsv has already reported the wrong header, so the rows are dropped here without
            // a second message.
            if (t.Present && t.Header != header) return; // columns would be misread
            for (const auto& row : t.Rows) {
                TValueRec v{row.At, family, r.Text(t, row, 0, true), {}};
                for (std::size_t c = 1; c < header.size(); ++c) {
                    v.Cells.push_back(r.Text(t, row, c));
                    // Each column has one unit; the program compares and searches the numbers.
                    double number = 0;
                    const std::string& cell = v.Cells.back();
                    // Notes and Class hold text and empty cells are allowed; every other non-empty
                    // cell must pass PlainNumber.
                    if (header[c] != "Notes" && header[c] != "Class" && !cell.empty() && !PlainNumber(cell, number))
                        r.Error(row.At, header[c],
                                "\"" + cell +
                                    "\" is not a plain number (units are implicit per column; no ranges, "
                                    "exponents or decimal commas)");
                }
                out.push_back(std::move(v));
            }
        };
        values("ratings.csv", RatingsHeader(), src.Ratings);
        values("shortdata.csv", ShortDataHeader(), src.ShortData);
        const TCsvTable sheets = read("datasheets.csv", DataSheetsHeader());
        for (const auto& row : sheets.Rows)
            src.Sheets.push_back({row.At, family, r.Text(sheets, row, 0, true), r.Text(sheets, row, 1, true),
                                  r.Text(sheets, row, 2, true), r.Text(sheets, row, 3, true)});
    }
    // A pack without designators loads, but there is nothing to look up in it.
    if (familiesPresent && src.Tubes.empty())
        errors.push_back({shown("families"), 0, "", "no designators: no family has rows in its tubes.csv"});
    return src;
}

} // namespace packtool
