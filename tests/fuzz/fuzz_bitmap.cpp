// DecodeBitmap over an arbitrary code table and bitmap store. Input: a 16-bit count n,
// n code records of 7 bytes as the bitmap encoding section holds them, then the store.
#include "FuzzTarget.h"

#include "Bitmaps.h"

#include <algorithm>
#include <vector>

using namespace datapack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::size_t wanted = static_cast<std::size_t>(data[0] | data[1] << 8);
    const std::size_t n = std::min(wanted, (size - 2) / HuffmanEntryBytes);
    std::vector<THuffmanEntry> table(n);
    const uint8_t* p = data + 2;
    for (THuffmanEntry& e : table) {
        e.Code = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
        e.Length = p[4];
        e.RunLength = static_cast<uint16_t>(p[5] | p[6] << 8);
        p += HuffmanEntryBytes;
    }
    SortHuffmanTable(table);
    const std::vector<uint8_t> store(p, data + size);

    TMonoBitmap picture;
    try {
        const std::vector<TBitmapRecord> records = ListBitmaps(store);
        for (const TBitmapRecord& r : records) {
            try {
                DecodeBitmapRecord(table, store, r, picture);
                // Every row holds exactly its pixels, and the picture has the record's size.
                Check(picture.Width == r.Width && picture.Height == r.Height &&
                      picture.Bits.size() == static_cast<std::size_t>(picture.Stride() * picture.Height));
            } catch (const EDataPackError&) {
            }
        }
        if (!records.empty()) {
            std::string name = records.back().Name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
            DecodeBitmap(table, store, name, picture);
        }
    } catch (const EDataPackError&) {
    }
    return 0;
}
