#pragma once
// The tables of the data pack: the four string tables, designators, basings,
// substitutes, ratings, short data, sites and data sheet links. Each table reads
// its own section once and is read-only afterwards.

#include "Stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datapack {

// Fixed-size records. They are filled field by field from the packed bits, never
// read as raw bytes, so they keep the compiler's natural alignment.
struct TStrTableEntry {
    int32_t Prefix; // code of the entry holding everything before Ch; unused for a root
    char Ch;        // last character of the entry's text, 0..127
};
struct TDesTableEntry {
    int32_t DesCode;      // code of the stored-form designator in DesignatorStrings
    uint16_t BasingIndex; // number in Basings, or the table's NoBasing
};
struct TBasingTableEntry {
    int32_t NameCode;                 // BasingStrings code of the basing (and diagram) name
    uint8_t BaseIndex;                // position in the sorted BaseNames
    int32_t DescCode;                 // BasingStrings code of the description, 0 for none
    std::array<int32_t, 14> PinCodes; // positions in the sorted PinFunctions, 0 for none
};
struct TSubTableEntry {
    int32_t DesCodeA;
    int32_t DesCodeB;
    uint8_t Category; // 0..3, see SubstituteCategoryText
};
struct TRatingTableEntry {
    int32_t DesCode;
    std::array<int32_t, 14> Values; // DataStrings codes per column, 0 = empty cell
};
struct TShortTableEntry {
    int32_t DesCode;
    std::array<int32_t, 20> Values;
};
struct TSiteTableEntry {
    int32_t Reserved;
    int32_t NameCode;
    int32_t UrlCode;
};
struct TSheetTableEntry {
    int32_t DesCode;
    int32_t SiteIndex; // only the low 8 bits count
    int32_t FormatCode;
    int32_t UrlCode;
};

constexpr int MaxTextLength = layout::MaxTextLength;
constexpr int MaxRatingColumns = 14;
constexpr int MaxShortColumns = 20;

// Allocator whose resize leaves new elements uninitialised, for a table that a
// reader overwrites in full straight away (half a million entries need no zero fill).
template <typename T> struct TNoInitAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = TNoInitAllocator<U>; };
    TNoInitAllocator() = default;
    template <typename U> TNoInitAllocator(const TNoInitAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// ---------------------------------------------------------------------------
// String tables: a prefix dictionary whose entries form a tree of texts.

class TStringTab {
public:
    static constexpr int32_t Roots = layout::RootCount; // characters 24..127

    TStringTab();

    std::vector<TStrTableEntry, TNoInitAllocator<TStrTableEntry>> Entries;
    int32_t RootCount = 0;
    int32_t Count = 0;
    int32_t CodeBits = 0;

    // `section` names the table in error messages about a damaged pack.
    void LoadFromStream(TSubReadStream& stream, const char* section = "string table");
    // The text of `code`; throws "Error while expanding string N" on a bad code or chain.
    std::string ExpandString(int32_t code) const;
    // Lowest code whose text equals `s` byte for byte.
    bool FindDesString(std::string_view s, int32_t& code) const;
    std::optional<int32_t> Find(std::string_view s) const;

private:
    void AddChar(char ch);
};

// ---------------------------------------------------------------------------
// Designators in display form ("6SN7-GT") and stored form (one suffix packed into 24..31).

std::string EncodeDesignator(std::string t);
std::string DecodeDesignator(std::string_view t);
bool EndsWith(std::string_view text, std::string_view suffix);
// Label of a pin slot: "TC1", "TC2", then "1".."12".
std::string PinLabel(int slot);

// Sorted list that ignores duplicates, compared byte by byte after mapping a-z to A-Z,
// the same on every system so that stored positions always mean the same line.
class TSortedList {
public:
    // Inserts in order; false when an equal line is already present.
    bool Add(const std::string& line);
    // The list that adding `lines` one by one to an empty list gives (the first of equal
    // lines kept), in n log n instead of a shift of the list per line.
    void Assign(std::vector<std::string> lines);
    void Clear() { Lines.clear(); }
    int Count() const { return static_cast<int>(Lines.size()); }
    const std::string& operator[](int i) const; // throws "List index out of bounds (i)"
    const std::vector<std::string>& Items() const { return Lines; }
    static int Compare(std::string_view a, std::string_view b);

private:
    std::vector<std::string> Lines;
};

// Reads n text lines (LF ends a line, CR skipped) with whole-byte reads.
void ReadTextBlock(TSubReadStream& stream, std::vector<std::string>& list, int32_t n, const char* section);
void ReadTextBlock(TSubReadStream& stream, TSortedList& list, int32_t n, const char* section);

class TBasing {
public:
    explicit TBasing(const TStringTab& basingStrings) : Strings(&basingStrings) {}

    TSortedList PinFunctions;
    std::vector<TBasingTableEntry> Entries;
    uint8_t Reserved = 0, NameBits = 0, BaseBits = 0, PinBits = 0;
    int32_t Count = 0;
    TSortedList BaseNames;

    void LoadFromStream(TSubReadStream& stream);
    std::string Name(int k) const;
    std::string BaseName(int k) const;
    std::string Description(int k) const;
    // The 14 pin texts in slot order, empty where a slot has no text.
    std::vector<std::string> PinTexts(int k) const;

private:
    const TBasingTableEntry& Entry(int k) const;
    const TStringTab* Strings;
};

class TDes {
public:
    explicit TDes(const TStringTab& designatorStrings) : Strings(&designatorStrings) {}

    const TBasing* Basing = nullptr;
    uint8_t Reserved = 0, StepBits = 0, BasingBits = 0;
    int32_t NoBasing = 0;
    std::vector<TDesTableEntry> Entries;
    int32_t Count = 0;

    void LoadFromStream(TSubReadStream& stream);
    void SetBasing(const TBasing* basing) { Basing = basing; }

    // Entry number of a display-form designator (exact, letter case included).
    int32_t IndexOfDesignator(const std::string& d) const;
    std::string DesignatorName(int i) const;
    std::string BasingName(int i) const;
    std::string BaseName(int i) const;
    std::string BasingDescription(int i) const;
    // The 14 pin texts of the tube's basing, or nothing for a tube without basing.
    std::optional<std::vector<std::string>> Pins(int i) const;
    // Basing number of entry i, or -1 without basing; throws if Basing is unset or the number is out of range.
    int BasingOf(int i, const char* operation) const;

    const TStringTab& DesignatorStrings() const { return *Strings; }

private:
    const TStringTab* Strings;
};

// ---------------------------------------------------------------------------

class TSubs {
public:
    uint8_t StepBits = 0, CodeBits = 0;
    std::vector<TSubTableEntry> Entries;
    int32_t Count = 0;
    void LoadFromStream(TSubReadStream& stream);
};

// The text shown for a substitute category on the Substitutes tab.
const char* SubstituteCategoryText(int category);

// Ratings and short data share one shape: named columns of DataStrings cells.
template <typename TEntry, int Slots> class TValueTable {
public:
    static constexpr int SlotCount = Slots;
    using Entry = TEntry;

    TValueTable(const TStringTab& dataStrings, std::vector<std::string> defaults)
        : ColumnNames(std::move(defaults)), Strings(&dataStrings) {}

    uint8_t CodeBits = 0, ValueBits = 0;
    std::vector<std::string> ColumnNames;
    std::vector<TEntry> Entries;
    int32_t Count = 0;

    void LoadFromStream(TSubReadStream& stream, const char* section);
    int32_t ColumnCount() const { return static_cast<int32_t>(ColumnNames.size()); }
    // Empty for a 0 slot, else the slot's text in DataStrings.
    std::string CellText(const TEntry& row, int column) const;
    // First column with this name, letter case ignored; -1 if none.
    int ColumnIndex(std::string_view name) const;
    const TStringTab& DataStrings() const { return *Strings; }

private:
    const TStringTab* Strings;
};

class TRatings : public TValueTable<TRatingTableEntry, MaxRatingColumns> {
public:
    explicit TRatings(const TStringTab& dataStrings);
    void LoadFromStream(TSubReadStream& stream) { TValueTable::LoadFromStream(stream, "ratings section"); }
};

class TShort : public TValueTable<TShortTableEntry, MaxShortColumns> {
public:
    explicit TShort(const TStringTab& dataStrings);
    void LoadFromStream(TSubReadStream& stream) { TValueTable::LoadFromStream(stream, "short data section"); }
};

// ---------------------------------------------------------------------------

class TSites {
public:
    explicit TSites(const TStringTab& miscStrings) : Strings(&miscStrings) {}
    uint8_t CodeBits = 0;
    std::vector<TSiteTableEntry> Entries;
    int32_t Count = 0;
    void LoadFromStream(TSubReadStream& stream);
    // Name of site number `index` (low 8 bits only).
    std::string SiteName(int32_t index) const;
    std::string SiteUrl(int32_t index) const;

private:
    const TSiteTableEntry& Entry(int32_t index) const;
    const TStringTab* Strings;
};

class TSheets {
public:
    uint8_t CodeBits = 0, SiteBits = 0;
    std::vector<TSheetTableEntry> Entries;
    int32_t Count = 0;
    void LoadFromStream(TSubReadStream& stream);
};

} // namespace datapack
