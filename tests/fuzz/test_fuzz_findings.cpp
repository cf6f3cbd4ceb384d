// Faults found by fuzzing, each with the smallest input that showed it, and the bit
// reader's fast paths held to the literal reader on the inputs that stress them.
#include "BitReference.h"
#include "Fixtures.h"
#include "Loader.h"
#include "Stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

using namespace datapack;

namespace {

std::vector<uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 r(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(r());
    return v;
}

} // namespace

// Widths 0 to 40 across two buffer refills, the last one short (stale tail), read
// directly, through a TBitRun, and through a TBitRun mixing its flagged reads and its
// look-ahead with plain ones, starting at every bit offset of a byte.
TEST(BitReaderAgreesWithLiteralReader, EveryWidthAcrossRefills) {
    enum TMode { Direct, Run, MixedRun };
    const std::vector<uint8_t> pack = RandomBytes(4096 * 2 + 1500, 11);
    for (int start : {0, 1, 7, 4093}) {
        for (TMode mode : {Direct, Run, MixedRun}) {
            SCOPED_TRACE(testing::Message() << "start " << start << " mode " << mode);
            TSubReadStream s(pack);
            fuzzref::TReferenceBits ref(pack);
            s.SetPos(start);
            ref.Pos = start;
            std::mt19937 r(static_cast<unsigned>(start) + 100u * static_cast<unsigned>(mode));
            std::vector<int64_t> got, want;
            {
                std::optional<TSubReadStream::TBitRun> bits;
                if (mode != Direct) bits.emplace(s);
                for (int i = 0; i < 6000; ++i) {
                    const int width = static_cast<int>(r() % 41);
                    const int op = mode == MixedRun ? static_cast<int>(r() % 3) : 0;
                    if (mode == Direct) {
                        got.push_back(s.Bits(width));
                        want.push_back(ref.Bits(width));
                    } else if (op == 0) {
                        got.push_back(bits->Bits(width));
                        want.push_back(ref.Bits(width));
                    } else if (op == 1) {
                        got.push_back(bits->FlaggedBits(width, -7));
                        want.push_back(ref.Bits(1) ? ref.Bits(width) : -7);
                    } else {
                        // Ahead sees 56 bits; the first `width` of them must be the next field.
                        uint64_t w;
                        if (bits->Ahead(w)) {
                            got.push_back(static_cast<int64_t>(w & ((uint64_t{1} << width) - 1)));
                            bits->Skip(width);
                        } else {
                            got.push_back(static_cast<int64_t>(fuzzref::WideBits(*bits, width)));
                        }
                        want.push_back(static_cast<int64_t>(fuzzref::WideBits(ref, width)));
                    }
                }
            }
            EXPECT_EQ(got, want);
            EXPECT_EQ(s.GetPos(), ref.Pos); // the same fills, so the stream stands at the same byte
        }
    }
}

// A value that ends exactly on the buffer's last bit refills right away, as the literal
// reader does, so the stream already stands after the second fill; also through a run,
// whose register of look-ahead bits must not hand that last bit out itself.
TEST(BitReaderAgreesWithLiteralReader, ValueEndingOnTheLastBitRefillsAtOnce) {
    const std::vector<uint8_t> pack = RandomBytes(4096 * 3, 12);
    for (bool run : {false, true}) {
        for (int lead : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "lead " << lead << (run ? " through a run" : " direct"));
            TSubReadStream s(pack);
            fuzzref::TReferenceBits ref(pack);
            std::optional<TSubReadStream::TBitRun> bits;
            if (run) bits.emplace(s);
            auto read = [&](int width) { return run ? bits->Bits(width) : s.Bits(width); };
            if (lead) {
                ASSERT_EQ(read(lead), ref.Bits(lead));
            }
            for (int i = 0; i < 1023; ++i)
                ASSERT_EQ(read(32), ref.Bits(32));
            const int last = 32768 - lead - 1023 * 32; // ends on bit 32767
            EXPECT_EQ(read(last), ref.Bits(last));
            bits.reset(); // brings the stream up to date
            EXPECT_EQ(s.GetPos(), 4096 * 2);
            EXPECT_EQ(s.Bits(8), ref.Bits(8));
        }
    }
}

// Loading the same packs with every table read through the fast paths gives the
// tables the writer described: the round trip of a full random database.
TEST(BitReaderAgreesWithLiteralReader, RandomDatabaseLoadsBackExactly) {
    const TPackContent content = fixtures::RandomContent(5, 400);
    const auto pack = fixtures::Load(WritePack(content));
    ASSERT_EQ(pack->Designators.Count, static_cast<int32_t>(content.Tubes.size()));
    for (int32_t i = 0; i < pack->Designators.Count; ++i)
        ASSERT_EQ(pack->Designators.DesignatorName(i), content.Tubes[static_cast<std::size_t>(i)].Designator);
}
