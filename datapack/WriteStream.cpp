// The bit writer: the exact inverse of TSubReadStream::ReadBits.
#include "Writer.h"

#include "Layout.h"
#include "WriteBytes.h"

namespace datapack {

using namespace writebytes;

// Writes the low bitCount bits of value, lowest first, filling each byte from its top bit down:
// WriteBits(6, 3) into an empty byte leaves 0x60. Positions past bit 31 are written as 0.
void TBitWriter::WriteBits(uint32_t value, int bitCount) {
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

void TBitWriter::Flush() {
    if (Used > 0) Out.push_back(Pending);
    Pending = 0;
    Used = 0;
}

// Smallest width, at least 1, that holds maxValue: BitsFor(5) = 3.
int BitsFor(uint64_t maxValue) {
    int bits = 1;
    while (bits < 64 && (maxValue >> bits) != 0)
        ++bits;
    return bits;
}

} // namespace datapack
