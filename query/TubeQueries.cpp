#include "TubeQueries.h"

#include "TextFuncs.h"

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
    std::vector<std::string> out;
    const TDes& des = pack.Designators;
    for (int32_t i = 0; i < des.Count; ++i)
        if (des.BasingName(i) == basingName) out.push_back(des.DesignatorName(i));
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

void AddSheetRows(const TDataPack& pack, std::vector<TSheetRow>& out, const char* relation, int32_t desCode) {
    for (const TSheetTableEntry& s : pack.Sheets.Entries) {
        if (s.DesCode != desCode) continue;
        out.push_back({relation, DecodeDesignator(pack.DesignatorStrings.ExpandString(s.DesCode)),
                       pack.Sites.SiteName(s.SiteIndex), pack.MiscStrings.ExpandString(s.FormatCode),
                       pack.MiscStrings.ExpandString(s.UrlCode), s.SiteIndex & 0xFF});
    }
}

void AddSubstituteSheets(const TDataPack& pack, std::vector<TSheetRow>& out, const char* relation, int category,
                         int32_t desCode) {
    for (const TSubTableEntry& e : pack.Substitutes.Entries) {
        if (e.Category != category) continue;
        // Both sides are looked at on their own, so a tube paired with itself counts twice.
        if (e.DesCodeA == desCode) AddSheetRows(pack, out, relation, e.DesCodeB);
        if (e.DesCodeB == desCode) AddSheetRows(pack, out, relation, e.DesCodeA);
    }
}

} // namespace

std::vector<TSheetRow> SheetRowsOf(const TDataPack& pack, int32_t desCode) {
    std::vector<TSheetRow> out;
    AddSheetRows(pack, out, "This tube", desCode);
    AddSubstituteSheets(pack, out, "Substitute", 0, desCode);
    AddSubstituteSheets(pack, out, "Different rating/performance", 1, desCode);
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
    v.Sheets = SheetRowsOf(pack, v.DesCode);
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

std::string PercentText(int32_t count, int32_t total, char decimalPoint) {
    // With no designators there is nothing to divide by; nothing has a share then.
    const double share = total == 0 ? 0.0 : count * 100.0 / total;
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, share, std::chars_format::fixed, 1);
    std::string number(buf, ec == std::errc() ? end : buf);
    if (const auto dot = number.find('.'); dot != std::string::npos) number[dot] = decimalPoint;
    return "(" + number + "%)";
}

} // namespace datapack
