#pragma once
// The tube database as source files: the CSV folder data/ read into records that
// remember where they came from, so that every complaint names file, line and field.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace packtool {

// One complaint about the sources: "FILE:LINE: FIELD: MESSAGE" (line and field when known).
struct TDiagnostic {
    std::string File;
    int Line = 0;
    std::string Field;
    std::string Message;
    std::string Text() const;
};
using TDiagnostics = std::vector<TDiagnostic>;

// Where a record stands. `Explained` is set for a record with a comment directly above it,
// and for the records straight after that one whose first field begins with its first field
// (a comment above 6080 also covers 6080WA and 6080WB below it). A comment above the header
// row is about the whole file and explains no row.
struct TWhere {
    std::string File;
    int Line = 0;
    bool Explained = false;
};

struct TCsvRow {
    TWhere At;
    std::vector<std::string> Fields;
};

struct TCsvTable {
    std::string File; // as shown in messages
    bool Present = false;
    std::vector<std::string> Header;
    std::vector<TCsvRow> Rows;
};

// A source file (CSV table or picture) larger than this is refused: the whole database is
// well under a megabyte, and the builder holds every row it reads in memory.
constexpr int64_t MaxSourceFileBytes = int64_t{64} << 20;

// The bytes of one source file as text, or false with `problem` saying why not: it cannot be
// read, it is not a regular file, or it is larger than MaxSourceFileBytes (then it is not read).
bool ReadSourceFile(const std::filesystem::path& path, std::string& text, std::string& problem);

// Reads one CSV file: RFC 4180 quoting, first row the header, lines starting with '#' are
// comments, blank rows ignored. Problems of the file itself (bad quoting, a header other
// than `header`, a row with more fields than the header) go to `errors`; rows with fewer
// fields are padded with empty ones. A missing file gives an empty table with Present false; one
// that cannot be read (ReadSourceFile) gives an empty table and an error.
TCsvTable ReadCsv(const std::filesystem::path& path, const std::string& shownName,
                  const std::vector<std::string>& header, TDiagnostics& errors);

// The fixed headers of the source files.
const std::vector<std::string>& BasingsHeader();
const std::vector<std::string>& TubesHeader();
const std::vector<std::string>& SubstitutesHeader();
const std::vector<std::string>& RatingsHeader();
const std::vector<std::string>& ShortDataHeader();
const std::vector<std::string>& DataSheetsHeader();
const std::vector<std::string>& AliasesHeader();

// ---------------------------------------------------------------------------
// Records, checked one by one (characters, lengths, numbers) but not yet against each other.

struct TBasingRec {
    TWhere At;
    std::string Family, Name, Base, Description;
    std::array<std::string, 14> Pins; // TC1, TC2, pins 1..12
};
struct TTubeRec {
    TWhere At;
    std::string Family, Designator, Basing, Source;
};
struct TSubstituteRec {
    TWhere At;
    std::string Family, A, B, Source;
    int Category = 0;
};
struct TValueRec {
    TWhere At;
    std::string Family, Designator;
    std::vector<std::string> Cells; // one per pack column (the header without "designator")
};
// A name that stands for a tube defined in some tubes.csv (`6C33C-B` for `6S33S-V`): it takes
// that tube's basing, ratings and short data rows.
struct TAliasRec {
    TWhere At;
    std::string Family, Designator, SameAs, Source;
};
struct TSiteRec {
    TWhere At;
    std::string Name, Url;
};
struct TSheetRec {
    TWhere At;
    std::string Family, Designator, Site, Format, Url;
};

struct TSources {
    std::filesystem::path Root;
    double Created = 0; // day count from 1899-12-30
    TWhere CreatedAt;
    std::string Notice;
    std::vector<std::string> Families; // folder names, sorted
    std::vector<TSiteRec> Sites;
    std::vector<TBasingRec> Basings;
    std::vector<TTubeRec> Tubes;
    std::vector<TAliasRec> Aliases;
    std::vector<TSubstituteRec> Substitutes;
    std::vector<TValueRec> Ratings, ShortData;
    std::vector<TSheetRec> Sheets;
    std::vector<std::string> RatingColumns, ShortColumns;
};

// Reads meta.csv, sites.csv and every family folder under families/ in sorted order.
TSources ReadSources(const std::filesystem::path& dataDir, TDiagnostics& errors);

// "2026-12-15T00:00:00" (or a bare date) as days from 1899-12-30 with the time as fraction.
bool ParseDateTime(const std::string& text, double& days);

// A plain decimal number as the sources write them ("6.3", "-8.5", "250"); false for
// anything else: units, ranges, exponents and decimal commas included.
bool PlainNumber(const std::string& text, double& value);

// Natural order of designators: letters compared without case, digit runs by value,
// so 6AU6 < 6SN7 < 12AX7 < 807. A text always sorts before its own extensions.
bool NaturalLess(const std::string& a, const std::string& b);

} // namespace packtool
