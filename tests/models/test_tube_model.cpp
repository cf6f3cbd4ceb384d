// The anode characteristics core: the model against the published equations, its
// derivatives, the operating point solver against hand-worked stages and unusable input,
// the family of curves, and which model and ratings a tube of the database is shown with.
#include "Fixtures.h"
#include "OperatingPoint.h"
#include "TubeCurves.h"
#include "TubeModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tubemodel;

namespace {

// Parameter sets as published (N. Koren, Glass Audio 8/5, 1996, Table 1).
TTubeModel Triode(const char* name, double mu, double ex, double kg1, double kp, double kvb) {
    return {name, EModelKind::Triode, {mu, ex, kg1, 0, kp, kvb}, "test", ""};
}
TTubeModel Pentode(const char* name, double mu, double ex, double kg1, double kg2, double kp, double kvb) {
    return {name, EModelKind::Pentode, {mu, ex, kg1, kg2, kp, kvb}, "test", ""};
}
const TTubeModel T12AX7 = Triode("12AX7", 100, 1.4, 1060, 600, 300);
const TTubeModel T12AU7 = Triode("12AU7", 21.5, 1.3, 1180, 84, 300);
const TTubeModel T300B = Triode("300B", 3.95, 1.4, 1550, 65, 300);
const TTubeModel TEL34 = Pentode("EL34", 11, 1.35, 650, 4200, 60, 24);
const TTubeModel TKT88 = Pentode("KT88", 8.8, 1.35, 730, 4200, 32, 16);

void ExpectNear(double actual, double expected, double relative, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * relative) << what;
}

} // namespace

// Expected currents worked out from the published equations with a pocket calculator
// (E1 = Va/KP ln(1 + exp(KP (1/MU + Vg / sqrt(KVB + Va^2)))), Ia = 2 E1^EX / KG1, and the
// pentode's form with Vg2 and atan(Va/KVB)), not with this code.
TEST(TubeModel, AnodeCurrentFollowsThePublishedEquations) {
    struct TCase {
        const TTubeModel& Model;
        double Va, Vg, Vg2, IaMilliamps, Ig2Milliamps;
    };
    const TCase cases[] = {
        {T12AX7, 250, -2, 0, 0.951803, 0},
        {T12AX7, 100, 0, 0, 1.887882, 0},
        {T12AX7, 300, -1, 0, 5.016636, 0},
        {T12AX7, 200, -3.5, 0, 0.000779849, 0},
        {T12AU7, 250, -8.5, 0, 10.39396, 0},
        {T300B, 300, -61, 0, 58.37910, 0},
        {TEL34, 250, -13.5, 250, 96.96174, 4.781892},
        {TEL34, 50, -10, 250, 109.3382, 7.381480},
        {TKT88, 400, -30, 300, 78.58732, 1.594805},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Model.Designator + " at Va " + std::to_string(c.Va) + ", Vg " + std::to_string(c.Vg));
        ExpectNear(1000 * AnodeCurrent(c.Model, c.Va, c.Vg, c.Vg2), c.IaMilliamps, 1e-5, "Ia");
        ExpectNear(1000 * ScreenCurrent(c.Model, c.Vg, c.Vg2), c.Ig2Milliamps, 1e-5, "Ig2");
    }
    // No anode voltage, no screen voltage, far beyond cut-off: no current, and no NaN on the way.
    EXPECT_EQ(AnodeCurrent(T12AX7, 0, -1), 0);
    EXPECT_EQ(AnodeCurrent(T12AX7, -50, 0), 0);
    EXPECT_EQ(AnodeCurrent(TEL34, 250, -10, 0), 0);
    EXPECT_EQ(AnodeCurrent(T12AX7, 250, -1000), 0);
    EXPECT_EQ(ScreenCurrent(TEL34, -30, 250), 0);
    EXPECT_EQ(ScreenCurrent(T12AX7, 0, 250), 0);
}

// gm, ra and mu from the derivatives agree with difference quotients of the current.
TEST(TubeModel, SmallSignalFiguresAreTheCurrentsSlopes) {
    struct TCase {
        const TTubeModel& Model;
        double Va, Vg, Vg2;
    };
    const TCase cases[] = {{T12AX7, 200, -1.5, 0}, {T12AX7, 50, -0.2, 0},    {T12AU7, 250, -8.5, 0},
                           {T300B, 350, -70, 0},   {TEL34, 250, -13.5, 250}, {TKT88, 30, -20, 300}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Model.Designator + " at Va " + std::to_string(c.Va));
        const double h = 1e-3;
        const double gm =
            (AnodeCurrent(c.Model, c.Va, c.Vg + h, c.Vg2) - AnodeCurrent(c.Model, c.Va, c.Vg - h, c.Vg2)) / (2 * h);
        const double ga =
            (AnodeCurrent(c.Model, c.Va + h, c.Vg, c.Vg2) - AnodeCurrent(c.Model, c.Va - h, c.Vg, c.Vg2)) / (2 * h);
        const TSmallSignal s = SmallSignal(c.Model, c.Va, c.Vg, c.Vg2);
        ExpectNear(s.Gm, gm, 1e-5, "gm");
        ExpectNear(s.Ra, 1 / ga, 1e-5, "ra");
        ExpectNear(s.Mu, gm / ga, 1e-5, "mu");
    }
    // Near the data sheet's mu of 100 where the 12AX7 is normally used (the fit gives 89.7 there).
    EXPECT_NEAR(SmallSignal(T12AX7, 250, -2).Mu, 100, 15);
    const TSmallSignal off = SmallSignal(T12AX7, 0, -1);
    EXPECT_EQ(off.Gm, 0);
    EXPECT_EQ(off.Mu, 0);
}

// Worked by hand: 12AX7, 300 V supply, 100 kohm load, 1.5 kohm cathode resistor. Halving
// Ia between 0 and 300 V / 101.5 kohm until Ia = I(300 V - Ia 101.5 kohm, -Ia 1.5 kohm) gives
// Ia = 0.97047 mA, so Vg = -1.4557 V and Va = 300 - 98.503 = 201.50 V. Slopes there by
// difference quotients: gm = 1.8349 mA/V, ra = 50.246 kohm, mu = 92.199; gain bypassed
// 92.199 * 100k / 150.246k = 61.37, unbypassed 92.199 * 100k / (150.246k + 93.199 * 1.5k) = 31.79;
// Pa = 201.50 V * 0.97047 mA = 0.19555 W, 19.6 % of 1 W.
TEST(OperatingPoint, TriodeWithCathodeResistorAsWorkedByHand) {
    const TOperatingResult r = SolveOperatingPoint(T12AX7, {300, 100e3, std::nullopt, 1500, 0, 1});
    ASSERT_TRUE(r.Point) << r.Problem;
    const TOperatingPoint& p = *r.Point;
    ExpectNear(p.Va, 201.4976, 1e-3, "Va");
    ExpectNear(p.Ia, 0.970467e-3, 1e-3, "Ia");
    ExpectNear(p.Vg, -1.455701, 1e-3, "Vg");
    ExpectNear(p.Gm, 1.834937e-3, 1e-3, "gm");
    ExpectNear(p.Ra, 50246.48, 1e-3, "ra");
    ExpectNear(p.Mu, 92.19913, 1e-3, "mu");
    ExpectNear(p.GainBypassed, 61.36525, 1e-3, "gain bypassed");
    ExpectNear(p.Gain, 31.78785, 1e-3, "gain");
    ExpectNear(p.Pa, 0.1955468, 1e-3, "Pa");
    ASSERT_TRUE(p.PaMaxPercent);
    ExpectNear(*p.PaMaxPercent, 19.55468, 1e-3, "share of PaMax");
    EXPECT_EQ(p.Ig2, 0);
}

// Fixed bias: 12AX7, 250 V, 100 kohm, -1 V: Ia = 0.93013 mA, Va = 156.99 V; no cathode
// resistor, so both gains are one. Without a known PaMax there is no share.
TEST(OperatingPoint, TriodeWithFixedGridVoltage) {
    const TOperatingResult r = SolveOperatingPoint(T12AX7, {250, 100e3, -1.0, std::nullopt, 0, 0});
    ASSERT_TRUE(r.Point) << r.Problem;
    ExpectNear(r.Point->Va, 156.9873, 1e-3, "Va");
    ExpectNear(r.Point->Ia, 0.9301268e-3, 1e-3, "Ia");
    EXPECT_EQ(r.Point->Vg, -1.0);
    EXPECT_DOUBLE_EQ(r.Point->Gain, r.Point->GainBypassed);
    EXPECT_FALSE(r.Point->PaMaxPercent);
}

// EL34 at 250 V screen, 350 V supply, 3 kohm load, 470 ohm cathode resistor: the screen current
// flows through Rk too. Worked with the same halving in two levels (the grid voltage outside,
// the anode current on the load line inside): Va = 212.15 V, Ia = 39.548 mA, Vg = -19.201 V,
// Ig2 = 1.3050 mA.
TEST(OperatingPoint, PentodeAtAGivenScreenVoltage) {
    TStageCircuit stage{350, 3000, std::nullopt, 470, 250, 25};
    const TOperatingResult r = SolveOperatingPoint(TEL34, stage);
    ASSERT_TRUE(r.Point) << r.Problem;
    const TOperatingPoint& p = *r.Point;
    ExpectNear(p.Va, 212.1544, 1e-3, "Va");
    ExpectNear(p.Ia, 39.54818e-3, 1e-3, "Ia");
    ExpectNear(p.Vg, -19.20102, 1e-3, "Vg");
    ExpectNear(p.Ig2, 1.305042e-3, 1e-3, "Ig2");
    // The point lies on both lines it was solved from.
    ExpectNear(p.Ia, AnodeCurrent(TEL34, p.Va, p.Vg, 250), 1e-6, "on the characteristic");
    ExpectNear(p.Va, 350 - p.Ia * 3000 + p.Vg, 1e-6, "on the load line");
    // A pentode's ra is large: the bypassed gain is close to gm * RL.
    EXPECT_GT(p.Ra, 10 * 3000);
    ExpectNear(p.GainBypassed, p.Gm * 3000, 0.1, "gain bypassed");
    EXPECT_LT(p.Gain, p.GainBypassed);
}

TEST(OperatingPoint, UnusableInputAndNoCrossingAreStatedNotSolved) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* What;
        const TTubeModel& Model;
        TStageCircuit Stage;
        const char* Problem;
    };
    const TCase cases[] = {
        {"no supply", T12AX7, {0, 100e3, std::nullopt, 1500}, "The supply voltage must be greater than 0 V."},
        {"supply not a number",
         T12AX7,
         {nan, 100e3, std::nullopt, 1500},
         "The supply voltage must be greater than 0 V."},
        {"negative load", T12AX7, {300, -1, std::nullopt, 1500}, "The load must be greater than 0 ohm."},
        {"neither bias",
         T12AX7,
         {300, 100e3, std::nullopt, std::nullopt},
         "Give either a grid voltage or a cathode resistor."},
        {"both biases", T12AX7, {300, 100e3, -1.0, 1500}, "Give either a grid voltage or a cathode resistor."},
        {"positive grid",
         T12AX7,
         {300, 100e3, 0.5, std::nullopt},
         "The grid voltage must be 0 V or below: the model does not cover grid current."},
        {"negative cathode resistor",
         T12AX7,
         {300, 100e3, std::nullopt, -10},
         "The cathode resistor must be 0 ohm or more."},
        {"pentode without screen voltage",
         TEL34,
         {300, 3000, -10.0, std::nullopt, 0},
         "The screen voltage must be greater than 0 V."},
        {"cut off all along the load line",
         T12AX7,
         {100, 100e3, -10.0, std::nullopt},
         "No operating point: the tube is cut off all along the load line at this bias."},
        {"pentode cut off",
         TEL34,
         {300, 3000, -80.0, std::nullopt, 250},
         "No operating point: the tube is cut off all along the load line at this bias."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TOperatingResult r = SolveOperatingPoint(c.Model, c.Stage);
        EXPECT_FALSE(r.Point);
        EXPECT_EQ(r.Problem, c.Problem);
    }
    // A cathode resistor of 0 ohm is a grounded cathode: the point at Vg = 0.
    const TOperatingResult grounded = SolveOperatingPoint(T12AX7, {300, 100e3, std::nullopt, 0});
    ASSERT_TRUE(grounded.Point) << grounded.Problem;
    EXPECT_EQ(grounded.Point->Vg, 0);
}

TEST(OperatingPoint, ValuesAsTheUserTypesThem) {
    struct TCase {
        const char* Text;
        std::optional<double> Value;
    };
    const TCase cases[] = {{"300", 300},
                           {" 100k ", 100e3},
                           {"1.5k", 1500},
                           {"2.2M", 2.2e6},
                           {"-1.5", -1.5},
                           {"+250", 250},
                           {"0", 0},
                           {"", std::nullopt},
                           {"k", std::nullopt},
                           {"1,5", std::nullopt},
                           {"1e3", std::nullopt},
                           {"inf", std::nullopt},
                           {"nan", std::nullopt},
                           {"100 k", std::nullopt},
                           {"12V", std::nullopt},
                           {"1.2.3", std::nullopt}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseValue(c.Text), c.Value);
    }
}

TEST(Curves, FamilyAndDissipationLimit) {
    const auto family = CurveFamily(T12AX7, {300, 0.5, 12, 200, 0});
    ASSERT_EQ(family.size(), 12u);
    for (std::size_t k = 0; k < family.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(family[k].Vg, -0.5 * static_cast<double>(k));
        ASSERT_EQ(family[k].Points.size(), 200u);
        EXPECT_EQ(family[k].Points.front().Va, 0);
        EXPECT_DOUBLE_EQ(family[k].Points.back().Va, 300);
        if (k > 0) {
            EXPECT_LT(family[k].Points.back().IaMilliamps, family[k - 1].Points.back().IaMilliamps);
        }
    }
    ExpectNear(CurveFamily(T12AX7, {250, 2, 2, 2, 0})[1].Points[1].IaMilliamps, 0.951803, 1e-5, "-2 V at 250 V");

    // Down to cut-off: every curve shown carries at least 1 % of the top curve's current at VaMax.
    const auto toCutOff = CurveFamily(T12AX7, {300, 0.5, 0, 50, 0});
    ASSERT_GE(toCutOff.size(), 2u);
    EXPECT_LT(toCutOff.size(), static_cast<std::size_t>(MaxCurves));
    const double top = toCutOff.front().Points.back().IaMilliamps;
    EXPECT_GE(toCutOff.back().Points.back().IaMilliamps, 0.01 * top);
    EXPECT_LT(AnodeCurrent(T12AX7, 300, toCutOff.back().Vg - 0.5) * 1000, 0.01 * top);
    EXPECT_TRUE(CurveFamily(T12AX7, {0, 0.5, 12, 200, 0}).empty());
    EXPECT_TRUE(CurveFamily(T12AX7, {300, 0, 12, 200, 0}).empty());

    struct TStep {
        const TTubeModel& Model;
        double VaMax, Vg2, Step;
    };
    for (const TStep& s :
         {TStep{T12AX7, 300, 0, 0.5}, TStep{T300B, 450, 0, 20}, TStep{TEL34, 800, 250, 2}, TStep{T12AU7, 330, 0, 2}}) {
        SCOPED_TRACE(s.Model.Designator);
        EXPECT_DOUBLE_EQ(DefaultGridStep(s.Model, s.VaMax, s.Vg2), s.Step);
    }

    const auto pa = PaMaxCurve(1, 300, 10);
    ASSERT_EQ(pa.size(), 100u);
    EXPECT_DOUBLE_EQ(pa.front().Va, 100);
    EXPECT_DOUBLE_EQ(pa.front().IaMilliamps, 10);
    EXPECT_DOUBLE_EQ(pa.back().Va, 300);
    for (const TPoint& p : pa)
        EXPECT_NEAR(p.Va * p.IaMilliamps, 1000, 1e-9);
    EXPECT_TRUE(PaMaxCurve(0, 300, 10).empty());
    EXPECT_TRUE(PaMaxCurve(1, 300, 2).empty()); // 1 W is reached only beyond 300 V at 2 mA

    EXPECT_EQ(FamilyCsv({{-1, {{0, 0}, {250, 0.5}}}}), "vg_V,va_V,ia_mA\n-1,0,0\n-1,250,0.5\n");
}

TEST(ModelsFile, WrittenAndReadBack) {
    const TModelSet models{TEL34, T12AX7};
    const TModelSet back = ParseModels(FormatModels(models));
    ASSERT_EQ(back.size(), 2u);
    ASSERT_TRUE(FindModel(back, "EL34"));
    EXPECT_EQ(FindModel(back, "EL34")->Kind, EModelKind::Pentode);
    EXPECT_EQ(FindModel(back, "EL34")->P.Kg2, 4200);
    EXPECT_EQ(FindModel(back, "12AX7")->P.Ex, 1.4);
    EXPECT_EQ(FindModel(back, "12AX7")->Source, "test");
    EXPECT_FALSE(FindModel(back, "ECC83"));

    struct TBad {
        const char* Text;
        const char* Error;
    };
    const TBad bad[] = {
        {"", "models file, line 0: empty"},
        {"models\n", "models file, line 1: not a models file"},
        {"zezavo-models 1\n12AX7\ttriode\t100\n", "models file, line 2: expected 10 fields, found 3"},
        {"zezavo-models 1\n12AX7\ttetrode\t1\t1\t1\t0\t1\t1\ts\t\n", "models file, line 2: unknown kind \"tetrode\""},
        {"zezavo-models 1\n12AX7\ttriode\t1\t1.4x\t1\t0\t1\t1\ts\t\n", "models file, line 2: not a number: \"1.4x\""},
    };
    for (const TBad& b : bad) {
        SCOPED_TRACE(b.Text);
        try {
            ParseModels(b.Text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), b.Error);
        }
    }
}

// The sample pack: ECC83 and 7025 are category 0 substitutes of 12AX7, ECC82 of 12AU7;
// 12AT7 is only category 1 to 12AX7.
TEST(Curves, ModelAndRatingsOfADatabaseTube) {
    const auto pack = fixtures::LoadSample();
    const TModelSet models{T12AX7, T12AU7};
    struct TCase {
        const char* Tube;
        const char* Owner; // nullptr: no model
    };
    for (const TCase& c : {TCase{"12AX7", "12AX7"}, TCase{"ECC83", "12AX7"}, TCase{"7025", "12AX7"},
                           TCase{"ECC82", "12AU7"}, TCase{"12AT7", nullptr}, TCase{"5Y3-GT", nullptr}}) {
        SCOPED_TRACE(c.Tube);
        const TModelChoice choice = ModelFor(*pack, models, c.Tube);
        if (!c.Owner) {
            EXPECT_FALSE(choice.Model);
            EXPECT_NE(choice.Problem.find(std::string("of ") + c.Tube + ": no published parameter set"),
                      std::string::npos)
                << choice.Problem;
            continue;
        }
        ASSERT_TRUE(choice.Model) << choice.Problem;
        EXPECT_EQ(choice.Owner, c.Owner);
        EXPECT_EQ(choice.Model->Designator, c.Owner);
        EXPECT_EQ(choice.Borrowed(c.Tube), std::string(c.Tube) != c.Owner);
    }

    const TRatingValue pa = LargestRating(*pack, "12AX7", "PaMax");
    ASSERT_TRUE(pa.Value);
    EXPECT_EQ(*pa.Value, 1);
    EXPECT_EQ(pa.Text("W"), "1 W, the largest of 2 ratings rows of 12AX7");
    EXPECT_EQ(LargestRating(*pack, "12AU7", "PaMax").Text("W"), "2.75 W, from the ratings of 12AU7");
    EXPECT_EQ(LargestRating(*pack, "5Y3-GT", "PaMax").Text("W"), "not rated");

    // ECC83 has no ratings rows: it is drawn with 12AX7's model and 12AX7's limits.
    const TCurvesView v = GatherCurves(*pack, models, "ECC83");
    ASSERT_TRUE(v.Choice.Model);
    EXPECT_EQ(v.PaMax.Tube, "12AX7");
    EXPECT_EQ(v.Range.VaMax, 300);
    EXPECT_DOUBLE_EQ(v.Range.VgStep, 0.5);
    EXPECT_FALSE(v.Curves.empty());
    ASSERT_FALSE(v.PaMaxLine.empty());
    EXPECT_NEAR(v.PaMaxLine.back().Va * v.PaMaxLine.back().IaMilliamps, 1000, 1e-9);
    const TCurvesView asked = GatherCurves(*pack, models, "12AX7", {400.0, 0.5, std::nullopt});
    EXPECT_EQ(asked.Range.VaMax, 400);
    EXPECT_EQ(asked.Range.VgStep, 0.5);
    const TCurvesView none = GatherCurves(*pack, models, "5Y3-GT");
    EXPECT_FALSE(none.Choice.Model);
    EXPECT_TRUE(none.Curves.empty());
    EXPECT_ANY_THROW(GatherCurves(*pack, models, "NOSUCH"));
}
