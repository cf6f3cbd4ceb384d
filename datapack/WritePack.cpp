// A whole data pack: the sections assembled behind the header, and WritePack from
// plain texts; the inverse of Loader.cpp.
#include "Writer.h"

#include "Layout.h"
#include "WriteBytes.h"

#include <algorithm>
#include <map>
#include <set>

namespace datapack {

using namespace writebytes;

// Reserves layout::FirstSectionAt zero bytes for the header, appends the sections one after
// another in a fixed order and records in the header copy where each one starts, then writes the
// header over the reserved bytes. It fails as soon as the next section would push the total past
// layout::MaxPackBytes, so nothing past that size is ever built.
TBytes AssemblePack(const TDataPackHeader& header, const TSections& s) {
    TDataPackHeader h = header;
    TBytes out(layout::FirstSectionAt, 0);
    auto place = [&](const TBytes& section, int32_t& offset) {
        if (out.size() + section.size() > static_cast<uint64_t>(layout::MaxPackBytes)) Fail("Data pack too large");
        offset = static_cast<int32_t>(out.size());
        out.insert(out.end(), section.begin(), section.end());
    };
    place(s.BasingStrings, h.BasingStringsOffset);
    place(s.DataStrings, h.DataStringsOffset);
    place(s.DesignatorStrings, h.DesignatorStringsOffset);
    place(s.MiscStrings, h.MiscStringsOffset);
    place(s.Designators, h.DesignatorsOffset);
    place(s.Substitutes, h.SubstitutesOffset);
    place(s.Pinouts, h.PinoutsOffset);
    place(s.Ratings, h.RatingsOffset);
    place(s.ShortData, h.ShortDataOffset);
    place(s.Sites, h.SitesOffset);
    place(s.DataSheets, h.DataSheetsOffset);
    place(s.BitmapEncoding, h.BitmapEncodingOffset);
    place(s.Bitmaps, h.BitmapsOffset);
    // The checksum is taken over the whole pack with the integrity field at 0, so the header is
    // serialized once with 0 before ComputeChecksum and again with the result.
    h.IntegrityValue = 0;
    const auto head = h.Serialize();
    std::copy(head.begin(), head.end(), out.begin());
    h.IntegrityValue = ComputeChecksum(out);
    const auto final = h.Serialize();
    std::copy(final.begin() + layout::IntegrityAt, final.begin() + layout::IntegrityAt + 4, out.begin());
    return out;
}

// ---------------------------------------------------------------------------
// Whole pack

TPackContent::TPackContent() {
    // The column names are taken from tables built on an empty string table, so a fresh content
    // starts with the same columns that a default TRatings and TShort carry.
    const TStringTab none;
    RatingColumns = TRatings(none).ColumnNames;
    ShortColumns = TShort(none).ColumnNames;
}

namespace {

void CheckPrintable(const std::string& text, const std::string& what) {
    // Accepts only bytes 32 to 126; an empty text passes, since the loop never runs.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126)
            Fail(what + ": character " + std::to_string(u) + " outside the printable 32 to 126 in \"" + text + "\"");
    }
}

// Stored texts pass through here so that a refusal by the builder (empty, too long, a byte above
// 127, a first character below 24) comes back as a failure that names the field given in `what`.
int32_t AddText(TStringTabBuilder& b, const std::string& text, const std::string& what) {
    CheckPrintable(text, what);
    try {
        return b.Add(text);
    } catch (const EDataPackError& e) {
        Fail(what + ": " + e.what());
    }
}

// Position of `line` in a sorted list built from the same lines; refuses two lines that
// differ only in letter case, since the list would keep just one of them.
int PositionOf(const TSortedList& list, const std::string& line, const std::string& what) {
    // The search uses the list's own ordering, so a line that is equal under TSortedList::Compare
    // but not byte for byte lands on its twin and is refused below.
    const auto& items = list.Items();
    const auto at = std::lower_bound(items.begin(), items.end(), line, [](const std::string& x, const std::string& y) {
        return TSortedList::Compare(x, y) < 0;
    });
    if (at == items.end() || *at != line)
        Fail(what + ": \"" + line + "\" differs only in letter case from \"" + (at == items.end() ? "" : *at) + "\"");
    return static_cast<int>(at - items.begin());
}

// Turns one table's rows into entries: each row's designator becomes its designator code, each
// non-empty cell the code of its text in the shared data builder, and an empty or missing cell the
// value 0, which the writer treats as no value. Only CodeBits is final here; ValueBits must be set
// by the caller once both value tables have added their texts.
template <typename Table>
void FillValueTable(Table& table, const std::vector<std::string>& columns, const std::vector<TPackContent::TRow>& rows,
                    const std::map<std::string, int32_t>& codes, TStringTabBuilder& data, const char* what) {
    // Cell index c indexes Values, so more column names than a row has slots are refused.
    if (static_cast<int>(columns.size()) > Table::SlotCount)
        Fail(std::string(what) + ": " + std::to_string(columns.size()) + " columns, but a row holds only " +
             std::to_string(Table::SlotCount));
    table.ColumnNames = columns;
    uint32_t maxDes = 1, maxValue = 1;
    for (const auto& row : rows) {
        const auto it = codes.find(row.Designator);
        if (it == codes.end()) Fail(std::string(what) + ": unknown designator \"" + row.Designator + "\"");
        // Fewer cells than columns are allowed; the missing ones stay 0 from the zeroed entry.
        if (row.Cells.size() > columns.size())
            Fail(std::string(what) + " of \"" + row.Designator + "\": more cells than columns");
        typename Table::Entry e{};
        e.DesCode = it->second;
        for (std::size_t c = 0; c < row.Cells.size(); ++c)
            if (!row.Cells[c].empty())
                e.Values[c] = AddText(data, row.Cells[c], std::string(what) + " of \"" + row.Designator + "\"");
        for (int32_t v : e.Values)
            maxValue = std::max(maxValue, static_cast<uint32_t>(v));
        maxDes = std::max(maxDes, static_cast<uint32_t>(e.DesCode));
        table.Entries.push_back(e);
    }
    table.Count = static_cast<int32_t>(table.Entries.size());
    // For example, a largest designator code of 300 gives BitsFor(300) = 9 bits per designator
    // code.
    table.CodeBits = static_cast<uint8_t>(BitsFor(maxDes));
    // Value codes are only known once every table has added its texts; set by the caller.
    (void)maxValue;
}

} // namespace

// Every builder and table is filled first, widths are derived from the largest values actually
// used, and only then are the sections written; a string table written before its last Add would
// carry a stale count and code width. Any invalid input fails with a message naming the offending
// item, and no bytes are returned.
TBytes WritePack(const TPackContent& c) {
    TStringTabBuilder basingStrings, dataStrings, designatorStrings, miscStrings;

    // Designators: codes in insertion order; the table is ordered by code.
    std::map<std::string, int32_t> desCodes;
    std::set<int32_t> usedCodes;
    TStringTab dummy;
    TDes des(dummy);
    // Basing indices are stored as 16-bit numbers and NoBasing must stay above every real index,
    // so the count is kept below 65535.
    if (c.Basings.size() >= 65535) Fail("Too many basings");
    // BitsFor gets the count itself, not the count minus one, so the all-ones value is free: 4
    // basings give 3 bits, indices 0 to 3 and NoBasing = 7; 3 basings give 2 bits and NoBasing =
    // 3.
    des.BasingBits = static_cast<uint8_t>(BitsFor(c.Basings.size()));
    des.NoBasing = (1 << des.BasingBits) - 1;
    for (const auto& tube : c.Tubes) {
        CheckPrintable(tube.Designator, "Designator");
        if (desCodes.count(tube.Designator)) Fail("Duplicate designator \"" + tube.Designator + "\"");
        if (tube.Basing >= static_cast<int>(c.Basings.size()))
            Fail("Designator \"" + tube.Designator + "\": basing number out of range");
        // A designator's code is the code of its encoded form in the designator string table, so
        // two designators with equal encoded forms would share a code; the set below turns that
        // into a failure.
        int32_t code = 0;
        try {
            code = designatorStrings.Add(EncodeDesignator(tube.Designator));
        } catch (const EDataPackError& e) {
            Fail("Designator \"" + tube.Designator + "\": " + e.what());
        }
        if (!usedCodes.insert(code).second)
            Fail("Designator \"" + tube.Designator + "\" has the same stored form as another designator");
        desCodes[tube.Designator] = code;
        // A negative basing number means the tube has no basing.
        des.Entries.push_back({code, static_cast<uint16_t>(tube.Basing < 0 ? des.NoBasing : tube.Basing)});
    }
    // The designator section stores each code as a step from the one before, so the entries must
    // be in ascending order; codes are unique here, so no two entries tie.
    std::stable_sort(des.Entries.begin(), des.Entries.end(),
                     [](const TDesTableEntry& a, const TDesTableEntry& b) { return a.DesCode < b.DesCode; });
    des.Count = static_cast<int32_t>(des.Entries.size());
    {
        // Steps count from 0, so the first code is itself a step: codes 5, 6, 40 give steps 5, 1,
        // 34 and StepBits = BitsFor(34) = 6.
        uint32_t p = 0, maxStep = 1;
        for (const auto& e : des.Entries) {
            maxStep = std::max(maxStep, static_cast<uint32_t>(e.DesCode) - p);
            p = static_cast<uint32_t>(e.DesCode);
        }
        des.StepBits = static_cast<uint8_t>(BitsFor(maxStep));
    }

    // Basings.
    TBasing basing(dummy);
    for (const auto& b : c.Basings) {
        CheckPrintable(b.Base, "Base name of basing \"" + b.Name + "\"");
        // Entries refer to positions in the sorted BaseNames and PinFunctions lists, so every name
        // is added before any position is looked up; a later Add could shift earlier positions.
        basing.BaseNames.Add(b.Base);
        for (const auto& pin : b.Pins) {
            CheckPrintable(pin, "Pin text of basing \"" + b.Name + "\"");
            if (!pin.empty()) basing.PinFunctions.Add(pin);
        }
    }
    basing.PinFunctions.Add(""); // position 0 means "no text"
    // BaseIndex is a single byte, so at most 256 base names can be addressed.
    if (basing.BaseNames.Count() > 256) Fail("More than 256 base names");
    uint32_t maxName = 1;
    for (const auto& b : c.Basings) {
        TBasingTableEntry e{};
        e.NameCode = AddText(basingStrings, b.Name, "Basing name");
        e.BaseIndex = static_cast<uint8_t>(PositionOf(basing.BaseNames, b.Base, "Base name"));
        // An empty description is stored as code 0, since the builder refuses empty texts.
        e.DescCode = b.Description.empty()
                         ? 0
                         : AddText(basingStrings, b.Description, "Description of basing \"" + b.Name + "\"");
        // Each basing carries 14 pin texts; an empty one is stored as 0, a non-empty one as its
        // position in PinFunctions.
        for (std::size_t s = 0; s < 14; ++s)
            e.PinCodes[s] = b.Pins[s].empty() ? 0 : PositionOf(basing.PinFunctions, b.Pins[s], "Pin text");
        // Names and descriptions share basingStrings and are written with the same NameBits, so
        // the width must cover the larger of both codes.
        maxName = std::max({maxName, static_cast<uint32_t>(e.NameCode), static_cast<uint32_t>(e.DescCode)});
        basing.Entries.push_back(e);
    }
    basing.Count = static_cast<int32_t>(basing.Entries.size());
    basing.NameBits = static_cast<uint8_t>(BitsFor(maxName));
    // Position widths come from the list size minus one, with at least 1 bit: 5 base names give
    // positions 0 to 4 and BitsFor(4) = 3.
    basing.BaseBits = static_cast<uint8_t>(BitsFor(static_cast<uint64_t>(std::max(basing.BaseNames.Count() - 1, 1))));
    basing.PinBits = static_cast<uint8_t>(BitsFor(static_cast<uint64_t>(std::max(basing.PinFunctions.Count() - 1, 1))));

    // Substitutes, in ascending order of the first tube's code.
    TSubs subs;
    uint32_t maxB = 1;
    for (const auto& s : c.Substitutes) {
        const auto a = desCodes.find(s.A), b = desCodes.find(s.B);
        if (a == desCodes.end()) Fail("Substitute: unknown designator \"" + s.A + "\"");
        if (b == desCodes.end()) Fail("Substitute: unknown designator \"" + s.B + "\"");
        // The substitute section keeps two bits for the category, so only 0 to 3 fit.
        if (s.Category < 0 || s.Category > 3)
            Fail("Substitute \"" + s.A + "\" / \"" + s.B + "\": category " + std::to_string(s.Category) +
                 " outside 0 to 3");
        subs.Entries.push_back({a->second, b->second, static_cast<uint8_t>(s.Category)});
        maxB = std::max(maxB, static_cast<uint32_t>(b->second));
    }
    // A stable sort keeps the input order among pairs that share a first tube; the section writes
    // each repeat of a first code as a step of 0.
    std::stable_sort(subs.Entries.begin(), subs.Entries.end(),
                     [](const TSubTableEntry& x, const TSubTableEntry& y) { return x.DesCodeA < y.DesCodeA; });
    subs.Count = static_cast<int32_t>(subs.Entries.size());
    // Only the second code is stored whole, so CodeBits covers the B codes; first codes are stored
    // as steps.
    subs.CodeBits = static_cast<uint8_t>(BitsFor(maxB));
    {
        uint32_t p = 0, maxStep = 1;
        for (const auto& e : subs.Entries) {
            maxStep = std::max(maxStep, static_cast<uint32_t>(e.DesCodeA) - p);
            p = static_cast<uint32_t>(e.DesCodeA);
        }
        subs.StepBits = static_cast<uint8_t>(BitsFor(maxStep));
    }

    TRatings ratings(dummy);
    TShort shortData(dummy);
    // Both value tables add their cells to the one data string table, so their common ValueBits
    // can only be taken after the second call.
    FillValueTable(ratings, c.RatingColumns, c.Ratings, desCodes, dataStrings, "Ratings row");
    FillValueTable(shortData, c.ShortColumns, c.ShortData, desCodes, dataStrings, "Short data row");
    for (const auto& name : c.RatingColumns)
        CheckPrintable(name, "Ratings column name");
    for (const auto& name : c.ShortColumns)
        CheckPrintable(name, "Short data column name");
    // For example, 1000 data string entries give BitsFor(999) = 10 bits per value.
    const auto valueBits =
        static_cast<uint8_t>(BitsFor(static_cast<uint64_t>(std::max(dataStrings.Table().Count - 1, 1))));
    ratings.ValueBits = valueBits;
    shortData.ValueBits = valueBits;

    // Sites and data sheet links.
    if (c.Sites.size() > 256) Fail("More than 256 sites");
    TSites sites(dummy);
    uint32_t maxMisc = 1;
    for (const auto& s : c.Sites) {
        const int32_t name = AddText(miscStrings, s.Name, "Site name");
        const int32_t url = AddText(miscStrings, s.Url, "Site address of \"" + s.Name + "\"");
        sites.Entries.push_back({name, name, url}); // the unread first code repeats the name
        maxMisc = std::max({maxMisc, static_cast<uint32_t>(name), static_cast<uint32_t>(url)});
    }
    sites.Count = static_cast<int32_t>(sites.Entries.size());
    TSheets sheets;
    // Designator codes and misc string codes share one width in the sheet section, so maxSheetCode
    // takes the largest of all three.
    uint32_t maxSheetCode = 1, maxSite = 1;
    for (const auto& s : c.Sheets) {
        const auto d = desCodes.find(s.Designator);
        if (d == desCodes.end()) Fail("Data sheet link: unknown designator \"" + s.Designator + "\"");
        if (s.Site < 0 || s.Site >= static_cast<int>(c.Sites.size()))
            Fail("Data sheet link of \"" + s.Designator + "\": site number out of range");
        TSheetTableEntry e{d->second, s.Site, AddText(miscStrings, s.Format, "Data sheet format"),
                           AddText(miscStrings, s.Url, "Data sheet address of \"" + s.Designator + "\"")};
        maxSheetCode = std::max({maxSheetCode, static_cast<uint32_t>(e.DesCode), static_cast<uint32_t>(e.FormatCode),
                                 static_cast<uint32_t>(e.UrlCode)});
        maxSite = std::max(maxSite, static_cast<uint32_t>(e.SiteIndex));
        sheets.Entries.push_back(e);
    }
    sites.CodeBits = static_cast<uint8_t>(BitsFor(maxMisc));
    sheets.Count = static_cast<int32_t>(sheets.Entries.size());
    sheets.CodeBits = static_cast<uint8_t>(BitsFor(maxSheetCode));
    sheets.SiteBits = static_cast<uint8_t>(BitsFor(maxSite));

    // All pictures are coded against one shared run-length code table, which is written as its own
    // section ahead of the store.
    const TEncodedBitmaps bitmaps = EncodeBitmaps(c.Bitmaps);

    TSections sections;
    // Finish is called only here, after the last Add to each builder, because each string table's
    // code width depends on its final entry count.
    sections.BasingStrings = WriteStringTable(basingStrings.Finish());
    sections.DataStrings = WriteStringTable(dataStrings.Finish());
    sections.DesignatorStrings = WriteStringTable(designatorStrings.Finish());
    sections.MiscStrings = WriteStringTable(miscStrings.Finish());
    sections.Designators = WriteDesignators(des);
    sections.Substitutes = WriteSubstitutes(subs);
    sections.Pinouts = WritePinouts(basing);
    sections.Ratings = WriteRatings(ratings);
    sections.ShortData = WriteShortData(shortData);
    sections.Sites = WriteSites(sites);
    sections.DataSheets = WriteSheets(sheets);
    sections.BitmapEncoding = WriteHuffmanTable(bitmaps.Table);
    sections.Bitmaps = bitmaps.Store;

    TDataPackHeader header;
    header.Created = c.Created;
    header.Reserved = c.Reserved;
    CheckPrintable(c.Notice, "Notice");
    // The notice goes into a fixed-size header field; a longer text is refused rather than cut
    // short.
    if (c.Notice.size() > header.Notice.size()) Fail("Notice longer than 80 characters");
    std::copy(c.Notice.begin(), c.Notice.end(), header.Notice.begin());
    return AssemblePack(header, sections);
}

} // namespace datapack
