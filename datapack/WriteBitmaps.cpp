// The run-length (Huffman) encoder of the pictures and the writers of the code table
// and the bitmap store: the inverses of Bitmaps.cpp.
#include "Writer.h"

#include "Layout.h"
#include "WriteBytes.h"

#include <algorithm>
#include <map>
#include <queue>

namespace datapack {

using namespace writebytes;

// Layout: an i32 entry count, then 7 bytes per entry: the i32 code, one length byte and the u16
// run length.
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

// ---------------------------------------------------------------------------
// Bitmaps

namespace {

// Run lengths of a picture's row-difference plane, starting with a run of white (0).
std::vector<uint32_t> Runs(const TMonoBitmap& p) {
    // Each pixel contributes its difference from the pixel above it, and the top row is compared
    // against white. The runs alternate between 0 and 1. If the very first difference is 1, a
    // leading run of length 0 is pushed. For example, differences 0 0 1 1 1 0 give the runs 2 and
    // 3, and the trailing 0 is dropped.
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
    // Every 65535 cut off adds two entries, so 131071 becomes 65535, 0, 65535, 0, 1.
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
    for (;;) {
        std::map<uint32_t, int> lengths;
        // The tree would give a lone symbol a depth of 0, so it gets a 1-bit code instead.
        if (freq.size() == 1) {
            lengths[freq.begin()->first] = 1;
            return lengths;
        }
        struct TNode {
            uint64_t Weight;
            int Index;
        };
        auto cmp = [](const TNode& a, const TNode& b) {
            // Inverted, so the priority queue pops the lightest node first. Ties fall to the lower
            // index, so the same frequencies always build the same tree.
            return a.Weight != b.Weight ? a.Weight > b.Weight : a.Index > b.Index;
        };
        std::priority_queue<TNode, std::vector<TNode>, decltype(cmp)> queue(cmp);
        std::vector<int> parent;
        std::vector<uint32_t> symbols;
        for (const auto& [symbol, f] : freq) {
            // Leaves take indices 0 to n-1 in run-length order, and joined nodes are numbered
            // after them; a parent of -1 marks the root.
            queue.push({f, static_cast<int>(parent.size())});
            parent.push_back(-1);
            symbols.push_back(symbol);
        }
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
            // A symbol's code length is the number of parent links from its leaf to the root.
            for (int n = static_cast<int>(i); parent[static_cast<std::size_t>(n)] >= 0;
                 n = parent[static_cast<std::size_t>(n)])
                ++depth;
            lengths[symbols[i]] = depth;
            longest = std::max(longest, depth);
        }
        if (longest <= maxLength) return lengths;
        // Halving and rounding up keeps every frequency at least 1 while narrowing the gaps
        // between them. For example, 1 and 7 become 1 and 4, then 1 and 2, then 1 and 1, which
        // shortens the deepest path each time round.
        for (auto& [symbol, f] : freq)
            f = (f + 1) / 2;
    }
}

} // namespace

namespace {

std::vector<std::vector<uint32_t>> PictureRuns(const std::vector<TNamedBitmap>& pictures) {
    std::vector<std::vector<uint32_t>> runs;
    for (const TNamedBitmap& b : pictures) {
        if (b.Picture.Width > MaxBitmapSide || b.Picture.Height > MaxBitmapSide)
            Fail("Picture \"" + b.Name + "\" is larger than 500 by 500 pixels");
        if (b.Name.empty() || b.Name.size() > 255)
            Fail("Picture name must have 1 to 255 characters: \"" + b.Name + "\"");
        runs.push_back(Runs(b.Picture));
        // The run count has to fit the u16 count field written for each picture below.
        if (runs.back().size() > 65535) Fail("Picture \"" + b.Name + "\" has too many runs to store");
    }
    return runs;
}

TBytes StoreRuns(const std::vector<TNamedBitmap>& pictures, const std::vector<std::vector<uint32_t>>& runs,
                 const std::vector<THuffmanEntry>& table) {
    // emplace keeps the first entry for a run length, so a later duplicate in the table is
    // ignored.
    std::map<uint32_t, std::pair<uint32_t, int>> codes; // run length -> (code, length); the first code counts
    for (const THuffmanEntry& e : table)
        codes.emplace(e.RunLength, std::pair<uint32_t, int>{e.Code, e.Length});
    TBytes store;
    PutU16(store, static_cast<uint16_t>(pictures.size()));
    // The header is a u16 picture count followed by an i32 section size that counts these 6 bytes
    // too; the size is patched in at offset 2 once it is known.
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
            // Codes are packed from bit 0 upward. After each flush fewer than 8 bits remain, so
            // acc holds at most 7 plus one code length. For example, code 1 of length 1 followed
            // by code 2 of length 2 gives acc 0b101 with used at 3.
            acc |= static_cast<uint64_t>(code) << used;
            used += len;
            while (used >= 8) {
                data.push_back(static_cast<uint8_t>(acc & 0xFF));
                acc >>= 8;
                used -= 8;
            }
        }
        // The last partial byte is padded with zero bits above the final code.
        if (used > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
        if (data.size() > 65535) Fail("Picture \"" + b.Name + "\" is too large: its coded data exceeds 65535 bytes");
        // Each record is laid out as: a name length byte, the name, then u16 fields for the data
        // byte count, run count, width and height, then the coded data.
        store.push_back(static_cast<uint8_t>(b.Name.size()));
        store.insert(store.end(), b.Name.begin(), b.Name.end());
        PutU16(store, static_cast<uint16_t>(data.size()));
        PutU16(store, static_cast<uint16_t>(runs[i].size()));
        PutU16(store, static_cast<uint16_t>(b.Picture.Width));
        PutU16(store, static_cast<uint16_t>(b.Picture.Height));
        store.insert(store.end(), data.begin(), data.end());
    }
    const auto size = static_cast<int32_t>(store.size());
    std::memcpy(store.data() + 2, &size, 4);
    return store;
}

} // namespace

// Frequencies are counted over all the pictures together, so they share a single code table. An
// all-white picture has no runs, so if every picture is all white the table stays empty.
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
        uint32_t next = 0;
        // Canonical assignment: the counter starts at 0 for the shortest length, shifts left when
        // the length grows, and adds 1 per symbol. For example, lengths 1, 2, 2 give 0, 10, 11,
        // which are stored reversed as codes 0, 1 and 3.
        int prevLength = order.front().first;
        for (const auto& [len, symbol] : order) {
            next <<= (len - prevLength);
            prevLength = len;
            uint32_t reversed = 0; // the canonical code read from its top bit, stored from bit 0
            for (int i = 0; i < len; ++i)
                if (next & (1u << (len - 1 - i))) reversed |= 1u << i;
            // Splitting in Runs keeps every run length within 65535, so the u16 cast keeps it
            // whole.
            result.Table.push_back({reversed, static_cast<uint8_t>(len), static_cast<uint16_t>(symbol)});
            ++next;
        }
    }

    result.Store = StoreRuns(pictures, runs, result.Table);
    return result;
}

// Reuses a table that already exists. It fails as soon as a picture has a run length the table has
// no code for.
TBytes EncodeBitmapStore(const std::vector<TNamedBitmap>& pictures, const std::vector<THuffmanEntry>& table) {
    return StoreRuns(pictures, PictureRuns(pictures), table);
}

} // namespace datapack
