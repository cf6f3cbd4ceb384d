#include "TubeQueries.h"

#include "TextFuncs.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace datapack {

std::vector<std::string> FilterDesignators(const TDataPack& pack, std::string_view key) {
    return MatchDesignators(pack, key, std::numeric_limits<std::size_t>::max()).First;
}

TDesignatorMatches MatchDesignators(const TDataPack& pack, std::string_view key, std::size_t limit) {
    TDesignatorMatches out;
    const TDes& des = pack.Designators;
    for (int32_t i = 0; i < des.Count; ++i) {
        std::string name = des.DesignatorName(i);
        const std::string k = SearchKey(name);
        if (k.size() < key.size() || std::string_view(k).substr(0, key.size()) != key) continue;
        if (out.Count++ < limit) out.First.push_back(std::move(name));
    }
    return out;
}

std::vector<std::string> TubesWithBasing(const TDataPack& pack, std::string_view basingName) {
    // Each basing's name is expanded once, when a designator first refers to it, not once
    // per designator; a basing no designator refers to is never expanded, as before.
    enum : uint8_t { Unknown, Other, Same };
    const TDes& des = pack.Designators;
    std::vector<uint8_t> named(des.Basing ? static_cast<std::size_t>(std::max(des.Basing->Count, 0)) : 0, Unknown);
    std::vector<std::string> out;
    for (int32_t i = 0; i < des.Count; ++i) {
        const int b = des.BasingOf(i, "BasingName");
        bool same = basingName.empty(); // a tube without basing has the empty name
        if (b >= 0) {
            uint8_t& n = named[static_cast<std::size_t>(b)];
            if (n == Unknown) n = des.Basing->Name(b) == basingName ? Same : Other;
            same = n == Same;
        }
        if (same) out.push_back(des.DesignatorName(i));
    }
    return out;
}

std::optional<int32_t> DesignatorCode(const TDataPack& pack, const std::string& designator) {
    if (designator.empty()) return std::nullopt;
    return pack.DesignatorStrings.Find(EncodeDesignator(designator));
}

namespace {

// Every row number of a table, in table order: what a scan looks at. (Not a standard iota
// view: the clang that builds the fuzz targets cannot compile that one with this library.)
struct TAllRows {
    struct TIterator {
        int32_t Row;
        int32_t operator*() const { return Row; }
        TIterator& operator++() {
            ++Row;
            return *this;
        }
        bool operator!=(const TIterator& other) const { return Row != other.Row; }
    };
    int32_t Count;
    TIterator begin() const { return {0}; }
    TIterator end() const { return {Count}; }
};

template <typename TEntries> TAllRows AllRows(const TEntries& entries) {
    return {static_cast<int32_t>(entries.size())};
}

// The functions below look at the rows `rows` names, in that order: every row for one
// tube, or the tube's own rows from a TTubeIndex. Both give the same answer.
template <typename TRows>
std::vector<TSubstituteRow> SubstitutesIn(const TDataPack& pack, int32_t desCode, const TRows& rows) {
    std::vector<TSubstituteRow> out;
    for (const int32_t i : rows) {
        const TSubTableEntry& e = pack.Substitutes.Entries[static_cast<std::size_t>(i)];
        if (e.DesCodeA != desCode && e.DesCodeB != desCode) continue;
        const int32_t other = e.DesCodeA == desCode ? e.DesCodeB : e.DesCodeA;
        out.push_back({DecodeDesignator(pack.DesignatorStrings.ExpandString(other)), e.Category});
    }
    return out;
}

template <typename TRows>
std::vector<std::vector<std::string>> RatingRowsIn(const TDataPack& pack, int32_t desCode, const TRows& rows) {
    std::vector<std::vector<std::string>> out;
    const TRatings& t = pack.Ratings;
    for (const int32_t i : rows) {
        const auto& e = t.Entries[static_cast<std::size_t>(i)];
        if (e.DesCode != desCode) continue;
        auto& row = out.emplace_back();
        for (int c = 0; c < t.ColumnCount(); ++c)
            row.push_back(t.CellText(e, c));
    }
    return out;
}

template <typename TRows>
std::vector<std::vector<std::string>> ShortRowsIn(const TDataPack& pack, int32_t desCode, const TRows& rows) {
    std::vector<std::vector<std::string>> out;
    const TShort& t = pack.ShortData;
    for (const int32_t i : rows) {
        const auto& e = t.Entries[static_cast<std::size_t>(i)];
        if (e.DesCode != desCode) continue;
        auto& row = out.emplace_back();
        for (int c = 0; c < t.ColumnCount(); ++c)
            row.push_back(t.CellText(e, c));
        row.push_back(MuText(t, e));
    }
    return out;
}

} // namespace

std::vector<TSubstituteRow> SubstitutesOf(const TDataPack& pack, int32_t desCode) {
    return SubstitutesIn(pack, desCode, AllRows(pack.Substitutes.Entries));
}

std::vector<std::vector<std::string>> RatingRowsOf(const TDataPack& pack, int32_t desCode) {
    return RatingRowsIn(pack, desCode, AllRows(pack.Ratings.Entries));
}

std::vector<std::vector<std::string>> ShortRowsOf(const TDataPack& pack, int32_t desCode) {
    return ShortRowsIn(pack, desCode, AllRows(pack.ShortData.Entries));
}

namespace {

// Rows of the data sheet table for the few designator codes one tube's list needs, each in
// table order. Built in one pass over the table, so that a tube named by thousands of
// substitute entries does not rescan it thousands of times.
class TSheetsByTube {
public:
    TSheetsByTube(const TSheetTableEntry* sheets, std::size_t count, std::vector<int32_t> codes)
        : Codes(std::move(codes)) {
        std::sort(Codes.begin(), Codes.end());
        Codes.erase(std::unique(Codes.begin(), Codes.end()), Codes.end());
        Rows.resize(Codes.size());
        for (std::size_t i = 0; i < count; ++i) {
            const auto at = std::lower_bound(Codes.begin(), Codes.end(), sheets[i].DesCode);
            if (at != Codes.end() && *at == sheets[i].DesCode)
                Rows[static_cast<std::size_t>(at - Codes.begin())].push_back(static_cast<int32_t>(i));
        }
    }
    const std::vector<int32_t>& Of(int32_t code) const {
        const auto at = std::lower_bound(Codes.begin(), Codes.end(), code);
        return Rows[static_cast<std::size_t>(at - Codes.begin())]; // every code asked for was given
    }

private:
    std::vector<int32_t> Codes;
    std::vector<std::vector<int32_t>> Rows;
};

// The other side of a substitutes entry of `category` for each side that names the tube, in
// table order. Both sides are looked at on their own, so a tube paired with itself counts twice.
template <typename TRows>
std::vector<int32_t> SubstituteSides(const TDataPack& pack, int32_t desCode, int category, const TRows& rows) {
    std::vector<int32_t> others;
    for (const int32_t i : rows) {
        const TSubTableEntry& e = pack.Substitutes.Entries[static_cast<std::size_t>(i)];
        if (e.Category != category) continue;
        if (e.DesCodeA == desCode) others.push_back(e.DesCodeB);
        if (e.DesCodeB == desCode) others.push_back(e.DesCodeA);
    }
    return others;
}

// The sheet rows of a tube; `sheetsOf(code)` gives the data sheet table rows of one tube.
template <typename TRows, typename TSheetsOf>
TSheetRows SheetRowsIn(const TDataPack& pack, int32_t desCode, std::size_t limit, const std::vector<int32_t>& same,
                       const std::vector<int32_t>& different, const TSheetsOf& sheetsOf) {
    TSheetRows out;
    auto add = [&](const char* relation, int32_t code) {
        const TRows rows = sheetsOf(code);
        const std::size_t room = limit - out.Rows.size();
        const std::size_t taken = std::min(room, rows.size());
        for (std::size_t k = 0; k < taken; ++k) {
            const TSheetTableEntry& s = pack.Sheets.Entries[static_cast<std::size_t>(rows[k])];
            out.Rows.push_back({relation, DecodeDesignator(pack.DesignatorStrings.ExpandString(s.DesCode)),
                                pack.Sites.SiteName(s.SiteIndex), pack.MiscStrings.ExpandString(s.FormatCode),
                                pack.MiscStrings.ExpandString(s.UrlCode), s.SiteIndex & 0xFF});
        }
        out.LeftOut += static_cast<int64_t>(rows.size() - taken);
    };
    add("This tube", desCode);
    for (int32_t other : same)
        add("Substitute", other);
    for (int32_t other : different)
        add("Different rating/performance", other);
    return out;
}

// What GatherTube shows of the tube at `entry`, its own rows found through `find`: a scan of
// every table, or a TTubeIndex.
template <typename TFind>
TTubeView GatherAt(const TDataPack& pack, const std::string& designator, int32_t entry, const TFind& find) {
    TTubeView v;
    v.Designator = designator;
    v.Entry = entry;
    v.DesCode = pack.Designators.Entries[static_cast<std::size_t>(v.Entry)].DesCode;
    v.BasingName = pack.Designators.BasingName(v.Entry);
    if (!v.BasingName.empty()) {
        v.BaseName = pack.Designators.BaseName(v.Entry);
        v.Description = pack.Designators.BasingDescription(v.Entry);
        v.Pins = pack.Designators.Pins(v.Entry);
    }
    v.Substitutes = find.Substitutes(v.DesCode);
    v.Ratings = find.Ratings(v.DesCode);
    v.ShortData = find.ShortData(v.DesCode);
    TSheetRows sheets = find.Sheets(v.DesCode);
    v.Sheets = std::move(sheets.Rows);
    v.SheetsLeftOut = sheets.LeftOut;
    return v;
}

// One tube's rows by a scan of each table.
struct TScan {
    const TDataPack& Pack;
    std::vector<TSubstituteRow> Substitutes(int32_t code) const { return SubstitutesOf(Pack, code); }
    std::vector<std::vector<std::string>> Ratings(int32_t code) const { return RatingRowsOf(Pack, code); }
    std::vector<std::vector<std::string>> ShortData(int32_t code) const { return ShortRowsOf(Pack, code); }
    TSheetRows Sheets(int32_t code) const { return SheetRowsOf(Pack, code); }
};

// One tube's rows through the index.
struct TIndexed {
    const TDataPack& Pack;
    const TTubeIndex& Index;
    std::vector<TSubstituteRow> Substitutes(int32_t code) const {
        return SubstitutesIn(Pack, code, Index.Substitutes(code));
    }
    std::vector<std::vector<std::string>> Ratings(int32_t code) const {
        return RatingRowsIn(Pack, code, Index.Ratings(code));
    }
    std::vector<std::vector<std::string>> ShortData(int32_t code) const {
        return ShortRowsIn(Pack, code, Index.ShortData(code));
    }
    TSheetRows Sheets(int32_t code) const {
        const auto subs = Index.Substitutes(code);
        return SheetRowsIn<std::span<const int32_t>>(Pack, code, MaxSheetRows, SubstituteSides(Pack, code, 0, subs),
                                                     SubstituteSides(Pack, code, 1, subs),
                                                     [&](int32_t c) { return Index.Sheets(c); });
    }
};

} // namespace

TSheetRows SheetRowsOf(const TDataPack& pack, int32_t desCode, std::size_t limit) {
    const auto all = AllRows(pack.Substitutes.Entries);
    const std::vector<int32_t> same = SubstituteSides(pack, desCode, 0, all);
    const std::vector<int32_t> different = SubstituteSides(pack, desCode, 1, all);
    std::vector<int32_t> codes = same;
    codes.insert(codes.end(), different.begin(), different.end());
    codes.push_back(desCode);
    const TSheetsByTube index(pack.Sheets.Entries.data(), pack.Sheets.Entries.size(), std::move(codes));
    return SheetRowsIn<const std::vector<int32_t>&>(
        pack, desCode, limit, same, different, [&](int32_t c) -> const std::vector<int32_t>& { return index.Of(c); });
}

std::vector<std::string> PinLines(const std::vector<std::string>& pins) {
    std::vector<std::string> lines;
    for (std::size_t slot = 0; slot < pins.size(); ++slot)
        if (!pins[slot].empty()) lines.push_back(" " + PinLabel(static_cast<int>(slot)) + " = " + pins[slot]);
    return lines;
}

TTubeView GatherTube(const TDataPack& pack, const std::string& designator) {
    return GatherAt(pack, designator, pack.Designators.IndexOfDesignator(designator), TScan{pack});
}

void TTubeIndex::TGroups::Seal() {
    std::sort(Pairs.begin(), Pairs.end()); // (code, row): table order within a tube
    Codes.reserve(Pairs.size());
    Rows.reserve(Pairs.size());
    for (const auto& [code, row] : Pairs) {
        Codes.push_back(code);
        Rows.push_back(row);
    }
    Pairs.clear();
    Pairs.shrink_to_fit();
}

std::span<const int32_t> TTubeIndex::TGroups::Of(int32_t code) const {
    const auto [first, last] = std::equal_range(Codes.begin(), Codes.end(), code);
    return std::span<const int32_t>(Rows).subspan(static_cast<std::size_t>(first - Codes.begin()),
                                                  static_cast<std::size_t>(last - first));
}

TTubeIndex::TTubeIndex(const TDataPack& pack) {
    auto group = [](TGroups& g, const auto& entries, auto code) {
        g.Pairs.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            g.Pairs.emplace_back(code(entries[i]), static_cast<int32_t>(i));
        g.Seal();
    };
    const auto& subs = pack.Substitutes.Entries;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        InSubstitutes.Pairs.emplace_back(subs[i].DesCodeA, static_cast<int32_t>(i));
        if (subs[i].DesCodeB != subs[i].DesCodeA)
            InSubstitutes.Pairs.emplace_back(subs[i].DesCodeB, static_cast<int32_t>(i));
    }
    InSubstitutes.Seal();
    group(InRatings, pack.Ratings.Entries, [](const TRatingTableEntry& e) { return e.DesCode; });
    group(InShortData, pack.ShortData.Entries, [](const TShortTableEntry& e) { return e.DesCode; });
    group(InSheets, pack.Sheets.Entries, [](const TSheetTableEntry& e) { return e.DesCode; });
}

TTubeView GatherTube(const TDataPack& pack, const TTubeIndex& index, int32_t entry) {
    return GatherAt(pack, pack.Designators.DesignatorName(entry), entry, TIndexed{pack, index});
}

TDatabaseInfo DatabaseInfo(const TDataPack& pack) {
    TDatabaseInfo info;
    info.Created = pack.DataPackHeader.Created;
    info.Designators = pack.Designators.Count;
    for (int32_t i = 0; i < pack.Designators.Count; ++i)
        if (!pack.Designators.BasingName(i).empty()) ++info.WithPinout;

    // Distinct tubes, each counted once through its designator code.
    std::vector<uint8_t> flags(static_cast<std::size_t>(pack.DesignatorStrings.Count));
    auto mark = [&](int32_t code) {
        if (code >= 0 && code < pack.DesignatorStrings.Count) flags[static_cast<std::size_t>(code)] = 1;
    };
    auto countAndClear = [&] {
        int32_t n = 0;
        for (auto& f : flags) {
            n += f;
            f = 0;
        }
        return n;
    };
    for (const auto& e : pack.Substitutes.Entries) {
        mark(e.DesCodeA);
        mark(e.DesCodeB);
    }
    info.WithSubs = countAndClear();
    for (const auto& e : pack.Ratings.Entries)
        mark(e.DesCode);
    info.WithRatings = countAndClear();
    for (const auto& e : pack.ShortData.Entries)
        mark(e.DesCode);
    info.WithShort = countAndClear();
    for (const auto& e : pack.Sheets.Entries)
        mark(e.DesCode);
    info.WithSheets = countAndClear();

    info.Pinouts = pack.Basings.Count;
    info.SubstituteRecords = 2 * static_cast<int64_t>(pack.Substitutes.Count);
    info.RatingRecords = pack.Ratings.Count;
    info.ShortRecords = pack.ShortData.Count;
    info.SheetRecords = pack.Sheets.Count;
    return info;
}

namespace {

// The share with one decimal, rounded as the exact binary quotient rounds.
std::string ShareDigits(int32_t count, int32_t total) {
    // With no designators there is nothing to divide by; nothing has a share then.
    const double share = total == 0 ? 0.0 : count * 100.0 / total;
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, share, std::chars_format::fixed, 1);
    return std::string(buf, ec == std::errc() ? end : buf);
}

} // namespace

double PercentShare(int32_t count, int32_t total) {
    // Read back from its own digits, so that the number and the text cannot round apart
    // (6.25 shows as 6.2, which a decimal rounding rule would make 6.3).
    const std::string digits = ShareDigits(count, total);
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::string PercentText(int32_t count, int32_t total, char decimalPoint) {
    std::string number = ShareDigits(count, total);
    if (const auto dot = number.find('.'); dot != std::string::npos) number[dot] = decimalPoint;
    return "(" + number + "%)";
}

} // namespace datapack
