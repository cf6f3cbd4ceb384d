#include "Stream.h"
#include "Writer.h"

#include <gtest/gtest.h>

#include <bit>

using namespace datapack;

namespace {

TBytes Pack(std::initializer_list<uint8_t> bytes) { return TBytes(bytes); }

uint32_t NaiveChecksum(const TBytes& b) {
    uint32_t acc = 0;
    for (std::size_t i = 4; i < b.size(); ++i)
        acc = std::rotl(acc, 1) ^ b[i];
    return acc;
}

} // namespace

TEST(Checksum, WorkedExamples) {
    EXPECT_EQ(ComputeChecksum(Pack({9, 9, 9, 9, 'a', 'b', 'c'})), 0x123u);
    EXPECT_EQ(ComputeChecksum(Pack({1, 2, 3, 4})), 0u);
    EXPECT_EQ(ComputeChecksum(Pack({1, 2})), 0u);
    EXPECT_EQ(ComputeChecksum(TBytes{}), 0u);
    // 0x80 rotated 24 times has only its top bit set; one more rotation brings it round to 1.
    TBytes top(4 + 1 + 25, 0);
    top[4] = 0x80;
    EXPECT_EQ(ComputeChecksum(top), 1u);
}

TEST(Checksum, SpansBlocksAndLeavesOutOnlyTheFirstFourBytes) {
    TBytes b(3 * 8192 + 77);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
    const uint32_t sum = ComputeChecksum(b);
    EXPECT_EQ(sum, NaiveChecksum(b));
    b[0] ^= 0xFF; // the integrity value itself does not count
    EXPECT_EQ(ComputeChecksum(b), sum);
    b[4] ^= 0x01; // the header after it does
    EXPECT_NE(ComputeChecksum(b), sum);
}

TEST(ReadBits, WorkedExamples) {
    const TBytes b40 = Pack({0x40});
    TSubReadStream s1(b40);
    EXPECT_EQ(s1.Bits(2), 2);
    TSubReadStream s2(b40);
    EXPECT_EQ(s2.Bits(1), 0);
    EXPECT_EQ(s2.Bits(1), 1);
    const TBytes bb4 = Pack({0xB4});
    TSubReadStream s3(bb4);
    EXPECT_EQ(s3.Bits(3), 5);
    EXPECT_EQ(s3.Bits(5), 5);
    const TBytes b1234 = Pack({0x12, 0x34});
    TSubReadStream s4(b1234);
    EXPECT_EQ(s4.Bits(16), 0x2C48);
}

TEST(ReadBits, ZeroBitsStillFillTheBufferOnAFreshStream) {
    TBytes b(10000, 0xFF);
    TSubReadStream s(b);
    EXPECT_EQ(s.Bits(0), 0);
    EXPECT_EQ(s.GetPos(), 4096);
    EXPECT_EQ(s.Bits(1), 1); // nothing was consumed by the empty read
}

TEST(ReadBits, ResetBitsRefillsFromTheCurrentPosition) {
    // After a reset the buffer is no longer loaded: the next field comes from the pack at
    // the stream's position, not from a zeroed buffer.
    const TBytes bytes = {0x80, 0x00, 0xC0};
    TSubReadStream s(bytes);
    EXPECT_EQ(s.Bits(8), 1); // bit 7 of the byte is the field's first bit, weight 1
    s.SetPos(2);
    s.ResetBits();
    EXPECT_EQ(s.Bits(8), 3);
    EXPECT_EQ(s.GetPos(), 3);
}

TEST(ReadBits, WidthsAtAndBeyond32) {
    TBytes b(16, 0xFF);
    TSubReadStream s(b);
    EXPECT_EQ(s.Bits(32), -1); // bit 31 set gives a negative value
    TBytes c = {0x80, 0x00, 0x00, 0x00, 0xFF, 0x00};
    TSubReadStream t(c);
    EXPECT_EQ(t.Bits(40), 1); // bits 33 to 40 are taken and dropped
    EXPECT_EQ(t.Bits(8), 0);  // the next value starts after them
}

TEST(ReadBits, ValueStraddlesTheBufferRefill) {
    TBytes b(8192, 0);
    b[4095] = 0x01; // last bit of the first fill
    b[4096] = 0x80; // first bit of the second fill
    TSubReadStream s(b);
    for (int i = 0; i < 4095; ++i)
        ASSERT_EQ(s.Bits(8), 0);
    EXPECT_EQ(s.Bits(7), 0);
    EXPECT_EQ(s.Bits(2), 3); // the later bit lands at the higher weight
    EXPECT_EQ(s.GetPos(), 8192);
}

TEST(ReadBits, ShortFillKeepsTheTailOfThePreviousFill) {
    TBytes b(4096 + 2, 0xAA);
    b[4096] = 0x00;
    b[4097] = 0x00;
    TSubReadStream s(b);
    for (int i = 0; i < 4096; ++i)
        s.Bits(8);
    EXPECT_EQ(s.Bits(16), 0);   // the two real bytes of the second fill
    EXPECT_EQ(s.Bits(8), 0x55); // then stale 0xAA from the first fill, bit-mirrored
}

TEST(SubReadStream, ReadAfterBitsContinuesBehindTheBuffer) {
    TBytes b(6000);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i);
    TSubReadStream s(b);
    s.SetPos(100);
    s.Bits(3);
    uint8_t next = 0;
    ASSERT_EQ(s.Read(&next, 1), 1);
    EXPECT_EQ(next, static_cast<uint8_t>(100 + 4096));
    s.SetPos(5999);
    uint8_t two[2] = {7, 7};
    EXPECT_EQ(s.Read(two, 2), 1);
    EXPECT_EQ(two[1], 7); // the caller's byte stays as it was
}

TEST(SubReadStream, WriteIsRefused) {
    TBytes b(8);
    TSubReadStream s(b);
    try {
        s.Write(b.data(), 1);
        FAIL() << "write was accepted";
    } catch (const EDataPackError& e) {
        EXPECT_STREQ(e.what(), "Illegal call of TSubReadStream::Write()");
    }
}

TEST(Header, SerializeIsTheInverseOfParse) {
    TBytes raw(152);
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(i * 7 + 3);
    const TDataPackHeader h = TDataPackHeader::Parse(raw);
    const auto back = h.Serialize();
    EXPECT_TRUE(std::equal(back.begin(), back.end(), raw.begin()));
    EXPECT_EQ(h.BasingStringsOffset, static_cast<int32_t>(raw[4] | raw[5] << 8 | raw[6] << 16 | raw[7] << 24));
}
