/*
 * Turns in-memory tables and pictures into the byte sections of a data pack and joins them behind
 * a header. TBitWriter packs fields of chosen widths into bytes, and BitsFor picks each width from
 * the largest value the field must hold. Each Write* section writer puts a few fixed-size counts
 * and widths first, then a bit stream of entries. TStringTabBuilder turns texts into codes of a
 * shared prefix tree, and its Finish must come after the last Add because the code width depends
 * on the final count. WritePack fills every builder and table from TPackContent, derives the
 * widths, writes each section and hands them to AssemblePack, which places them and stamps offsets
 * and a checksum into the header.
 */
#include "Writer.h"

#include "Layout.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <queue>
#include <set>

namespace datapack {

namespace {

// Refusals in this file are raised through here as EDataPackError.
[[noreturn]] void Fail(const std::string& message) { throw EDataPackError(message); }

// Copies the int's bytes in the order they lie in memory, so the byte order is the host's; PutU16
// below always writes the low byte first.
void PutI32(TBytes& out, int32_t v) {
    uint8_t raw[4];
    std::memcpy(raw, &v, 4);
    out.insert(out.end(), raw, raw + 4);
}
void PutU16(TBytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A text block is a 32-bit line count followed by each line ending in '\n'; since '\n' ends each
// line, a line holding a break could not be told apart from two lines, so it is refused.
template <typename Lines> void PutTextBlock(TBytes& out, const Lines& lines, const char* what) {
    PutI32(out, static_cast<int32_t>(lines.size()));
    for (const std::string& l : lines) {
        if (l.find_first_of("\r\n") != std::string::npos)
            Fail(std::string(what) + ": a line may not hold a line break: \"" + l + "\"");
        out.insert(out.end(), l.begin(), l.end());
        out.push_back('\n');
    }
}

} // namespace

// ---------------------------------------------------------------------------

void TBitWriter::WriteBits(uint32_t value, int bitCount) {
    // Each bit of value goes out from bit 0 upward, landing at the highest free position of the
    // current byte; a byte leaves as soon as all 8 positions are used, and bits past 31 are 0.
    for (int i = 0; i < bitCount; ++i) {
        const bool bit = i < 32 && ((value >> i) & 1u);
        if (bit) Pending = static_cast<uint8_t>(Pending | (0x80 >> Used));
        if (++Used == 8) {
            Out.push_back(Pending);
            Pending = 0;
            Used = 0;
        }
    }
}

// Pads a part-filled byte with zero bits and emits it; without this call the last one to seven
// bits of a section would be lost. The writer then starts on a fresh byte.
void TBitWriter::Flush() {
    if (Used > 0) Out.push_back(Pending);
    Pending = 0;
    Used = 0;
}

// BitsFor(0) and BitsFor(1) give 1, BitsFor(8) gives 4, and the result never exceeds 64.
int BitsFor(uint64_t maxValue) {
    int bits = 1;
    while (bits < 64 && (maxValue >> bits) != 0)
        ++bits;
    return bits;
}

// ---------------------------------------------------------------------------
// Section writers

TBytes WriteStringTable(const TStringTab& t) {
    // Each entry is 7 bits of its character, then a flag: 0 when its prefix is the entry just
    // before it, which saves CodeBits bits along a chain added by one text, or 1 followed by the
    // prefix code in CodeBits bits. Keeping only 7 bits loses nothing for texts from Add, which
    // refuses bytes above 127.
    TBytes out;
    PutI32(out, t.Count);
    PutI32(out, t.CodeBits);
    TBitWriter bits(out);
    for (int32_t k = 0; k < t.Count; ++k) {
        const TStrTableEntry& e = t.Entries[static_cast<std::size_t>(k)];
        bits.WriteBits(static_cast<uint8_t>(e.Ch) & 0x7Fu, 7);
        const bool implicit = e.Prefix == k - 1;
        bits.WriteBits(implicit ? 0 : 1, 1);
        if (!implicit) bits.WriteBits(static_cast<uint32_t>(e.Prefix), t.CodeBits);
    }
    bits.Flush();
    return out;
}

// Codes are written as steps from the previous code, starting at 0, so the entries must be in
// ascending order or the unsigned step wraps. A step of 1 costs one 0 bit, any other a 1 bit and
// StepBits bits: codes 5, 6, 9 go out as 1+5, 0, 1+3. Each entry then has a basing flag, with the
// index only when it differs from NoBasing.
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
        const bool hasBasing = e.BasingIndex != t.NoBasing;
        bits.WriteBits(hasBasing ? 1 : 0, 1);
        if (hasBasing) bits.WriteBits(e.BasingIndex, t.BasingBits);
    }
    bits.Flush();
    return out;
}

// Writes the count, a reserved byte and the three widths, then the base-name and pin-function text
// blocks, then for each basing its name code, base index and description code, and a presence bit
// per pin followed by the pin position when that is not 0. Name and description codes share
// NameBits.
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
            bits.WriteBits(pin != 0 ? 1 : 0, 1);
            if (pin != 0) bits.WriteBits(static_cast<uint32_t>(pin), t.PinBits);
        }
    }
    bits.Flush();
    return out;
}

// Each entry starts with 3 bits: the category in the low two, and bit 2 set when its first code
// equals the previous one, in which case no step follows. Otherwise the step comes next in
// StepBits bits, then the second code in CodeBits bits. First codes 7, 7, 12 give steps 7, 0, 5,
// so the second entry costs no step bits.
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
        bits.WriteBits((e.Category & 3u) | (step == 0 ? 4u : 0u), 3);
        if (step != 0) bits.WriteBits(step, t.StepBits);
        bits.WriteBits(static_cast<uint32_t>(e.DesCodeB), t.CodeBits);
    }
    bits.Flush();
    return out;
}

namespace {
// Count, the two widths and the column names come first; then each entry has its designator code
// and, for each of ColumnCount() columns, a presence bit with the value only when it is not 0, so
// 0 stands for an empty cell.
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

// Each entry holds three codes of the same CodeBits width, the reserved one first.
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

// Designator, format and address codes share CodeBits; the site index has its own SiteBits width.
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

// Unlike the other sections this one is byte aligned: a 32-bit count, then 7 bytes per entry,
// namely the 4-byte code, the 1-byte length and the 2-byte run length.
TBytes WriteHuffmanTable(const std::vector<THuffmanEntry>& table) {
    TBytes out;
    PutI32(out, static_cast<int32_t>(table.size()));
    for (const THuffmanEntry& e : table) {
        PutI32(out, static_cast<int32_t>(e.Code));
        out.push_back(e.Length);
        PutU16(out, e.RunLength);
    }
    return out;
}

// Reserves the first 160 bytes for the header, appends the sections in a fixed order while
// recording each start in the header copy, and fails once the pack would grow past
// layout::MaxPackBytes.
TBytes AssemblePack(const TDataPackHeader& header, const TSections& s) {
    TDataPackHeader h = header;
    TBytes out(160, 0);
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
    // The checksum covers the pack with the integrity field at 0, so the header is serialized with
    // 0 first and only afterwards with the computed value.
    h.IntegrityValue = 0;
    const auto head = h.Serialize();
    std::copy(head.begin(), head.end(), out.begin());
    h.IntegrityValue = ComputeChecksum(out);
    const auto final = h.Serialize();
    std::copy(final.begin(), final.begin() + 4, out.begin());
    return out;
}

// ---------------------------------------------------------------------------
// String table builder

TStringTabBuilder::TStringTabBuilder() = default;

// Stores a text as a path in a prefix tree: the first character alone gives a start code, the
// character minus 24, and each further character either follows an existing child of the current
// code or appends a new entry {prefix, character} whose code is the next Tab.Count. The last
// node's code is returned, so equal texts get equal codes and shared prefixes are stored once. For
// "AB", 'A' - 24 = 41, then the child key is (41 << 8) | 'B'.
int32_t TStringTabBuilder::Add(const std::string& text) {
    if (text.empty()) Fail("An empty text cannot be stored in a string table");
    if (text.size() > MaxTextLength)
        Fail("Text longer than 255 characters cannot be stored: \"" + text.substr(0, 40) + "...\"");
    for (char c : text)
        if (static_cast<unsigned char>(c) > 127)
            Fail("Text with a character outside 0 to 127 cannot be stored: \"" + text + "\"");
    const auto first = static_cast<unsigned char>(text[0]);
    // A first character below 24 would give a negative start code.
    if (first < 24) Fail("Text beginning with a character below 24 cannot be stored: \"" + text + "\"");
    int32_t code = first - 24;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The key packs the parent code above the next character's 8 bits, so one map holds the
        // whole tree.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(code)) << 8) |
                             static_cast<unsigned char>(text[i]);
        auto it = Children.find(key);
        if (it == Children.end()) {
            Tab.Entries.push_back({code, text[i]});
            it = Children.emplace(key, Tab.Count++).first;
        }
        code = it->second;
    }
    return code;
}

// Returns a copy, so the builder keeps its state; CodeBits is the width for Count - 1, at least 1
// bit, so 300 entries give 9 bits.
TStringTab TStringTabBuilder::Finish() const {
    TStringTab t = Tab;
    t.CodeBits = BitsFor(static_cast<uint64_t>(std::max(t.Count - 1, 1)));
    return t;
}

// ---------------------------------------------------------------------------
// Bitmaps

namespace {

// Run lengths of a picture's row-difference plane, starting with a run of white (0).
std::vector<uint32_t> Runs(const TMonoBitmap& p) {
    // A pixel's difference is whether it differs from the pixel above, with the row above the
    // first taken as white, so repeated rows cost no runs. Runs alternate between 0 and 1 and the
    // first is a run of 0 even when empty: differences 1, 1, 0 give runs 0 and 2, and the trailing
    // 0-run is dropped.
    std::vector<uint32_t> runs;
    uint8_t value = 0;
    uint32_t length = 0;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            const bool above = y > 0 && p.Black(x, y - 1);
            const uint8_t d = (p.Black(x, y) != above) ? 1 : 0;
            if (d != value) {
                runs.push_back(length);
                value = d;
                length = 0;
            }
            ++length;
        }
    // Pixels no run reaches decode as 0, so a trailing run of 0 need not be stored.
    if (value == 1) runs.push_back(length);
    // A run longer than a code can say becomes 65535, a switch of length 0, and the rest.
    std::vector<uint32_t> split;
    // For example, a run of 70000 becomes 65535, 0, 4465; the empty run keeps the alternation of
    // values.
    for (uint32_t r : runs) {
        while (r > 65535) {
            split.push_back(65535);
            split.push_back(0);
            r -= 65535;
        }
        split.push_back(r);
    }
    return split;
}

// Code lengths for the given frequencies, limited to `maxLength` bits by flattening
// the frequencies until the tree is shallow enough.
std::map<uint32_t, int> CodeLengths(std::map<uint32_t, uint64_t> freq, int maxLength) {
    // Builds a Huffman tree with a min-queue, breaking weight ties by node index so the same
    // frequencies always give the same lengths, and takes each symbol's depth by walking parent
    // links to the root. If the deepest symbol exceeds maxLength, every frequency is halved and
    // the tree is built again. The map must not be empty.
    for (;;) {
        std::map<uint32_t, int> lengths;
        // A lone symbol would get depth 0, a code of no bits, so it is given 1.
        if (freq.size() == 1) {
            lengths[freq.begin()->first] = 1;
            return lengths;
        }
        struct TNode {
            uint64_t Weight;
            int Index;
        };
        auto cmp = [](const TNode& a, const TNode& b) {
            return a.Weight != b.Weight ? a.Weight > b.Weight : a.Index > b.Index;
        };
        std::priority_queue<TNode, std::vector<TNode>, decltype(cmp)> queue(cmp);
        std::vector<int> parent;
        std::vector<uint32_t> symbols;
        for (const auto& [symbol, f] : freq) {
            queue.push({f, static_cast<int>(parent.size())});
            parent.push_back(-1);
            symbols.push_back(symbol);
        }
        // With frequencies 1, 1, 2 the two 1s join first into weight 2, which then joins the 2, so
        // the lengths are 2, 2 and 1.
        while (queue.size() > 1) {
            const TNode a = queue.top();
            queue.pop();
            const TNode b = queue.top();
            queue.pop();
            const int joined = static_cast<int>(parent.size());
            parent.push_back(-1);
            parent[static_cast<std::size_t>(a.Index)] = joined;
            parent[static_cast<std::size_t>(b.Index)] = joined;
            queue.push({a.Weight + b.Weight, joined});
        }
        int longest = 0;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            int depth = 0;
            for (int n = static_cast<int>(i); parent[static_cast<std::size_t>(n)] >= 0; n = parent[static_cast<std::size_t>(n)])
                ++depth;
            lengths[symbols[i]] = depth;
            longest = std::max(longest, depth);
        }
        if (longest <= maxLength) return lengths;
        // Halving with (f + 1) / 2 maps 1 to 1 and 7 to 4, so no frequency reaches 0 and the
        // spread between weights narrows, which gives a shallower tree.
        for (auto& [symbol, f] : freq)
            f = (f + 1) / 2;
    }
}

} // namespace

namespace {

// Checks each picture's size and a name length that fits the one-byte length field, and refuses
// pictures with more runs than the 16-bit run count can hold.
std::vector<std::vector<uint32_t>> PictureRuns(const std::vector<TNamedBitmap>& pictures) {
    std::vector<std::vector<uint32_t>> runs;
    for (const TNamedBitmap& b : pictures) {
        if (b.Picture.Width > MaxBitmapSide || b.Picture.Height > MaxBitmapSide)
            Fail("Picture \"" + b.Name + "\" is larger than 500 by 500 pixels");
        if (b.Name.empty() || b.Name.size() > 255) Fail("Picture name must have 1 to 255 characters: \"" + b.Name + "\"");
        runs.push_back(Runs(b.Picture));
        if (runs.back().size() > 65535) Fail("Picture \"" + b.Name + "\" has too many runs to store");
    }
    return runs;
}

TBytes StoreRuns(const std::vector<TNamedBitmap>& pictures, const std::vector<std::vector<uint32_t>>& runs,
                 const std::vector<THuffmanEntry>& table) {
    std::map<uint32_t, std::pair<uint32_t, int>> codes; // run length -> (code, length); the first code counts
    for (const THuffmanEntry& e : table)
        codes.emplace(e.RunLength, std::pair<uint32_t, int>{e.Code, e.Length});
    TBytes store;
    // Store layout: 16-bit picture count, 32-bit size of the whole store, then per picture a
    // name-length byte, the name, the 16-bit coded size, run count, width and height, and the
    // coded runs.
    PutU16(store, static_cast<uint16_t>(pictures.size()));
    PutI32(store, 0); // section size, filled in below
    if (pictures.size() > 65535) Fail("Too many pictures for one bitmap store");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const TNamedBitmap& b = pictures[i];
        TBytes data;
        uint64_t acc = 0;
        int used = 0;
        for (uint32_t r : runs[i]) {
            const auto it = codes.find(r);
            if (it == codes.end()) Fail("Picture \"" + b.Name + "\": no code for a run of " + std::to_string(r));
            const auto [code, len] = it->second;
            // Codes are appended from bit 0 upward and whole bytes leave from the bottom of the
            // accumulator, so the first code's first bit lands in bit 0 of the first byte; this is
            // why EncodeBitmaps stores codes bit-reversed.
            acc |= static_cast<uint64_t>(code) << used;
            used += len;
            while (used >= 8) {
                data.push_back(static_cast<uint8_t>(acc & 0xFF));
                acc >>= 8;
                used -= 8;
            }
        }
        // The last byte's unused high bits are 0.
        if (used > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
        if (data.size() > 65535) Fail("Picture \"" + b.Name + "\" is too large: its coded data exceeds 65535 bytes");
        store.push_back(static_cast<uint8_t>(b.Name.size()));
        store.insert(store.end(), b.Name.begin(), b.Name.end());
        PutU16(store, static_cast<uint16_t>(data.size()));
        PutU16(store, static_cast<uint16_t>(runs[i].size()));
        PutU16(store, static_cast<uint16_t>(b.Picture.Width));
        PutU16(store, static_cast<uint16_t>(b.Picture.Height));
        store.insert(store.end(), data.begin(), data.end());
    }
    const auto size = static_cast<int32_t>(store.size());
    // The size is patched in after the loop, at offset 2 just past the picture count, in host byte
    // order like PutI32.
    std::memcpy(store.data() + 2, &size, 4);
    return store;
}

} // namespace

// Counts run lengths over all pictures, so one code table serves the whole store, limits code
// lengths to layout::MaxBitmapCodeLength and turns them into a canonical code. With no runs at
// all, for example only all-white pictures, the table stays empty.
TEncodedBitmaps EncodeBitmaps(const std::vector<TNamedBitmap>& pictures) {
    constexpr int MaxCodeLength = layout::MaxBitmapCodeLength;
    const auto runs = PictureRuns(pictures);
    std::map<uint32_t, uint64_t> freq;
    for (const auto& picture : runs)
        for (uint32_t r : picture)
            ++freq[r];

    TEncodedBitmaps result;
    // Canonical code: ordered by length, then run length; its bits go out first bit first.
    if (!freq.empty()) {
        const auto lengths = CodeLengths(freq, MaxCodeLength);
        std::vector<std::pair<int, uint32_t>> order;
        for (const auto& [symbol, len] : lengths)
            order.push_back({len, symbol});
        std::sort(order.begin(), order.end());
        // Walking symbols by length, then run length, each code is one more than the last and is
        // shifted left when the length grows: lengths 1, 2, 2 give codes 0, 10 and 11, stored
        // reversed as the values 0, 1 and 3.
        uint32_t next = 0;
        int prevLength = order.front().first;
        for (const auto& [len, symbol] : order) {
            next <<= (len - prevLength);
            prevLength = len;
            uint32_t reversed = 0; // the canonical code read from its top bit, stored from bit 0
            for (int i = 0; i < len; ++i)
                if (next & (1u << (len - 1 - i))) reversed |= 1u << i;
            // Run lengths fit the 16-bit field because Runs splits anything above 65535.
            result.Table.push_back({reversed, static_cast<uint8_t>(len), static_cast<uint16_t>(symbol)});
            ++next;
        }
    }

    result.Store = StoreRuns(pictures, runs, result.Table);
    return result;
}

// Codes the pictures with a table given by the caller; a run length the table lacks makes
// StoreRuns fail.
TBytes EncodeBitmapStore(const std::vector<TNamedBitmap>& pictures, const std::vector<THuffmanEntry>& table) {
    return StoreRuns(pictures, PictureRuns(pictures), table);
}

// ---------------------------------------------------------------------------
// Whole pack

TPackContent::TPackContent() {
    // Building the tables on an empty string table yields their default column names, which become
    // the content's initial columns.
    const TStringTab none;
    RatingColumns = TRatings(none).ColumnNames;
    ShortColumns = TShort(none).ColumnNames;
}

namespace {

void CheckPrintable(const std::string& text, const std::string& what) {
    for (char c : text) {
        // Only bytes 32 to 126 pass; an empty text is accepted.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126)
            Fail(what + ": character " + std::to_string(u) + " outside the printable 32 to 126 in \"" + text + "\"");
    }
}

// Checks printability first, then turns any builder refusal into a failure that names the field in
// `what`.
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
    // Searching with TSortedList::Compare lands a case-only variant on its stored twin, which the
    // byte-for-byte check then refuses.
    const auto& items = list.Items();
    const auto at = std::lower_bound(items.begin(), items.end(), line, [](const std::string& x, const std::string& y) {
        return TSortedList::Compare(x, y) < 0;
    });
    if (at == items.end() || *at != line)
        Fail(what + ": \"" + line + "\" differs only in letter case from \"" + (at == items.end() ? "" : *at) + "\"");
    return static_cast<int>(at - items.begin());
}

// Fills a value table from rows: designators become designator codes, non-empty cells become data
// string codes and empty or missing cells stay 0. CodeBits is set here, while ValueBits is left
// for the caller once both value tables have added their texts.
template <typename Table>
void FillValueTable(Table& table, const std::vector<std::string>& columns, const std::vector<TPackContent::TRow>& rows,
                    const std::map<std::string, int32_t>& codes, TStringTabBuilder& data, const char* what) {
    if (static_cast<int>(columns.size()) > Table::SlotCount)
        Fail(std::string(what) + ": " + std::to_string(columns.size()) + " columns, but a row holds only " +
             std::to_string(Table::SlotCount));
    table.ColumnNames = columns;
    uint32_t maxDes = 1, maxValue = 1;
    for (const auto& row : rows) {
        const auto it = codes.find(row.Designator);
        if (it == codes.end()) Fail(std::string(what) + ": unknown designator \"" + row.Designator + "\"");
        // Missing trailing cells are allowed and stay 0 from the zeroed entry.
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
    // A largest designator code of 300 gives 9 bits, since BitsFor(300) = 9.
    table.CodeBits = static_cast<uint8_t>(BitsFor(maxDes));
    // Value codes are only known once every table has added its texts; set by the caller.
    (void)maxValue;
}

} // namespace

// Fills all builders and tables first and writes sections only afterwards, because widths and
// string table sizes depend on every value added. Invalid input fails with the offending item's
// name.
TBytes WritePack(const TPackContent& c) {
    TStringTabBuilder basingStrings, dataStrings, designatorStrings, miscStrings;

    // Designators: codes in insertion order; the table is ordered by code.
    std::map<std::string, int32_t> desCodes;
    std::set<int32_t> usedCodes;
    TStringTab dummy;
    TDes des(dummy);
    if (c.Basings.size() >= 65535) Fail("Too many basings");
    // The count itself sets the width, so the all-ones NoBasing stays above every index: 3 basings
    // give 2 bits, indices 0 to 2 and NoBasing = 3.
    des.BasingBits = static_cast<uint8_t>(BitsFor(c.Basings.size()));
    des.NoBasing = (1 << des.BasingBits) - 1;
    for (const auto& tube : c.Tubes) {
        CheckPrintable(tube.Designator, "Designator");
        if (desCodes.count(tube.Designator)) Fail("Duplicate designator \"" + tube.Designator + "\"");
        if (tube.Basing >= static_cast<int>(c.Basings.size()))
            Fail("Designator \"" + tube.Designator + "\": basing number out of range");
        int32_t code = 0;
        try {
            code = designatorStrings.Add(EncodeDesignator(tube.Designator));
        } catch (const EDataPackError& e) {
            Fail("Designator \"" + tube.Designator + "\": " + e.what());
        }
        // Equal encoded forms share one string code, and the designator table cannot hold two
        // entries with one code.
        if (!usedCodes.insert(code).second)
            Fail("Designator \"" + tube.Designator + "\" has the same stored form as another designator");
        desCodes[tube.Designator] = code;
        des.Entries.push_back({code, static_cast<uint16_t>(tube.Basing < 0 ? des.NoBasing : tube.Basing)});
    }
    // Sorting by code is required because the section stores steps between consecutive codes.
    std::stable_sort(des.Entries.begin(), des.Entries.end(),
                     [](const TDesTableEntry& a, const TDesTableEntry& b) { return a.DesCode < b.DesCode; });
    des.Count = static_cast<int32_t>(des.Entries.size());
    {
        // Codes 5, 6, 40 give steps 5, 1, 34 from a start of 0, so StepBits = 6.
        uint32_t p = 0, maxStep = 1;
        for (const auto& e : des.Entries) {
            maxStep = std::max(maxStep, static_cast<uint32_t>(e.DesCode) - p);
            p = static_cast<uint32_t>(e.DesCode);
        }
        des.StepBits = static_cast<uint8_t>(BitsFor(maxStep));
    }

    // Basings.
    TBasing basing(dummy);
    // Every name is added before any position is looked up, since a later Add to a sorted list
    // could shift positions.
    for (const auto& b : c.Basings) {
        CheckPrintable(b.Base, "Base name of basing \"" + b.Name + "\"");
        basing.BaseNames.Add(b.Base);
        for (const auto& pin : b.Pins) {
            CheckPrintable(pin, "Pin text of basing \"" + b.Name + "\"");
            if (!pin.empty()) basing.PinFunctions.Add(pin);
        }
    }
    basing.PinFunctions.Add(""); // position 0 means "no text"
    if (basing.BaseNames.Count() > 256) Fail("More than 256 base names");
    uint32_t maxName = 1;
    for (const auto& b : c.Basings) {
        TBasingTableEntry e{};
        e.NameCode = AddText(basingStrings, b.Name, "Basing name");
        e.BaseIndex = static_cast<uint8_t>(PositionOf(basing.BaseNames, b.Base, "Base name"));
        // Names and descriptions share basingStrings and NameBits; an empty description is stored
        // as 0 because empty texts cannot be added.
        e.DescCode = b.Description.empty() ? 0 : AddText(basingStrings, b.Description, "Description of basing \"" + b.Name + "\"");
        for (std::size_t s = 0; s < 14; ++s)
            e.PinCodes[s] = b.Pins[s].empty() ? 0 : PositionOf(basing.PinFunctions, b.Pins[s], "Pin text");
        maxName = std::max({maxName, static_cast<uint32_t>(e.NameCode), static_cast<uint32_t>(e.DescCode)});
        basing.Entries.push_back(e);
    }
    basing.Count = static_cast<int32_t>(basing.Entries.size());
    basing.NameBits = static_cast<uint8_t>(BitsFor(maxName));
    basing.BaseBits = static_cast<uint8_t>(BitsFor(static_cast<uint64_t>(std::max(basing.BaseNames.Count() - 1, 1))));
    // Position widths use the list size minus one, at least 1 bit.
    basing.PinBits = static_cast<uint8_t>(BitsFor(static_cast<uint64_t>(std::max(basing.PinFunctions.Count() - 1, 1))));

    // Substitutes, in ascending order of the first tube's code.
    TSubs subs;
    uint32_t maxB = 1;
    for (const auto& s : c.Substitutes) {
        const auto a = desCodes.find(s.A), b = desCodes.find(s.B);
        if (a == desCodes.end()) Fail("Substitute: unknown designator \"" + s.A + "\"");
        if (b == desCodes.end()) Fail("Substitute: unknown designator \"" + s.B + "\"");
        if (s.Category < 0 || s.Category > 3)
            Fail("Substitute \"" + s.A + "\" / \"" + s.B + "\": category " + std::to_string(s.Category) + " outside 0 to 3");
        subs.Entries.push_back({a->second, b->second, static_cast<uint8_t>(s.Category)});
        maxB = std::max(maxB, static_cast<uint32_t>(b->second));
    }
    // A stable sort keeps input order among pairs with the same first code; those repeats are
    // written as steps of 0.
    std::stable_sort(subs.Entries.begin(), subs.Entries.end(),
                     [](const TSubTableEntry& x, const TSubTableEntry& y) { return x.DesCodeA < y.DesCodeA; });
    subs.Count = static_cast<int32_t>(subs.Entries.size());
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
    // Both tables share dataStrings, so ValueBits is derived only after the second fill.
    FillValueTable(ratings, c.RatingColumns, c.Ratings, desCodes, dataStrings, "Ratings row");
    FillValueTable(shortData, c.ShortColumns, c.ShortData, desCodes, dataStrings, "Short data row");
    for (const auto& name : c.RatingColumns)
        CheckPrintable(name, "Ratings column name");
    for (const auto& name : c.ShortColumns)
        CheckPrintable(name, "Short data column name");
    // 1000 data string entries give BitsFor(999) = 10 bits per value.
    const auto valueBits = static_cast<uint8_t>(BitsFor(static_cast<uint64_t>(std::max(dataStrings.Table().Count - 1, 1))));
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
    // Designator codes and misc string codes share the sheet section's CodeBits, so the width
    // covers the largest of the three.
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

    const TEncodedBitmaps bitmaps = EncodeBitmaps(c.Bitmaps);

    TSections sections;
    // Each builder is finished only after its last Add, since its code width depends on the final
    // count.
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
    // The notice must fit the fixed-size header field; a longer text is refused, not cut.
    if (c.Notice.size() > header.Notice.size()) Fail("Notice longer than 80 characters");
    std::copy(c.Notice.begin(), c.Notice.end(), header.Notice.begin());
    return AssemblePack(header, sections);
}

} // namespace datapack
