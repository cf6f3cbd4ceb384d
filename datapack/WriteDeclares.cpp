// Section writers of the tables and the string table builder: the inverses of
// Declares.cpp.
#include "Writer.h"

#include "Layout.h"
#include "WriteBytes.h"

#include <algorithm>

namespace datapack {

using namespace writebytes;

// ---------------------------------------------------------------------------
// Section writers

TBytes WriteStringTable(const TStringTab& t) {
    // Layout: i32 count, i32 CodeBits, then per entry the character's 7 bits, a flag bit, and a
    // CodeBits-wide prefix only when the flag is 1.
    TBytes out;
    PutI32(out, t.Count);
    PutI32(out, t.CodeBits);
    TBitWriter bits(out);
    for (int32_t k = 0; k < t.Count; ++k) {
        const TStrTableEntry& e = t.Entries[static_cast<std::size_t>(k)];
        bits.WriteBits(static_cast<uint8_t>(e.Ch) & 0x7Fu, 7);
        // An entry whose prefix is the entry just before it costs one bit. A text added fresh to
        // the builder chains each new entry onto the one made before it, so most prefixes take
        // this path.
        const bool implicit = e.Prefix == k - 1;
        bits.WriteBits(implicit ? 0 : 1, 1);
        if (!implicit) bits.WriteBits(static_cast<uint32_t>(e.Prefix), t.CodeBits);
    }
    bits.Flush();
    return out;
}

// Designator codes are stored as steps from the previous code, starting from 0. For example, codes
// 5, 6, 9 are written as a flagged step of 5, a single 0 bit for the step of 1, then a flagged
// step of 3.
TBytes WriteDesignators(const TDes& t) {
    TBytes out;
    PutI32(out, t.Count);
    out.push_back(t.Reserved);
    out.push_back(t.StepBits);
    out.push_back(t.BasingBits);
    TBitWriter bits(out);
    uint32_t p = 0;
    for (const TDesTableEntry& e : t.Entries) {
        const uint32_t step = static_cast<uint32_t>(e.DesCode) - p;
        p = static_cast<uint32_t>(e.DesCode);
        bits.WriteBits(step == 1 ? 0 : 1, 1);
        if (step != 1) bits.WriteBits(step, t.StepBits);
        // A designator without a basing costs only its 0 flag.
        const bool hasBasing = e.BasingIndex != t.NoBasing;
        bits.WriteBits(hasBasing ? 1 : 0, 1);
        if (hasBasing) bits.WriteBits(e.BasingIndex, t.BasingBits);
    }
    bits.Flush();
    return out;
}

// Layout: i32 count, four bytes of widths, the base names and pin functions as line blocks, then
// per entry two NameBits codes around the BaseBits index and one flagged code per pin.
TBytes WritePinouts(const TBasing& t) {
    TBytes out;
    PutI32(out, t.Count);
    out.push_back(t.Reserved);
    out.push_back(t.NameBits);
    out.push_back(t.BaseBits);
    out.push_back(t.PinBits);
    PutTextBlock(out, t.BaseNames.Items(), "base names");
    PutTextBlock(out, t.PinFunctions.Items(), "pin functions");
    TBitWriter bits(out);
    for (const TBasingTableEntry& e : t.Entries) {
        bits.WriteBits(static_cast<uint32_t>(e.NameCode), t.NameBits);
        bits.WriteBits(e.BaseIndex, t.BaseBits);
        bits.WriteBits(static_cast<uint32_t>(e.DescCode), t.NameBits);
        for (int32_t pin : e.PinCodes) {
            // A pin code of 0 means an empty pin and is written as just its 0 flag.
            bits.WriteBits(pin != 0 ? 1 : 0, 1);
            if (pin != 0) bits.WriteBits(static_cast<uint32_t>(pin), t.PinBits);
        }
    }
    bits.Flush();
    return out;
}

TBytes WriteSubstitutes(const TSubs& t) {
    TBytes out;
    PutI32(out, t.Count);
    out.push_back(t.StepBits);
    out.push_back(t.CodeBits);
    TBitWriter bits(out);
    uint32_t p = 0;
    for (const TSubTableEntry& e : t.Entries) {
        const uint32_t step = static_cast<uint32_t>(e.DesCodeA) - p;
        p = static_cast<uint32_t>(e.DesCodeA);
        // Three bits: the category in the low two, and the value 4 when this entry repeats the
        // previous DesCodeA. Repeats are the cheap case here, unlike the designator table's step
        // of 1, because several substitutes can share the same A.
        bits.WriteBits((e.Category & 3u) | (step == 0 ? 4u : 0u), 3);
        if (step != 0) bits.WriteBits(step, t.StepBits);
        bits.WriteBits(static_cast<uint32_t>(e.DesCodeB), t.CodeBits);
    }
    bits.Flush();
    return out;
}

namespace {
// Shared by ratings and short data: a code per row, then one flag per column; a value of 0 stands
// for an empty cell and costs only its flag.
template <typename Table> TBytes WriteValueTable(const Table& t) {
    TBytes out;
    PutI32(out, t.Count);
    out.push_back(t.CodeBits);
    out.push_back(t.ValueBits);
    PutTextBlock(out, t.ColumnNames, "column names");
    TBitWriter bits(out);
    for (const auto& e : t.Entries) {
        bits.WriteBits(static_cast<uint32_t>(e.DesCode), t.CodeBits);
        for (int c = 0; c < t.ColumnCount(); ++c) {
            const int32_t v = e.Values[static_cast<std::size_t>(c)];
            bits.WriteBits(v != 0 ? 1 : 0, 1);
            if (v != 0) bits.WriteBits(static_cast<uint32_t>(v), t.ValueBits);
        }
    }
    bits.Flush();
    return out;
}
} // namespace

TBytes WriteRatings(const TRatings& t) { return WriteValueTable(t); }
TBytes WriteShortData(const TShort& t) { return WriteValueTable(t); }

// Each entry is three fixed-width fields with no flags, all of them CodeBits wide.
TBytes WriteSites(const TSites& t) {
    TBytes out;
    PutI32(out, t.Count);
    out.push_back(t.CodeBits);
    TBitWriter bits(out);
    for (const TSiteTableEntry& e : t.Entries) {
        bits.WriteBits(static_cast<uint32_t>(e.Reserved), t.CodeBits);
        bits.WriteBits(static_cast<uint32_t>(e.NameCode), t.CodeBits);
        bits.WriteBits(static_cast<uint32_t>(e.UrlCode), t.CodeBits);
    }
    bits.Flush();
    return out;
}

// DesCode, FormatCode and UrlCode use CodeBits; only the site index has its own width.
TBytes WriteSheets(const TSheets& t) {
    TBytes out;
    PutI32(out, t.Count);
    out.push_back(t.CodeBits);
    out.push_back(t.SiteBits);
    TBitWriter bits(out);
    for (const TSheetTableEntry& e : t.Entries) {
        bits.WriteBits(static_cast<uint32_t>(e.DesCode), t.CodeBits);
        bits.WriteBits(static_cast<uint32_t>(e.SiteIndex), t.SiteBits);
        bits.WriteBits(static_cast<uint32_t>(e.FormatCode), t.CodeBits);
        bits.WriteBits(static_cast<uint32_t>(e.UrlCode), t.CodeBits);
    }
    bits.Flush();
    return out;
}

// ---------------------------------------------------------------------------
// String table builder

TStringTabBuilder::TStringTabBuilder() = default;

// Builds a trie of prefixes. A text's first character is its own code, character minus 24, so 'A'
// is 41. Each further character follows the child of (code, character) and appends an entry for it
// when that child is missing. Adding "AB" and then "ABC" reuses the entry for "AB" and adds only
// C. A repeated text adds nothing and returns the same code, and a one-character text creates no
// entry at all.
int32_t TStringTabBuilder::Add(const std::string& text) {
    if (text.empty()) Fail("An empty text cannot be stored in a string table");
    if (text.size() > MaxTextLength)
        Fail("Text longer than 255 characters cannot be stored: \"" + text.substr(0, 40) + "...\"");
    for (char c : text)
        if (static_cast<unsigned char>(c) > 127)
            Fail("Text with a character outside 0 to 127 cannot be stored: \"" + text + "\"");
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 24) Fail("Text beginning with a character below 24 cannot be stored: \"" + text + "\"");
    int32_t code = first - 24;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const uint64_t key =
            (static_cast<uint64_t>(static_cast<uint32_t>(code)) << 8) | static_cast<unsigned char>(text[i]);
        auto it = Children.find(key);
        if (it == Children.end()) {
            Tab.Entries.push_back({code, text[i]});
            it = Children.emplace(key, Tab.Count++).first;
        }
        code = it->second;
    }
    return code;
}

TStringTab TStringTabBuilder::Finish() const {
    TStringTab t = Tab;
    // The prefix width is set only here, from the largest entry index Count - 1, with 1 as the
    // smallest argument. Because Tab is copied, the builder can go on adding texts afterwards.
    t.CodeBits = BitsFor(static_cast<uint64_t>(std::max(t.Count - 1, 1)));
    return t;
}

} // namespace datapack
