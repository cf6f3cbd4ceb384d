// zezavo-pack verify: every fault of a loaded pack that a command or a window would trip
// over later, each found once, in time about linear in the pack.
#include "PackCommands.h"

#include "TubeQueries.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <unordered_map>

namespace packtool {

using namespace datapack;

namespace {

// A pack can hold a million entries with the same fault; past this many the lines are counted.
constexpr std::size_t MaxListed = 1000;

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// The answers of TDes::IndexOfDesignator for every entry, from one pass over the designator
// strings and one over the entries instead of a scan of both per entry. A string table in
// which some text does not expand falls back to IndexOfDesignator itself, whose scan
// reports such texts as it meets them.
class TDesignatorIndex {
public:
    explicit TDesignatorIndex(const TDes& des) : Des(des) {
        const TStringTab& strings = des.DesignatorStrings();
        for (int32_t c = 0; c < strings.Count && !Damaged; ++c) {
            try {
                LowestCode.emplace(std::hash<std::string>{}(strings.ExpandString(c)), c); // the first code stays
            } catch (const EDataPackError&) {
                Damaged = true;
            }
        }
        for (int32_t i = 0; i < des.Count; ++i)
            FirstEntry.emplace(des.Entries[static_cast<std::size_t>(i)].DesCode, i);
    }

    int32_t IndexOf(const std::string& name) const {
        if (Damaged) return Des.IndexOfDesignator(name);
        const std::string stored = EncodeDesignator(name);
        const auto code = LowestCode.find(std::hash<std::string>{}(stored));
        if (code == LowestCode.end()) throw EDataPackError("Unable to find string " + name);
        if (Des.DesignatorStrings().ExpandString(code->second) != stored)
            return Des.IndexOfDesignator(name); // a hash collision
        const auto entry = FirstEntry.find(code->second);
        if (entry == FirstEntry.end()) throw EDataPackError("Unabled to find designator " + name);
        return entry->second;
    }

private:
    const TDes& Des;
    bool Damaged = false;
    std::unordered_map<std::size_t, int32_t> LowestCode; // hash of a stored text -> lowest code with it
    std::unordered_map<int32_t, int32_t> FirstEntry;     // designator code -> first entry
};

} // namespace

std::vector<std::string> FindProblems(const TDataPack& pack) {
    std::vector<std::string> problems;
    std::size_t unlisted = 0;
    auto report = [&](std::string line) {
        if (problems.size() < MaxListed)
            problems.push_back(std::move(line));
        else
            ++unlisted;
    };
    auto check = [&](const std::string& where, auto&& action) {
        try {
            action();
        } catch (const std::exception& e) {
            report(where + ": " + e.what());
        }
    };
    auto expands = [&](const TStringTab& tab, int32_t code, const std::string& where) {
        check(where, [&] { tab.ExpandString(code); });
    };

    const TDes& des = pack.Designators;
    if (des.Count == 0) report("designators section: the table is empty, so there is no tube to show");
    const TDesignatorIndex index(des);
    std::vector<std::pair<int32_t, std::string>> tubes; // each tube once: its first entry and name
    for (int32_t i = 0; i < des.Count; ++i) {
        // No exception for an entry found under another: a pack may hold a million of them.
        int32_t found = -1;
        bool sound = false;
        std::string name;
        check("designator entry " + std::to_string(i), [&] {
            name = des.DesignatorName(i);
            found = index.IndexOf(name);
            if (found == i) des.BasingName(i);
            sound = true;
        });
        if (sound && found == i)
            tubes.emplace_back(i, name);
        else if (sound)
            report("designator entry " + std::to_string(i) + ": \"" + name + "\" is found under another entry");
    }
    const TBasing& bas = pack.Basings;
    for (int32_t k = 0; k < bas.Count; ++k)
        check("basing " + std::to_string(k), [&] {
            bas.Name(k);
            bas.BaseName(k);
            bas.Description(k);
            bas.PinTexts(k);
        });
    for (int32_t i = 0; i < pack.Substitutes.Count; ++i) {
        const auto& e = pack.Substitutes.Entries[static_cast<std::size_t>(i)];
        expands(pack.DesignatorStrings, e.DesCodeA, "substitute " + std::to_string(i) + " first tube");
        expands(pack.DesignatorStrings, e.DesCodeB, "substitute " + std::to_string(i) + " second tube");
    }
    auto rows = [&](const auto& table, const char* what) {
        for (int32_t i = 0; i < table.Count; ++i) {
            const auto& e = table.Entries[static_cast<std::size_t>(i)];
            const std::string where = std::string(what) + " row " + std::to_string(i);
            expands(pack.DesignatorStrings, e.DesCode, where + " designator");
            for (int c = 0; c < table.ColumnCount(); ++c)
                check(where + " column " + table.ColumnNames[static_cast<std::size_t>(c)],
                      [&] { table.CellText(e, c); });
        }
    };
    rows(pack.Ratings, "ratings");
    rows(pack.ShortData, "short data");
    for (int32_t i = 0; i < pack.Sites.Count; ++i) {
        const auto& e = pack.Sites.Entries[static_cast<std::size_t>(i)];
        expands(pack.MiscStrings, e.Reserved, "site " + std::to_string(i) + " first code");
        expands(pack.MiscStrings, e.NameCode, "site " + std::to_string(i) + " name");
        expands(pack.MiscStrings, e.UrlCode, "site " + std::to_string(i) + " address");
    }
    for (int32_t i = 0; i < pack.Sheets.Count; ++i) {
        const auto& e = pack.Sheets.Entries[static_cast<std::size_t>(i)];
        const std::string where = "data sheet link " + std::to_string(i);
        expands(pack.DesignatorStrings, e.DesCode, where + " designator");
        check(where + " site", [&] { pack.Sites.SiteName(e.SiteIndex); });
        expands(pack.MiscStrings, e.FormatCode, where + " format");
        expands(pack.MiscStrings, e.UrlCode, where + " address");
    }

    // Mu is derived from Ra and S in every short data row the display or the search loads.
    if (pack.ShortData.Count > 0)
        for (const char* column : {"Ra", "S"})
            if (pack.ShortData.ColumnIndex(column) < 0)
                report(std::string("short data section: column ") + column + " not found, so Mu cannot be derived");

    // The tube display of every tube, as show and the window build it; one line per fault.
    // The index gives each tube its own rows, where a scan of every table per tube would
    // make the check grow with the square of the pack.
    std::map<std::string, std::pair<std::string, std::size_t>> displayFaults; // message -> first tube, count
    const TTubeIndex tubeIndex(pack);
    for (const auto& [entry, name] : tubes) {
        try {
            GatherTube(pack, tubeIndex, entry);
        } catch (const std::exception& e) {
            auto& fault = displayFaults.try_emplace(e.what(), name, 0).first->second;
            ++fault.second;
        }
    }
    for (const auto& [message, fault] : displayFaults)
        report("tube display of \"" + fault.first + "\": " + message +
               (fault.second > 1 ? " (and " + std::to_string(fault.second - 1) + " more tubes)" : ""));

    check("bitmap store", [&] {
        std::set<std::string> shown; // a picture is drawn for a basing's name and for its base name
        for (int32_t k = 0; k < pack.Basings.Count; ++k) {
            try {
                shown.insert(Upper(pack.Basings.Name(k)));
                shown.insert(Upper(pack.Basings.BaseName(k)));
            } catch (const EDataPackError&) {
                // reported with the basing above
            }
        }
        std::set<std::string> seen;
        const auto records = ListBitmaps(pack.BitmapStore);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string where = "bitmap " + std::to_string(i) + " \"" + records[i].Name + "\"";
            check(where, [&] {
                TMonoBitmap picture;
                DecodeBitmapRecord(pack.BitmapDecoder(), pack.BitmapStore, records[i], picture);
            });
            // The first picture of a name is the one drawn (letter case ignored).
            const std::string key = Upper(records[i].Name);
            if (!seen.insert(key).second)
                report(where + ": an earlier bitmap has the same name, so this one is never shown");
            else if (!shown.count(key))
                report(where + ": no basing or base name has this name, so it is never shown");
        }
    });
    if (unlisted > 0) problems.push_back("... and " + std::to_string(unlisted) + " more problems");
    return problems;
}

int Verify(const TBytes& bytes, std::ostream& out) {
    TDataPack pack;
    const TLoadResult loaded = LoadDataPack(pack, bytes);
    if (!loaded.Ok) {
        out << loaded.Message << '\n';
        return 1;
    }
    const auto problems = FindProblems(pack);
    for (const auto& p : problems)
        out << p << '\n';
    if (!problems.empty()) return 1;
    std::size_t bitmaps = 0;
    bitmaps = ListBitmaps(pack.BitmapStore).size();
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08X", pack.DataPackHeader.IntegrityValue);
    out << "OK: " << bytes.size() << " bytes, checksum " << checksum << ", " << pack.Designators.Count
        << " designators, " << pack.Basings.Count << " basings, " << pack.Substitutes.Count << " substitute pairs, "
        << pack.Ratings.Count << " ratings rows, " << pack.ShortData.Count << " short data rows, " << pack.Sites.Count
        << " sites, " << pack.Sheets.Count << " data sheet links, " << bitmaps << " bitmaps\n";
    return 0;
}

} // namespace packtool
