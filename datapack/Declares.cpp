#include "Declares.h"

#include <algorithm>
#include <cstring>

namespace datapack {

namespace {

[[noreturn]] void Fail(const std::string& message) { throw EDataPackError(message); }

// A count read from the pack must fit into the bytes that remain after it; otherwise
// the pack is damaged and sizing a table by it could ask for absurd memory.
void CheckCount(int64_t count, int64_t bitsPerEntry, const TSubReadStream& s, const char* section) {
    if (count < 0) Fail(std::string(section) + ": negative entry count " + std::to_string(count));
    if (count * std::max<int64_t>(bitsPerEntry, 1) > s.Remaining() * 8)
        Fail(std::string(section) + ": entry count " + std::to_string(count) +
             " is larger than the rest of the data pack can hold");
}

void CheckWidth(int width, int max, const char* section, const char* field) {
    if (width < 0 || width > max)
        Fail(std::string(section) + ": " + field + " " + std::to_string(width) + " is above " + std::to_string(max));
}

template <typename List> void ReadLines(TSubReadStream& s, List& list, int32_t n, const char* section) {
    list.Clear();
    if (n < 0) Fail(std::string(section) + ": negative line count " + std::to_string(n));
    if (n > s.Remaining())
        Fail(std::string(section) + ": line count " + std::to_string(n) +
             " is larger than the rest of the data pack can hold");
    std::string line;
    for (int32_t read = 0; read < n;) {
        char c;
        if (s.Read(&c, 1) != 1) Fail(std::string("Data pack ends inside a text block of the ") + section);
        if (c == '\r') continue;
        if (c == '\n') {
            list.Add(line);
            line.clear();
            ++read;
        } else {
            line += c;
        }
    }
}

struct TPlainList {
    std::vector<std::string>& Lines;
    void Clear() { Lines.clear(); }
    void Add(const std::string& l) { Lines.push_back(l); }
};

std::string ExpandError(int32_t code) { return "Error while expanding string " + std::to_string(code); }

} // namespace

// ---------------------------------------------------------------------------
// TStringTab

TStringTab::TStringTab() {
    Entries.reserve(Roots);
    for (int c = layout::FirstRootChar; c <= layout::LastRootChar; ++c)
        AddChar(static_cast<char>(c));
}

void TStringTab::AddChar(char ch) {
    if (Count == static_cast<int32_t>(Entries.capacity())) Entries.reserve(Entries.capacity() + 65536);
    Entries.push_back({Count - 1, ch});
    ++RootCount;
    ++Count;
}

// Section layout (packed fields: each byte filled from its most significant bit, each
// field given least significant bit first; the bits start at the byte after the heads):
//   int32 Count, int32 CodeBits
//   Count entries: 7 bits Ch, 1 bit flag, then CodeBits Prefix when the flag is set
//                  (clear: the prefix is the entry before). The first 104 are the roots.
void TStringTab::LoadFromStream(TSubReadStream& s, const char* section) {
    const int32_t count = s.ReadInt32(section);
    const int32_t codeBits = s.ReadInt32(section);
    CheckWidth(codeBits, 32, section, "CodeBits");
    CheckCount(count, 8, s, section);
    Count = count;
    CodeBits = codeBits;
    // The largest table holds about half a million entries: sized without a zero fill,
    // then every entry written once.
    Entries.resize(static_cast<std::size_t>(count));
    TStrTableEntry* out = Entries.data();
    TSubReadStream::TBitRun bits(s);
    const uint64_t codeMask = (uint64_t{1} << codeBits) - 1;
    for (int32_t k = 0; k < count; ++k) {
        uint64_t w;
        int32_t head, prefix;
        if (bits.Ahead(w)) { // 8 + codeBits <= 40 of its bits
            // Ch, the flag and the prefix read at once, the prefix dropped when unused.
            // A branch, unlike the flags of the other tables: most entries continue the
            // entry before them, which the branch predictor learns.
            head = static_cast<int32_t>(w & 0xFF);
            const bool explicitPrefix = head & 0x80;
            prefix = explicitPrefix ? static_cast<int32_t>(static_cast<uint32_t>(w >> 8 & codeMask)) : k - 1;
            bits.Skip(explicitPrefix ? 8 + codeBits : 8);
        } else {
            head = bits.Bits(8); // Ch in 7 bits, then the explicit-prefix flag
            prefix = (head & 0x80) ? bits.Bits(codeBits) : k - 1;
        }
        out[k] = {prefix, static_cast<char>(head & 0x7F)};
    }
}

std::string TStringTab::ExpandString(int32_t code) const {
    char buf[MaxTextLength];
    int len = 0;
    int32_t c = code;
    for (;;) {
        if (c < 0 || c >= Count || len == MaxTextLength) Fail(ExpandError(c));
        const TStrTableEntry& e = Entries[static_cast<std::size_t>(c)];
        buf[MaxTextLength - 1 - len++] = e.Ch;
        if (c < RootCount) break;
        c = e.Prefix;
    }
    return std::string(buf + MaxTextLength - len, static_cast<std::size_t>(len));
}

bool TStringTab::FindDesString(std::string_view s, int32_t& code) const {
    if (s.empty()) Fail("Attempt to find null string in FindDesString()");
    if (s.size() > MaxTextLength) return false; // no chain can be that long
    const char z = s.back();
    for (int32_t c = 0; c < Count; ++c) {
        if (Entries[static_cast<std::size_t>(c)].Ch != z) continue;
        code = c;
        // Compare from the end, walking the prefixes; stops at the first difference.
        std::size_t i = s.size();
        int32_t k = c;
        for (;;) {
            if (k < 0 || k >= Count) Fail(ExpandError(k));
            const TStrTableEntry& e = Entries[static_cast<std::size_t>(k)];
            if (i == 0 || e.Ch != s[i - 1]) break;
            --i;
            if (k < RootCount) {
                if (i == 0) return true;
                break;
            }
            k = e.Prefix;
        }
    }
    return false;
}

std::optional<int32_t> TStringTab::Find(std::string_view s) const {
    int32_t code = -1;
    if (s.empty() || !FindDesString(s, code)) return std::nullopt;
    return code;
}

// ---------------------------------------------------------------------------
// Designator forms

using layout::Suffixes;
using layout::TSuffix;

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string EncodeDesignator(std::string t) {
    // Each test sees the result of the ones before; only the first match can pack,
    // since every replacement leaves a control character at the end.
    for (const TSuffix& s : Suffixes) {
        if (EndsWith(t, s.Text)) {
            t.resize(t.size() - std::strlen(s.Text));
            t += s.Packed;
        }
    }
    return t;
}

std::string DecodeDesignator(std::string_view t) {
    std::string out;
    out.reserve(t.size() + 8);
    for (char c : t) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= layout::FirstRootChar && u < layout::FirstRootChar + static_cast<int>(std::size(Suffixes)))
            out += Suffixes[u - layout::FirstRootChar].Text;
        else
            out += c;
    }
    return out;
}

std::string PinLabel(int slot) {
    if (slot == 0) return "TC1";
    if (slot == 1) return "TC2";
    return std::to_string(slot - 1);
}

// ---------------------------------------------------------------------------
// TSortedList

int TSortedList::Compare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto up = [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u >= 'a' && u <= 'z' ? u - 32 : u;
        };
        const unsigned x = up(a[i]), y = up(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool TSortedList::Add(const std::string& line) {
    const auto at = std::lower_bound(Lines.begin(), Lines.end(), line,
                                     [](const std::string& x, const std::string& y) { return Compare(x, y) < 0; });
    if (at != Lines.end() && Compare(*at, line) == 0) return false;
    Lines.insert(at, line);
    return true;
}

void TSortedList::Assign(std::vector<std::string> lines) {
    const auto less = [](const std::string& x, const std::string& y) { return Compare(x, y) < 0; };
    std::stable_sort(lines.begin(), lines.end(), less);
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [](const std::string& x, const std::string& y) { return Compare(x, y) == 0; }),
                lines.end());
    Lines = std::move(lines);
}

const std::string& TSortedList::operator[](int i) const {
    if (i < 0 || i >= Count()) Fail("List index out of bounds (" + std::to_string(i) + ")");
    return Lines[static_cast<std::size_t>(i)];
}

void ReadTextBlock(TSubReadStream& s, std::vector<std::string>& list, int32_t n, const char* section) {
    TPlainList plain{list};
    ReadLines(s, plain, n, section);
}

void ReadTextBlock(TSubReadStream& s, TSortedList& list, int32_t n, const char* section) {
    std::vector<std::string> lines;
    ReadTextBlock(s, lines, n, section);
    list.Assign(std::move(lines));
}

// ---------------------------------------------------------------------------
// TDes

// Section layout: int32 Count, uint8 Reserved, uint8 StepBits, uint8 BasingBits, then
// Count packed entries in code order:
//   1 bit flag, StepBits step when set (clear: step 1); DesCode = the entry before's + step,
//                from 0, wrapping as a 32-bit number
//   1 bit flag, BasingBits BasingIndex when set (clear: NoBasing, all BasingBits ones)
void TDes::LoadFromStream(TSubReadStream& s) {
    constexpr const char* section = "designators section";
    const int32_t count = s.ReadInt32(section);
    Reserved = s.ReadByte(section);
    StepBits = s.ReadByte(section);
    BasingBits = s.ReadByte(section);
    CheckWidth(BasingBits, 16, section, "BasingBits");
    CheckCount(count, 2, s, section);
    NoBasing = (1 << BasingBits) - 1;
    Count = count;
    Entries.assign(static_cast<std::size_t>(count), TDesTableEntry{0, 0});
    uint32_t p = 0; // codes wrap like the 32-bit numbers they are
    const int32_t stepBits = StepBits, basingBits = BasingBits, noBasing = NoBasing;
    TSubReadStream::TBitRun bits(s);
    for (auto& e : Entries) {
        p += static_cast<uint32_t>(bits.FlaggedBits(stepBits, 1));
        e.DesCode = static_cast<int32_t>(p);
        e.BasingIndex = static_cast<uint16_t>(bits.FlaggedBits(basingBits, noBasing));
    }
}

int32_t TDes::IndexOfDesignator(const std::string& d) const {
    int32_t code = -1;
    if (!Strings->FindDesString(EncodeDesignator(d), code)) Fail("Unable to find string " + d);
    for (int32_t i = 0; i < Count; ++i)
        if (Entries[static_cast<std::size_t>(i)].DesCode == code) return i;
    Fail("Unabled to find designator " + d);
}

std::string TDes::DesignatorName(int i) const {
    return DecodeDesignator(Strings->ExpandString(Entries.at(static_cast<std::size_t>(i)).DesCode));
}

int TDes::BasingOf(int i, const char* operation) const {
    if (!Basing) Fail(std::string("Basing not assigned in TDes::") + operation + "()");
    const int b = Entries.at(static_cast<std::size_t>(i)).BasingIndex;
    if (b == NoBasing) return -1;
    if (b >= Basing->Count)
        Fail("Designators section: basing number " + std::to_string(b) + " of entry " + std::to_string(i) +
             " is beyond the " + std::to_string(Basing->Count) + " basings");
    return b;
}

std::string TDes::BasingName(int i) const {
    const int b = BasingOf(i, "BasingName");
    return b < 0 ? std::string() : Basing->Name(b);
}

std::string TDes::BaseName(int i) const {
    const int b = BasingOf(i, "BasingName");
    return b < 0 ? std::string() : Basing->BaseName(b);
}

std::string TDes::BasingDescription(int i) const {
    const int b = BasingOf(i, "BasingName");
    return b < 0 ? std::string() : Basing->Description(b);
}

std::optional<std::vector<std::string>> TDes::Pins(int i) const {
    const int b = BasingOf(i, "Pins");
    if (b < 0) return std::nullopt;
    return Basing->PinTexts(b);
}

// ---------------------------------------------------------------------------
// TBasing

// Section layout: int32 Count, uint8 Reserved, NameBits, BaseBits, PinBits; text block
// of base names, text block of pin functions (each: int32 line count, lines ending in
// LF, sorted on reading); then Count packed entries:
//   NameBits NameCode, BaseBits BaseIndex, NameBits DescCode,
//   14 pin slots (TC1, TC2, 1..12): 1 bit flag, PinBits position when set (clear: 0)
void TBasing::LoadFromStream(TSubReadStream& s) {
    constexpr const char* section = "pinouts section";
    const int32_t count = s.ReadInt32(section);
    Reserved = s.ReadByte(section);
    NameBits = s.ReadByte(section);
    BaseBits = s.ReadByte(section);
    PinBits = s.ReadByte(section);
    ReadTextBlock(s, BaseNames, s.ReadInt32(section), section);
    ReadTextBlock(s, PinFunctions, s.ReadInt32(section), section);
    CheckCount(count, 2 * NameBits + BaseBits + 14, s, section);
    Count = count;
    Entries.assign(static_cast<std::size_t>(count), TBasingTableEntry{});
    for (auto& e : Entries) {
        e.NameCode = s.Bits(NameBits);
        e.BaseIndex = static_cast<uint8_t>(s.Bits(BaseBits));
        e.DescCode = s.Bits(NameBits);
        for (auto& pin : e.PinCodes)
            pin = s.Bits(1) ? s.Bits(PinBits) : 0;
    }
}

const TBasingTableEntry& TBasing::Entry(int k) const {
    if (k < 0 || k >= Count) Fail("Pinouts section: basing number " + std::to_string(k) + " out of range");
    return Entries[static_cast<std::size_t>(k)];
}

std::string TBasing::Name(int k) const { return Strings->ExpandString(Entry(k).NameCode); }

std::string TBasing::BaseName(int k) const { return BaseNames[Entry(k).BaseIndex]; }

std::string TBasing::Description(int k) const {
    const int32_t code = Entry(k).DescCode;
    return code == 0 ? std::string() : Strings->ExpandString(code);
}

std::vector<std::string> TBasing::PinTexts(int k) const {
    const TBasingTableEntry& e = Entry(k);
    std::vector<std::string> pins;
    pins.reserve(14);
    for (int32_t n : e.PinCodes)
        pins.push_back(n == 0 ? std::string() : PinFunctions[n]);
    return pins;
}

// ---------------------------------------------------------------------------
// TSubs

// Section layout: int32 Count, uint8 StepBits, uint8 CodeBits, then Count packed entries
// in order of DesCodeA:
//   3 bits: Category in bits 0-1; bit 2 set means the same first tube as the entry before,
//   else StepBits step follows and DesCodeA = the entry before's + step (from 0)
//   CodeBits DesCodeB
void TSubs::LoadFromStream(TSubReadStream& s) {
    constexpr const char* section = "substitutes section";
    const int32_t count = s.ReadInt32(section);
    StepBits = s.ReadByte(section);
    CodeBits = s.ReadByte(section);
    CheckCount(count, 3 + CodeBits, s, section);
    Count = count;
    Entries.assign(static_cast<std::size_t>(count), TSubTableEntry{});
    uint32_t p = 0;
    TSubReadStream::TBitRun bits(s);
    for (auto& e : Entries) {
        const int32_t h = bits.Bits(3);
        e.Category = static_cast<uint8_t>(h & 3);
        const uint32_t step = (h & 4) ? 0u : static_cast<uint32_t>(bits.Bits(StepBits));
        e.DesCodeB = bits.Bits(CodeBits);
        p += step;
        e.DesCodeA = static_cast<int32_t>(p);
    }
}

const char* SubstituteCategoryText(int category) {
    switch (category) {
    case 0:
        return "Identical or close";
    case 1:
        return "Different ratings or performance";
    case 2:
        return "Different pinout";
    case 3:
        return "Different heater voltage";
    }
    return "";
}

// ---------------------------------------------------------------------------
// Ratings and short data

// Section layout (ratings and short data alike): int32 Count, uint8 CodeBits, uint8
// ValueBits, int32 column count, text block of that many column names; then Count
// packed entries: CodeBits DesCode, per column 1 bit flag and ValueBits DataStrings code
// when set (clear: 0, an empty cell).
template <typename TEntry, int Slots>
void TValueTable<TEntry, Slots>::LoadFromStream(TSubReadStream& s, const char* section) {
    const int32_t count = s.ReadInt32(section);
    CodeBits = s.ReadByte(section);
    ValueBits = s.ReadByte(section);
    const int32_t columns = s.ReadInt32(section);
    if (columns > Slots)
        Fail(std::string(section) + ": " + std::to_string(columns) + " column names, but a row holds only " +
             std::to_string(Slots));
    ReadTextBlock(s, ColumnNames, columns, section);
    CheckCount(count, CodeBits + columns, s, section);
    Count = count;
    Entries.assign(static_cast<std::size_t>(count), TEntry{});
    const int32_t codeBits = CodeBits, valueBits = ValueBits;
    TSubReadStream::TBitRun bits(s);
    for (auto& e : Entries) {
        e.DesCode = bits.Bits(codeBits);
        for (int c = 0; c < columns; ++c)
            e.Values[static_cast<std::size_t>(c)] = bits.FlaggedBits(valueBits, 0);
    }
}

template <typename TEntry, int Slots>
std::string TValueTable<TEntry, Slots>::CellText(const TEntry& row, int column) const {
    const int32_t code = row.Values.at(static_cast<std::size_t>(column));
    return code == 0 ? std::string() : Strings->ExpandString(code);
}

template <typename TEntry, int Slots> int TValueTable<TEntry, Slots>::ColumnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < ColumnNames.size(); ++i)
        if (TSortedList::Compare(ColumnNames[i], name) == 0) return static_cast<int>(i);
    return -1;
}

template class TValueTable<TRatingTableEntry, MaxRatingColumns>;
template class TValueTable<TShortTableEntry, MaxShortColumns>;

TRatings::TRatings(const TStringTab& dataStrings)
    : TValueTable(dataStrings,
                  {"Vh", "Ih", "VaMax", "Vg2Max", "VhkMax", "PaMax", "Pg2Max", "IkMax", "Cgk", "Cak", "Cga", "Notes"}) {
}

TShort::TShort(const TStringTab& dataStrings)
    : TValueTable(dataStrings, {"Class", "Va", "Vg2", "Vg1", "Ia", "Ig2", "Ra", "S", "Rk", "Zout", "Pout", "THD",
                                "RMSin", "IRect", "Cout", "RSer", "Notes"}) {}

// ---------------------------------------------------------------------------
// Sites and data sheets

// Section layout: int32 Count, uint8 CodeBits, then Count packed entries of three
// CodeBits Misc string codes: Reserved (unread; the writer repeats the name), name, address.
void TSites::LoadFromStream(TSubReadStream& s) {
    constexpr const char* section = "sites section";
    const int32_t count = s.ReadInt32(section);
    CodeBits = s.ReadByte(section);
    CheckCount(count, 3 * CodeBits, s, section);
    Count = count;
    Entries.assign(static_cast<std::size_t>(count), TSiteTableEntry{});
    for (auto& e : Entries) {
        e.Reserved = s.Bits(CodeBits);
        e.NameCode = s.Bits(CodeBits);
        e.UrlCode = s.Bits(CodeBits);
    }
}

const TSiteTableEntry& TSites::Entry(int32_t index) const {
    const int32_t k = index & 0xFF;
    if (k >= Count) Fail("Sites section: site number " + std::to_string(k) + " out of range");
    return Entries[static_cast<std::size_t>(k)];
}

std::string TSites::SiteName(int32_t index) const { return Strings->ExpandString(Entry(index).NameCode); }
std::string TSites::SiteUrl(int32_t index) const { return Strings->ExpandString(Entry(index).UrlCode); }

// Section layout: int32 Count, uint8 CodeBits, uint8 SiteBits, then Count packed entries:
// CodeBits DesCode, SiteBits SiteIndex, CodeBits format and CodeBits address (Misc codes).
void TSheets::LoadFromStream(TSubReadStream& s) {
    constexpr const char* section = "data sheets section";
    const int32_t count = s.ReadInt32(section);
    CodeBits = s.ReadByte(section);
    SiteBits = s.ReadByte(section);
    CheckCount(count, 3 * CodeBits + SiteBits, s, section);
    Count = count;
    Entries.assign(static_cast<std::size_t>(count), TSheetTableEntry{});
    TSubReadStream::TBitRun bits(s);
    for (auto& e : Entries) {
        e.DesCode = bits.Bits(CodeBits);
        e.SiteIndex = bits.Bits(SiteBits);
        e.FormatCode = bits.Bits(CodeBits);
        e.UrlCode = bits.Bits(CodeBits);
    }
}

} // namespace datapack
