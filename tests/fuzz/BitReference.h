#pragma once
// The bit reader taken literally: one bit at a time, a 4096-byte buffer refilled when its
// 32768th bit has been taken, a short fill keeping the tail of the previous one. The
// differential checks hold TSubReadStream's fast paths to it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace fuzzref {

class TReferenceBits {
public:
    explicit TReferenceBits(std::span<const uint8_t> pack) : Pack(pack) {}

    int64_t Pos = 0;

    int32_t Read(void* dest, int32_t count) {
        if (count <= 0 || Pos < 0 || Pos >= static_cast<int64_t>(Pack.size())) return 0;
        const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(Pack.size()) - Pos);
        std::memcpy(dest, Pack.data() + Pos, static_cast<std::size_t>(n));
        Pos += n;
        return static_cast<int32_t>(n);
    }

    int32_t Bits(int32_t count) {
        uint32_t value = 0, weight = 1;
        if (!Loaded) Fill();
        for (int32_t i = 0; i < count; ++i) {
            if (Buffer[static_cast<std::size_t>(BitPos / 8)] & Mask) value |= weight;
            weight <<= 1;
            Mask >>= 1;
            ++BitPos;
            if (Mask == 0) {
                Mask = 0x80;
                if (BitPos == 32768) Fill();
            }
        }
        return static_cast<int32_t>(value);
    }

private:
    void Fill() {
        Read(Buffer.data(), 4096);
        BitPos = 0;
        Mask = 0x80;
        Loaded = true;
    }
    std::span<const uint8_t> Pack;
    std::array<uint8_t, 4096> Buffer{};
    int32_t BitPos = 0;
    uint8_t Mask = 0x80;
    bool Loaded = false;
};

// A field of up to 64 bits through any reader with Bits(n): a read keeps only 32 bits,
// so a wider field is read in two.
template <typename TReader> uint64_t WideBits(TReader& reader, int width) {
    const auto low = static_cast<uint32_t>(reader.Bits(std::min(width, 32)));
    const auto high = static_cast<uint32_t>(reader.Bits(std::max(width - 32, 0)));
    return low | static_cast<uint64_t>(high) << 32;
}

} // namespace fuzzref
