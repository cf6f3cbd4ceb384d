// The substitute check and the compare table on small packs made with the writer: one tube per
// edge of the rules (heater rows, bases, pins, limits, operating points).
#include "Compare.h"
#include "Fixtures.h"
#include "JsonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

using namespace datapack;

namespace {

// Ratings cells: Vh, Ih, VaMax, Vg2Max, VhkMax, PaMax, Pg2Max, IkMax, Cgk, Cak, Cga, Notes.
TPackContent::TRow Rating(const std::string& tube, const std::string& vh, const std::string& ih,
                          const std::string& vaMax = "", const std::string& paMax = "") {
    // Fills the twelve ratings cells in the order listed above, so vh, ih, vaMax and paMax land in
    // cells 0, 1, 2 and 5 and every other limit stays blank.
    return {tube, {vh, ih, vaMax, "", "", paMax, "", "", "", "", "", ""}};
}
// Short data cells: Class, Va, Vg2, Vg1, Ia, Ig2, Ra, S, then nine more.
TPackContent::TRow Point(const std::string& tube, const std::string& va, const std::string& ra, const std::string& s) {
    // Seventeen cells: Class "A", Va in cell 1, Ra in cell 6, S in cell 7, and the remaining
    // thirteen blank. Ra times S gives the Mu that the table later shows, e.g. 80000 ohm × 1.25
    // mA/V = 100.
    return {tube, {"A", va, "", "", "", "", ra, s, "", "", "", "", "", "", "", "", ""}};
}

// A twin triode family on three noval basings and one octal one. REF is the tube replaced in
// most cases: 6.3 V / 0.3 A and 12.6 V / 0.15 A, limits in two rows, points at 100 and 250 V.
TPackContent CompareContent() {
    // Every tube below is chosen to hit one rule of the comparison, and each test names the pair
    // it needs.
    TPackContent c;
    // Fourteen pin slots; by the texts PinDifferences reports, slot 0 is TC1 and slot k from 2 on
    // is pin k-1, so "hct" in slot 10 is pin 9.
    c.Basings.push_back(
        {"9A", "Noval", "Double triode", {"", "", "a''", "g''", "k''", "h", "h", "a'", "g'", "k'", "hct", "", "", ""}});
    // The same pins written otherwise: "nc" for an empty pin, blanks. Not a difference.
    c.Basings.push_back({"9AX",
                         "Noval",
                         "Double triode",
                         {"", "", "a ''", "g''", "k''", "h", "h", "a'", "g'", "k'", "hct", "nc", "", ""}});
    // Differs from 9A only in slot 10 (pin 9: "s" instead of "hct"), so SHIELD on this basing
    // shares REF's base and gets a rewire verdict.
    c.Basings.push_back(
        {"9AJ", "Noval", "Double triode", {"", "", "a''", "g''", "k''", "h", "h", "a'", "g'", "k'", "s", "", "", ""}});
    // The only octal basing: any tube on it against a noval tube differs in base, which the
    // verdict cases rank as a different socket.
    c.Basings.push_back(
        {"8BD", "Octal", "Double triode", {"", "", "g''", "a''", "k''", "g'", "a'", "k'", "h", "h", "", "", "", ""}});
    // The number is the index into Basings in push order (0 9A, 1 9AX, 2 9AJ, 3 8BD), with -1 for
    // a tube with no basing, as NOPIN and NOBOTH have.
    c.Tubes = {{"REF", 0},    {"SAME6", 1},  {"SAME12", 0},  {"NEARI", 0},   {"HIGHI", 0},  {"V12", 0},
               {"NOHEAT", 0}, {"NOPIN", -1}, {"NOBOTH", -1}, {"OCTAL", 3},   {"OCTNOH", 3}, {"SHIELD", 2},
               {"LOWPA", 0},  {"NOI", 0},    {"WEAKS", 0},   {"POINT250", 0}};
    // NOHEAT, NOBOTH and OCTNOH get no ratings rows at all, and NOI gets a blank Ih. NEARI's 0.315
    // A is exactly 5 % above 0.3 A while HIGHI's 0.32 A is about 6.7 % above, which splits drop-in
    // from series heater.
    c.Ratings = {Rating("REF", "12.6", "0.15", "300", "1"),     Rating("REF", "6.3", "0.3", "250", "1.2"),
                 Rating("SAME6", "6.3", "0.3", "300", "1.2"),   Rating("SAME12", "12.6", "0.15", "330", "1.5"),
                 Rating("NEARI", "6.3", "0.315", "300", "1.2"), Rating("HIGHI", "6.3", "0.32", "300", "1.2"),
                 Rating("V12", "12.6", "0.3", "300", "1.2"),    Rating("NOPIN", "6.3", "0.3", "300", "1.2"),
                 Rating("OCTAL", "6.3", "0.3", "300", "1.2"),   Rating("SHIELD", "6.3", "0.3", "300", "1.2"),
                 Rating("LOWPA", "6.3", "0.3", "300", "1.1"),   Rating("NOI", "6.3", "", "300", "1.2"),
                 Rating("WEAKS", "6.3", "0.3", "300", "1.2"),   Rating("POINT250", "6.3", "0.3", "300", "1.2")};
    // Both points make Mu 100: 80000 × 1.25 mA/V and 62500 × 1.6 mA/V. NOHEAT, NOBOTH and OCTNOH
    // get no short data, so their operation is reported as not compared.
    for (const char* t :
         {"REF", "SAME6", "SAME12", "NEARI", "HIGHI", "V12", "NOPIN", "OCTAL", "SHIELD", "LOWPA", "NOI"}) {
        c.ShortData.push_back(Point(t, "100", "80000", "1.25"));
        c.ShortData.push_back(Point(t, "250", "62500", "1.6"));
    }
    // WEAKS has only the 250 V point; its S of 1.2 is 25 % under REF's 1.6, and Mu 62500 × 0.0012
    // = 75 against 100.
    c.ShortData.push_back(Point("WEAKS", "250", "62500", "1.2"));
    // Only the 250 V point, equal to REF's: REF's 100 V point (S 1.25) must not be compared with it.
    c.ShortData.push_back(Point("POINT250", "250", "62500", "1.6"));
    // The only listed substitute pairs, which VerdictCounts counts. The third value picks the
    // Grade row's text: 0 gives "Identical or close" and 2 "Different pinout", as the compare
    // table test expects.
    c.Substitutes = {{"REF", "SAME6", 0}, {"REF", "HIGHI", 1}, {"REF", "OCTAL", 2}, {"REF", "NOPIN", 0}};
    return c;
}

// Built once on first call through the function-local static and then shared read-only by every
// test, so no test may rely on changing it.
const TDataPack& ComparePack() {
    static const auto pack = fixtures::Load(WritePack(CompareContent()));
    return *pack;
}

// Field names of the differences of one kind, in the order CompareTubes listed them; the tests
// compare this order too.
std::vector<std::string> Fields(const TComparison& c, EDiffKind kind) {
    std::vector<std::string> out;
    for (const TDifference& d : c.Differences)
        if (d.Kind == kind) out.push_back(d.Field);
    return out;
}

// Throws rather than picking one when the count is not exactly one, so a test fails with the count
// of that kind it actually got.
TDifference Only(const TComparison& c, EDiffKind kind) {
    const auto n =
        std::count_if(c.Differences.begin(), c.Differences.end(), [&](const auto& d) { return d.Kind == kind; });
    if (n != 1) throw std::runtime_error(std::to_string(n) + " differences of kind " + DiffKindName(kind));
    return *std::find_if(c.Differences.begin(), c.Differences.end(), [&](const auto& d) { return d.Kind == kind; });
}

// A is the tube being replaced and B its replacement; Why is printed only when the verdict is
// wrong.
struct TVerdictCase {
    const char *A, *B;
    EVerdict Verdict;
    const char* Why;
};

// Lets gtest print a case as "A replaced by B" in failure output instead of its raw bytes.
void PrintTo(const TVerdictCase& c, std::ostream* os) { *os << c.A << " replaced by " << c.B; }

class CompareVerdict : public testing::TestWithParam<TVerdictCase> {};

// Besides the expected verdict, checks that the overall verdict is the maximum over the
// differences. std::max on EVerdict relies on its order running from DropIn up, and starting at
// DropIn makes a pair with no differences a drop-in.
TEST_P(CompareVerdict, MostSevereDifferenceDecides) {
    const TVerdictCase& c = GetParam();
    const TComparison r = CompareTubes(ComparePack(), c.A, c.B);
    // Compares verdict names, not enum values, so a failure prints readable words along with the
    // pair's notes.
    EXPECT_EQ(VerdictName(r.Verdict), std::string(VerdictName(c.Verdict))) << c.Why << "\n" << NotesText(r);
    EVerdict most = EVerdict::DropIn;
    for (const TDifference& d : r.Differences)
        most = std::max(most, d.Verdict);
    EXPECT_EQ(most, r.Verdict) << "the verdict is the most severe of the differences";
}

// Each case is named "A_B"; the designators are letters and digits only, so every name is a valid
// and distinct test name.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareVerdict,
    testing::Values(
        TVerdictCase{"REF", "SAME6", EVerdict::DropIn,
                     "shares REF's second heater row; pins equal but for nc and a blank"},
        TVerdictCase{"SAME6", "REF", EVerdict::DropIn, "shares a row whichever tube is replaced"},
        TVerdictCase{"REF", "SAME12", EVerdict::DropIn, "shares REF's first heater row"},
        TVerdictCase{"REF", "NEARI", EVerdict::DropIn, "0.315 A is within 5 % of 0.3 A"},
        TVerdictCase{"REF", "HIGHI", EVerdict::SeriesHeater, "0.32 A is more than 5 % from 0.3 A"},
        TVerdictCase{"SAME6", "V12", EVerdict::DifferentHeater, "no common heater voltage"},
        TVerdictCase{"REF", "NOHEAT", EVerdict::Unknown, "no heater rows: never a drop-in"},
        TVerdictCase{"REF", "NOPIN", EVerdict::Unknown, "no basing: never a drop-in"},
        TVerdictCase{"V12", "NOPIN", EVerdict::Unknown, "a heater difference with unknown pins is still unknown"},
        TVerdictCase{"REF", "NOI", EVerdict::Unknown, "no heater current: a series string cannot be checked"},
        TVerdictCase{"REF", "SHIELD", EVerdict::Rewire, "same base, pin 9 differs"},
        TVerdictCase{"REF", "OCTAL", EVerdict::DifferentSocket, "different base"},
        TVerdictCase{"NOHEAT", "OCTNOH", EVerdict::DifferentSocket, "a known different base beats missing heaters"},
        TVerdictCase{"NOBOTH", "REF", EVerdict::Unknown, "the replaced tube lacks the data"},
        TVerdictCase{"REF", "LOWPA", EVerdict::CheckRatings, "PaMax below REF's largest figure"},
        TVerdictCase{"REF", "WEAKS", EVerdict::CheckOperation, "S 25 % lower at 250 V"},
        TVerdictCase{"REF", "POINT250", EVerdict::DropIn, "compared at the closest anode voltage"}),
    [](const testing::TestParamInfo<TVerdictCase>& info) { return std::string(info.param.A) + "_" + info.param.B; });

// Each heater difference carries both tubes' values as text exactly as the pack holds them.
TEST(Compare, HeaterDifferencesNameTheValues) {
    const TComparison series = CompareTubes(ComparePack(), "REF", "HIGHI");
    const TDifference ih = Only(series, EDiffKind::Heater);
    EXPECT_EQ(ih.Field, "Ih");
    EXPECT_EQ(ih.A, "0.3");
    EXPECT_EQ(ih.B, "0.32");
    EXPECT_NE(ih.Note.find("series string: no"), std::string::npos) << ih.Note;

    const TDifference vh = Only(CompareTubes(ComparePack(), "SAME6", "V12"), EDiffKind::Heater);
    EXPECT_EQ(vh.Field, "Vh");
    EXPECT_EQ(vh.A, "6.3");
    EXPECT_EQ(vh.B, "12.6");

    // A missing heater rating gives no heater difference at all, only a note saying the heater was
    // not checked.
    const TComparison none = CompareTubes(ComparePack(), "REF", "NOHEAT");
    EXPECT_TRUE(Fields(none, EDiffKind::Heater).empty());
    EXPECT_NE(NotesText(none).find("No heater rating for NOHEAT: heater not checked"), std::string::npos);
}

// A same-base rewire is reported on the basing field with its pin list in the note, and a base
// change on the base field.
TEST(Compare, PinoutDifferences) {
    const TDifference rewire = Only(CompareTubes(ComparePack(), "REF", "SHIELD"), EDiffKind::Pinout);
    EXPECT_EQ(rewire.Field, "basing");
    EXPECT_EQ(rewire.A, "9A");
    EXPECT_EQ(rewire.B, "9AJ");
    EXPECT_NE(rewire.Note.find("pin 9: hct / s"), std::string::npos) << rewire.Note;

    const TDifference socket = Only(CompareTubes(ComparePack(), "REF", "OCTAL"), EDiffKind::Pinout);
    EXPECT_EQ(socket.Field, "base");
    EXPECT_EQ(socket.A, "Noval");
    EXPECT_EQ(socket.B, "Octal");

    // When neither tube has a basing, one note names both tubes.
    const TComparison unknown = CompareTubes(ComparePack(), "NOBOTH", "NOPIN");
    EXPECT_NE(NotesText(unknown).find("No basing for NOBOTH and NOPIN"), std::string::npos) << NotesText(unknown);
}

// The comparison ignores letter case, blanks and "nc", prints an empty slot as "-", and lists the
// differing slots in slot order as "A / B".
TEST(Compare, PinDifferencesTable) {
    const std::vector<std::string> base{"", "", "a''", "g''", "k''", "h", "h", "a'", "g'", "k'", "hct", "", "", ""};
    auto with = [&](std::size_t slot, const std::string& text) {
        auto pins = base;
        pins[slot] = text;
        return pins;
    };
    EXPECT_TRUE(PinDifferences(base, base).empty());
    EXPECT_TRUE(PinDifferences(base, with(2, "A''")).empty()) << "letter case";
    EXPECT_TRUE(PinDifferences(base, with(11, "nc")).empty()) << "nc is no text";
    EXPECT_TRUE(PinDifferences(with(4, "k, g3"), with(4, "k,g3")).empty()) << "blanks";
    EXPECT_EQ(PinDifferences(base, with(10, "s")), (std::vector<std::string>{"pin 9: hct / s"}));
    EXPECT_EQ(PinDifferences(base, with(11, "ic")), (std::vector<std::string>{"pin 10: - / ic"}));
    EXPECT_EQ(PinDifferences(with(0, "g"), base), (std::vector<std::string>{"TC1: g / -"}));
    // Slot 3 holds "g''" in base against "g": primes count, so the two differ.
    EXPECT_EQ(PinDifferences(base, with(3, "g")).size(), 1u);
    // Two changed slots give two entries, pin 1 before pin 9, and each side shows its own text.
    EXPECT_EQ(PinDifferences(with(2, "k"), with(10, "a")),
              (std::vector<std::string>{"pin 1: k / a''", "pin 9: hct / a"}));
}

// Only limits of B that are lower than A's largest figure count as differences; the note says so.
TEST(Compare, RatingsCompareTheLargestFigureOfEach) {
    // REF publishes PaMax 1 and 1.2 W; LOWPA 1.1 W is below the larger one.
    const TDifference pa = Only(CompareTubes(ComparePack(), "REF", "LOWPA"), EDiffKind::Rating);
    EXPECT_EQ(pa.Field, "PaMax");
    EXPECT_EQ(pa.A, "1.2");
    EXPECT_EQ(pa.B, "1.1");
    EXPECT_NE(pa.Note.find("largest"), std::string::npos);
    // The other way round nothing is below: only B's lower limits count.
    EXPECT_TRUE(Fields(CompareTubes(ComparePack(), "LOWPA", "REF"), EDiffKind::Rating).empty());
    // REF's VaMax 300 is its largest, so SAME6 at 300 V is not below it though REF's 6.3 V row says 250.
    EXPECT_TRUE(Fields(CompareTubes(ComparePack(), "REF", "SAME6"), EDiffKind::Rating).empty());
    // Without any limit for one tube the ratings are reported as not checked.
    const TComparison none = CompareTubes(ComparePack(), "REF", "NOHEAT");
    // A tube with no ratings rows gives a note, not a rating difference.
    EXPECT_NE(NotesText(none).find("No limiting values for NOHEAT"), std::string::npos) << NotesText(none);
}

// Operation is compared at the points of closest anode voltage; Mu is listed before S and Ra gives
// no difference.
TEST(Compare, OperationAtTheClosestPoints) {
    // WEAKS: S 1.2 against 1.6 mA/V at 250 V, so the derived Mu 75 against 100 as well; Ra equal.
    const TComparison weak = CompareTubes(ComparePack(), "REF", "WEAKS");
    EXPECT_EQ(Fields(weak, EDiffKind::Operation), (std::vector<std::string>{"Mu", "S"}));
    // Relies on S being the last difference WEAKS produces, right after Mu.
    const TDifference& s = weak.Differences.back();
    EXPECT_EQ(s.Field, "S");
    EXPECT_EQ(s.A, "1.6");
    EXPECT_EQ(s.B, "1.2");
    // The note names both anode voltages used and the relative change in S.
    EXPECT_NE(s.Note.find("Va 250 V and 250 V"), std::string::npos) << s.Note;
    EXPECT_NE(s.Note.find("-25 %"), std::string::npos) << s.Note;
    // Without short data the operation is reported as not compared.
    EXPECT_NE(NotesText(CompareTubes(ComparePack(), "REF", "NOHEAT")).find("Mu, S and Ra not compared"),
              std::string::npos);
}

// Throws rather than returning a blank row, so a missing field fails the test by name.
const TCompareRow& RowOf(const TCompareTable& t, const std::string& field) {
    for (const TCompareRow& r : t.Rows)
        if (r.Field == field) return r;
    throw std::runtime_error("no row " + field);
}

// The first tube is the reference column, so its Differs flag must be false in every row.
TEST(CompareTable, OneColumnPerTubeOneRowPerField) {
    const TCompareTable t = CompareTable(ComparePack(), {"REF", "SAME6", "OCTAL"});
    EXPECT_EQ(t.Tubes, (std::vector<std::string>{"REF", "SAME6", "OCTAL"}));
    for (const TCompareRow& r : t.Rows) {
        ASSERT_EQ(r.Cells.size(), 3u) << r.Field;
        ASSERT_EQ(r.Differs.size(), 3u) << r.Field;
        EXPECT_FALSE(r.Differs[0]) << r.Field;
    }
    std::vector<std::string> fields;
    for (const TCompareRow& r : t.Rows)
        fields.push_back(r.Field);
    // Rows come in a fixed order: identity, heaters, limits, operating points, then the grade and
    // check of each later tube against the first.
    EXPECT_EQ(fields, (std::vector<std::string>{"Base", "Basing", "Description", "Heater 1", "Heater 2", "VaMax (V)",
                                                "Vg2Max (V)", "VhkMax (V)", "PaMax (W)", "Pg2Max (W)", "IkMax (mA)",
                                                "Point 1", "Point 2", "Grade", "Check"}));
    // REF lists 12.6 V first; the table puts the lowest voltage first so equal sets line up.
    EXPECT_EQ(RowOf(t, "Heater 1").Cells, (std::vector<std::string>{"6.3 V, 0.3 A", "6.3 V, 0.3 A", "6.3 V, 0.3 A"}));
    // Only REF has a second heater row; the blank cells of the other two count as differing from
    // it.
    EXPECT_EQ(RowOf(t, "Heater 2").Cells, (std::vector<std::string>{"12.6 V, 0.15 A", "", ""}));
    EXPECT_EQ(RowOf(t, "Heater 2").Differs, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(RowOf(t, "Base").Differs, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(RowOf(t, "VaMax (V)").Cells, (std::vector<std::string>{"300", "300", "300"}));
    // Mu 100 here is derived, not stored: 80000 ohm × 1.25 mA/V.
    EXPECT_EQ(RowOf(t, "Point 1").Cells[0], "A: Va 100 V, Ra 80000 ohm, S 1.25 mA/V, Mu 100");
    EXPECT_EQ(RowOf(t, "Grade").Cells, (std::vector<std::string>{"", "Identical or close", "Different pinout"}));
    // Verdict names of the first tube paired with each later one; the reference column stays
    // blank.
    EXPECT_EQ(RowOf(t, "Check").Cells, (std::vector<std::string>{"", "drop-in", "different-socket"}));
    EXPECT_EQ(RowOf(t, "Check").Differs, (std::vector<bool>{false, false, true}));
    // One pair per later tube, each paired with the first: three tubes give two pairs.
    ASSERT_EQ(t.Pairs.size(), 2u);
    EXPECT_EQ(t.Pairs[1].B, "OCTAL");
    EXPECT_EQ(t.Pairs[1].Verdict, EVerdict::DifferentSocket);
}

// A header line and then one line per row, each ending in a newline, so the text holds exactly
// rows + 1 newlines.
TEST(CompareTable, TabSeparatedTextHasEveryRow) {
    const TCompareTable t = CompareTable(ComparePack(), {"REF", "NOPIN"});
    const std::string text = CompareTableText(t);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Field\tREF\tNOPIN");
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), t.Rows.size() + 1);
    // NOPIN's missing basing is an empty cell, which keeps the columns in line.
    EXPECT_NE(text.find("\nBasing\t9A\t\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCheck\t\tunknown\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nGrade\t\tIdentical or close\n"), std::string::npos) << text;
}

// Fewer than two or more than four tubes is refused with invalid_argument.
TEST(CompareTable, TwoToFourKnownTubes) {
    EXPECT_THROW(CompareTable(ComparePack(), {"REF"}), std::invalid_argument);
    EXPECT_THROW(CompareTable(ComparePack(), {"REF", "SAME6", "SAME12", "NEARI", "HIGHI"}), std::invalid_argument);
    EXPECT_NO_THROW(CompareTable(ComparePack(), {"REF", "SAME6", "SAME12", "NEARI"}));
    // An unknown designator throws EDataPackError naming the missing string.
    try {
        CompareTubes(ComparePack(), "REF", "6XX9");
        FAIL() << "an unknown designator must throw";
    } catch (const EDataPackError& e) {
        EXPECT_STREQ(e.what(), "Unable to find string 6XX9");
    }
}

TEST(CompareTable, JsonHasOnePairPerLaterTube) {
    TJsonWriter json(false);
    WriteCompareJson(json, CompareTable(ComparePack(), {"REF", "HIGHI", "SHIELD"}));
    const std::string& text = json.Text();
    // rfind with position 0 can only match at the start, so this checks that the text begins with
    // the tubes and the first pair.
    EXPECT_EQ(text.rfind(R"({"tubes":["REF","HIGHI","SHIELD"],"pairs":[{"a":"REF")", 0), 0u) << text;
    EXPECT_NE(
        text.find(
            R"({"a":"REF","b":"HIGHI","verdict":"series-heater","differences":[{"kind":"heater","field":"Ih","a":"0.3","b":"0.32","note":)"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"a":"REF","b":"SHIELD","verdict":"rewire")"), std::string::npos) << text;
}

// Counts verdicts over the four listed substitute pairs, in an array indexed by EVerdict.
TEST(Compare, VerdictCountsCoverEveryPair) {
    const auto counts = VerdictCounts(ComparePack());
    // REF/SAME6 drop-in, REF/HIGHI series heater, REF/OCTAL different socket, REF/NOPIN unknown.
    std::array<int, VerdictCount> expected{};
    expected[static_cast<std::size_t>(EVerdict::DropIn)] = 1;
    expected[static_cast<std::size_t>(EVerdict::SeriesHeater)] = 1;
    expected[static_cast<std::size_t>(EVerdict::DifferentSocket)] = 1;
    expected[static_cast<std::size_t>(EVerdict::Unknown)] = 1;
    EXPECT_EQ(counts, expected);
}

// The substitute list's checks: the replaced tube gathered once gives what each pair alone gives.
TEST(Compare, CompareWithEachAgreesWithCompareTubes) {
    // Includes REF itself and both tubes with missing data, so the shared gathering of REF is
    // checked on every path.
    const std::vector<std::string> others{"SAME6", "HIGHI", "SHIELD", "OCTAL", "NOPIN", "LOWPA", "WEAKS", "REF"};
    const auto each = CompareWithEach(ComparePack(), "REF", others);
    ASSERT_EQ(each.size(), others.size());
    std::set<EVerdict> verdicts;
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(others[i]);
        const TComparison alone = CompareTubes(ComparePack(), "REF", others[i]);
        EXPECT_EQ(each[i].A, "REF");
        EXPECT_EQ(each[i].B, others[i]);
        EXPECT_EQ(each[i].Verdict, alone.Verdict);
        EXPECT_EQ(NotesText(each[i]), NotesText(alone));
        verdicts.insert(alone.Verdict);
    }
    // Guards the case list itself: with fewer distinct verdicts the agreement would prove little.
    EXPECT_GE(verdicts.size(), 5u) << "the cases must reach several verdicts";
    // An empty list gives an empty result, and one unknown designator anywhere in the list throws.
    EXPECT_TRUE(CompareWithEach(ComparePack(), "REF", {}).empty());
    EXPECT_THROW(CompareWithEach(ComparePack(), "REF", {"SAME6", "6XX9"}), EDataPackError);
}

} // namespace
