// The substitute check on real pairs of the shipped database (the pack this build made from
// data/). The sources grow while these tests stand, so they assert what the data sheets make
// certain (a heater current, a pin, a base), never incidental figures.
#include "Compare.h"
#include "Loader.h"
#include "TubeQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

using namespace datapack;

namespace {

const TDataPack& Shipped() {
    static const std::unique_ptr<TDataPack> pack = [] {
        std::ifstream in(SHIPPED_PACK_FILE, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " SHIPPED_PACK_FILE);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        auto p = std::make_unique<TDataPack>();
        if (const TLoadResult r = LoadDataPack(*p, bytes); !r.Ok) throw std::runtime_error(r.Message);
        return p;
    }();
    return *pack;
}

bool Has(const TComparison& c, EDiffKind kind, const std::string& field = {}) {
    return std::any_of(c.Differences.begin(), c.Differences.end(),
                       [&](const TDifference& d) { return d.Kind == kind && (field.empty() || d.Field == field); });
}

// Heater, basing: the data that decides whether a verdict can be known at all.
bool HasMissing(const TComparison& c, const char* field) { return Has(c, EDiffKind::Missing, field); }

TEST(CompareShipped, SameTubeUnderTwoNames) {
    for (const auto& [a, b] : {std::pair{"12AX7", "ECC83"}, std::pair{"ECC83", "12AX7"}}) {
        const TComparison c = CompareTubes(Shipped(), a, b);
        EXPECT_FALSE(Has(c, EDiffKind::Heater)) << NotesText(c);
        EXPECT_FALSE(Has(c, EDiffKind::Pinout)) << NotesText(c);
        EXPECT_FALSE(HasMissing(c, "Vh") || HasMissing(c, "Ih") || HasMissing(c, "basing")) << NotesText(c);
        EXPECT_LT(c.Verdict, EVerdict::SeriesHeater) << NotesText(c);
    }
}

TEST(CompareShipped, HeaterCurrentDiffers) {
    // 6DJ8 draws 0.365 A, 6922 0.3 A; 5691 0.6 A, 6SL7GT 0.3 A: same voltage, same pins.
    for (const auto& [a, b] : {std::pair{"6DJ8", "6922"}, std::pair{"5691", "6SL7GT"}, std::pair{"6SL7GT", "5691"}}) {
        const TComparison c = CompareTubes(Shipped(), a, b);
        EXPECT_TRUE(Has(c, EDiffKind::Heater, "Ih")) << a << "/" << b << "\n" << NotesText(c);
        EXPECT_FALSE(Has(c, EDiffKind::Pinout)) << NotesText(c);
        EXPECT_EQ(c.Verdict, EVerdict::SeriesHeater) << a << "/" << b << "\n" << NotesText(c);
        EXPECT_NE(NotesText(c).find("series string: no"), std::string::npos);
    }
}

TEST(CompareShipped, SmallerBeamTetrodeForALargerOne) {
    // 6V6GT in a 6L6GC socket: 0.45 A against 0.9 A, and every published limit lower.
    const TComparison c = CompareTubes(Shipped(), "6L6GC", "6V6GT");
    EXPECT_TRUE(Has(c, EDiffKind::Heater, "Ih")) << NotesText(c);
    EXPECT_TRUE(Has(c, EDiffKind::Rating, "PaMax")) << NotesText(c);
    EXPECT_TRUE(Has(c, EDiffKind::Rating, "VaMax")) << NotesText(c);
    EXPECT_EQ(c.Verdict, EVerdict::SeriesHeater) << NotesText(c);
    // The other way round the larger tube's limits are all higher: no rating difference.
    const TComparison back = CompareTubes(Shipped(), "6V6GT", "6L6GC");
    EXPECT_TRUE(Has(back, EDiffKind::Heater, "Ih")) << NotesText(back);
    EXPECT_FALSE(Has(back, EDiffKind::Rating)) << NotesText(back);
}

TEST(CompareShipped, SovietTwinTriodeHasAShieldOnPin9) {
    const TComparison c = CompareTubes(Shipped(), "12AX7", "6N2P");
    ASSERT_TRUE(Has(c, EDiffKind::Pinout, "basing")) << NotesText(c);
    EXPECT_NE(NotesText(c).find("pin 9: hct / s"), std::string::npos) << NotesText(c);
    EXPECT_EQ(c.Verdict, EVerdict::Rewire);
}

TEST(CompareShipped, EveryPairWithoutBasingOrHeaterIsUnknown) {
    // Whatever the sources hold today: a substitute pair where a tube has no basing is never
    // a drop-in, and no pair's verdict is milder than its most severe difference.
    const TDataPack& pack = Shipped();
    int withoutBasing = 0;
    std::array<int, VerdictCount> counts{};
    for (const TSubTableEntry& e : pack.Substitutes.Entries) {
        const std::string a = DecodeDesignator(pack.DesignatorStrings.ExpandString(e.DesCodeA));
        const std::string b = DecodeDesignator(pack.DesignatorStrings.ExpandString(e.DesCodeB));
        const TComparison c = CompareTubes(pack, a, b);
        ++counts[static_cast<std::size_t>(c.Verdict)];
        for (const TDifference& d : c.Differences)
            EXPECT_LE(d.Verdict, c.Verdict);
        if (HasMissing(c, "basing") || HasMissing(c, "Vh")) {
            withoutBasing += HasMissing(c, "basing");
            EXPECT_EQ(c.Verdict, EVerdict::Unknown) << a << "/" << b << "\n" << NotesText(c);
        }
    }
    EXPECT_GT(withoutBasing, 0) << "the shipped data has substitutes without basing (KT77 among them)";
    EXPECT_EQ(counts, VerdictCounts(pack));

    // The figure the issue asks for: how the shipped pairs fall.
    std::string line;
    for (int v = 0; v < VerdictCount; ++v)
        line += std::string(v ? ", " : "") + VerdictName(static_cast<EVerdict>(v)) + " " + std::to_string(counts[v]);
    std::cout << pack.Substitutes.Count << " substitute pairs: " << line << "\n";
    RecordProperty("verdicts", line);
}

TEST(CompareShipped, PowerPentodeAgainstItsEquivalents) {
    const TCompareTable t = CompareTable(Shipped(), {"EL34", "6CA7", "KT77", "6L6GC"});
    ASSERT_EQ(t.Pairs.size(), 3u);
    EXPECT_FALSE(Has(t.Pairs[0], EDiffKind::Pinout)) << NotesText(t.Pairs[0]);
    EXPECT_FALSE(Has(t.Pairs[0], EDiffKind::Heater)) << NotesText(t.Pairs[0]);
    // 6L6GC: 0.9 A against EL34's 1.5 A, both octal.
    EXPECT_TRUE(Has(t.Pairs[2], EDiffKind::Heater, "Ih")) << NotesText(t.Pairs[2]);
    EXPECT_FALSE(Has(t.Pairs[2], EDiffKind::Pinout, "base")) << NotesText(t.Pairs[2]);
}

} // namespace
