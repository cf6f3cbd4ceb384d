// The bit reader against its literal form. Input: a program length n, n program bytes,
// then the pack. Each program byte: the low 6 bits a width (0 to 63), the top 2 bits
// what to do with it: one ReadBits, 64 ReadBits in a row, 64 reads through a TBitRun
// (plain, flagged and look-ahead in turn, the width going up by one each time),
// or a whole-byte Read of that many bytes. After every step the values and the stream
// position must agree.
#include "FuzzTarget.h"

#include "BitReference.h"
#include "Stream.h"

#include <algorithm>
#include <vector>

using namespace datapack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t n = std::min<std::size_t>(data[0], size - 1);
    const uint8_t* program = data + 1;
    const std::span<const uint8_t> pack(data + 1 + n, size - 1 - n);
    TSubReadStream s(pack);
    fuzzref::TReferenceBits ref(pack);
    // Start somewhere inside the pack, as a section reader does.
    if (!pack.empty()) {
        const auto start = static_cast<int32_t>(pack[0] % pack.size());
        s.SetPos(start);
        ref.Pos = start;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int width = program[i] & 0x3F;
        switch (program[i] >> 6) {
        case 0:
            Check(s.Bits(width) == ref.Bits(width));
            break;
        case 1:
            for (int k = 0; k < 64; ++k)
                Check(s.Bits(width) == ref.Bits(width));
            break;
        case 2: {
            // Plain, flagged and look-ahead reads in turn.
            TSubReadStream::TBitRun run(s);
            for (int k = 0; k < 64; ++k) {
                const int w = (width + k) & 0x3F;
                uint64_t ahead;
                switch (k % 3) {
                case 0:
                    Check(run.Bits(w) == ref.Bits(w));
                    break;
                case 1:
                    Check(run.FlaggedBits(w, -1) == (ref.Bits(1) ? ref.Bits(w) : -1));
                    break;
                default:
                    if (w <= 56 && run.Ahead(ahead)) {
                        Check((ahead & ((uint64_t{1} << w) - 1)) == fuzzref::WideBits(ref, w));
                        run.Skip(w);
                    } else {
                        Check(run.Bits(w) == ref.Bits(w));
                    }
                }
            }
            break;
        }
        default: {
            std::vector<uint8_t> a(static_cast<std::size_t>(width) + 1, 0xA5), b(a);
            Check(s.Read(a.data(), width) == ref.Read(b.data(), width));
            Check(a == b);
            break;
        }
        }
        Check(s.GetPos() == ref.Pos);
    }
    return 0;
}
