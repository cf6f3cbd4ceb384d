#include "TubeQueries.h"

#include "TextFuncs.h"

#include <algorithm>
#include <charconv>

namespace datapack {

std::vector<std::string> FilterDesignators(const TDataPack& pack, std::string_view key) {
    std::vector<std::string> out;
    const TDes& des = pack.Designators;
    for (int32_t i = 0; i < des.Count; ++i) {
        std::string name = des.DesignatorName(i);
        const std::string k = SearchKey(name);
        if (k.size() >= key.size() && std::string_view(k).substr(0, key.size()) == key) out.push_back(std::move(name));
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

std::vector<TSubstituteRow> SubstitutesOf(const TDataPack& pack, int32_t desCode) {
    std::vector<TSubstituteRow> out;
    for (const TSubTableEntry& e : pack.Substitutes.Entries) {
        if (e.DesCodeA != desCode && e.DesCodeB != desCode) continue;
        const int32_t other = e.DesCodeA == desCode ? e.DesCodeB : e.DesCodeA;
        out.push_back({DecodeDesignator(pack.DesignatorStrings.ExpandString(other)), e.Category});
    }
    return out;
}

std::vector<std::vector<std::string>> RatingRowsOf(const TDataPack& pack, int32_t desCode) {
    std::vector<std::vector<std::string>> rows;
    const TRatings& t = pack.Ratings;
    for (const auto& e : t.Entries) {
        if (e.DesCode != desCode) continue;
        auto& row = rows.emplace_back();
        for (int c = 0; c < t.ColumnCount(); ++c)
            row.push_back(t.CellText(e, c));
    }
    return rows;
}

std::vector<std::vector<std::string>> ShortRowsOf(const TDataPack& pack, int32_t desCode) {
    std::vector<std::vector<std::string>> rows;
    const TShort& t = pack.ShortData;
    for (const auto& e : t.Entries) {
        if (e.DesCode != desCode) continue;
        auto& row = rows.emplace_back();
        for (int c = 0; c < t.ColumnCount(); ++c)
            row.push_back(t.CellText(e, c));
        row.push_back(MuText(t, e));
    }
    return rows;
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
std::vector<int32_t> SubstituteSides(const TDataPack& pack, int32_t desCode, int category) {
    std::vector<int32_t> others;
    for (const TSubTableEntry& e : pack.Substitutes.Entries) {
        if (e.Category != category) continue;
        if (e.DesCodeA == desCode) others.push_back(e.DesCodeB);
        if (e.DesCodeB == desCode) others.push_back(e.DesCodeA);
    }
    return others;
}

} // namespace

TSheetRows SheetRowsOf(const TDataPack& pack, int32_t desCode, std::size_t limit) {
    const std::vector<int32_t> same = SubstituteSides(pack, desCode, 0);
    const std::vector<int32_t> different = SubstituteSides(pack, desCode, 1);
    std::vector<int32_t> codes = same;
    codes.insert(codes.end(), different.begin(), different.end());
    codes.push_back(desCode);
    const TSheetsByTube index(pack.Sheets.Entries.data(), pack.Sheets.Entries.size(), std::move(codes));

    TSheetRows out;
    auto add = [&](const char* relation, int32_t code) {
        const std::vector<int32_t>& rows = index.Of(code);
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

std::vector<std::string> PinLines(const std::vector<std::string>& pins) {
    std::vector<std::string> lines;
    for (std::size_t slot = 0; slot < pins.size(); ++slot)
        if (!pins[slot].empty()) lines.push_back(" " + PinLabel(static_cast<int>(slot)) + " = " + pins[slot]);
    return lines;
}

TTubeView GatherTube(const TDataPack& pack, const std::string& designator) {
    TTubeView v;
    v.Designator = designator;
    v.Entry = pack.Designators.IndexOfDesignator(designator);
    v.DesCode = pack.Designators.Entries[static_cast<std::size_t>(v.Entry)].DesCode;
    v.BasingName = pack.Designators.BasingName(v.Entry);
    if (!v.BasingName.empty()) {
        v.BaseName = pack.Designators.BaseName(v.Entry);
        v.Description = pack.Designators.BasingDescription(v.Entry);
        v.Pins = pack.Designators.Pins(v.Entry);
    }
    v.Substitutes = SubstitutesOf(pack, v.DesCode);
    v.Ratings = RatingRowsOf(pack, v.DesCode);
    v.ShortData = ShortRowsOf(pack, v.DesCode);
    TSheetRows sheets = SheetRowsOf(pack, v.DesCode);
    v.Sheets = std::move(sheets.Rows);
    v.SheetsLeftOut = sheets.LeftOut;
    return v;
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
