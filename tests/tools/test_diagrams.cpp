// The picture generator: bases drawn as data books show them, every picture of the shipped
// sources within its size and stored in the pack exactly as drawn, and the same pictures
// from every run.
#include "Bases.h"
#include "Builder.h"
#include "Diagrams.h"
#include "Loader.h"
#include "PackCommands.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <unistd.h>

using namespace datapack;
using diagrams::TBaseGeometry;
namespace fs = std::filesystem;

namespace {

const fs::path ShippedData = SHIPPED_DATA_DIR;

fs::path TempDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("zezavo-diagrams-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int BlackIn(const TMonoBitmap& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1 && y < p.Height; ++y)
        for (int x = x0; x < x1 && x < p.Width; ++x)
            n += p.Black(x, y) ? 1 : 0;
    return n;
}

} // namespace

// Seen from below as in data books: the key or gap at the bottom, centred, pin 1 on its
// left and the pins numbered clockwise; a gap takes the room of one missing pin.
TEST(Diagrams, BasesStandAsDataBooksShowThem) {
    struct TCase {
        const char* Base;
        int Pins;
        bool Gap;
        bool HeavyHeaterPins;
    } cases[] = {
        {"Octal", 8, false, false},      {"Loctal", 8, false, false},
        {"Rimlock", 8, false, false},    {"Noval", 9, true, false},
        {"Magnoval", 9, true, false},    {"Novar", 9, true, false},
        {"B7G", 7, true, false},         {"Septar", 7, true, false},
        {"Compactron", 12, true, false}, {"UX4", 4, false, true},
        {"UX5", 5, false, true},         {"UX6", 6, false, true},
        {"UX7", 7, false, true},         {"Giant 5-pin", 5, false, true},
        {"Jumbo 4-pin", 4, false, true}, {"Super Jumbo 4-pin", 4, false, true},
        {"Nuvistor", 12, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Base);
        const TBaseGeometry g = diagrams::GeometryOf(c.Base, 0);
        EXPECT_EQ(g.Pins, c.Pins);
        EXPECT_EQ(g.HeavyEndPins, c.HeavyHeaterPins);
        const double step = 360.0 / g.Positions;
        const double first = g.FirstAngle, last = g.FirstAngle + step * (g.Pins - 1);
        EXPECT_GT(first, 0);
        EXPECT_LT(first, 90);                // pin 1 left of the bottom
        EXPECT_LT(last, 360);                // the last pin right of it: clockwise numbering
        EXPECT_DOUBLE_EQ(first, 360 - last); // key or gap centred at the bottom
        EXPECT_DOUBLE_EQ(360 - last + first, c.Gap ? 2 * step : step);
    }
}

// Every base lint accepts is drawn: a basing that describes each of its pins shows each pin
// at its place (ringed in black, numbered clockwise from the bottom, pin 1 left of it, the
// key or gap centred at the bottom), with as many pins as lint allows; a gap is an empty
// place, a key a mark on the bottom axis, and a nuvistor shows only the pins a tube has.
TEST(Diagrams, EveryKnownBaseDrawsItsPinsWhereTheyBelong) {
    // What marks the bottom of each base in the data books.
    enum class EMark { Gap, KeyAtBottom, BayonetAtSide, Nothing };
    const std::map<std::string, EMark> marks = {
        {"Octal", EMark::KeyAtBottom},
        {"Loctal", EMark::KeyAtBottom},
        {"Rimlock", EMark::KeyAtBottom},
        {"Nuvistor", EMark::KeyAtBottom},
        {"Noval", EMark::Gap},
        {"Magnoval", EMark::Gap},
        {"Novar", EMark::Gap},
        {"B7G", EMark::Gap},
        {"Septar", EMark::Gap},
        {"Compactron", EMark::Gap},
        {"Jumbo 4-pin", EMark::BayonetAtSide},
        {"Super Jumbo 4-pin", EMark::BayonetAtSide},
        {"UX4", EMark::Nothing},
        {"UX5", EMark::Nothing},
        {"UX6", EMark::Nothing},
        {"UX7", EMark::Nothing},
        {"Giant 5-pin", EMark::Nothing},
        {"Subminiature", EMark::Nothing},
        {"Acorn", EMark::Nothing},
    };
    for (const packtool::TBaseInfo& base : packtool::KnownBases()) {
        SCOPED_TRACE(base.Name);
        ASSERT_TRUE(marks.count(base.Name)) << "say how the data books mark the bottom of this base";
        const EMark mark = marks.at(base.Name);
        const TBaseGeometry g = diagrams::GeometryOf(base.Name, base.Pins == 0 ? 5 : base.Pins);
        if (base.Pins > 0) {
            EXPECT_EQ(g.Pins, base.Pins) << "lint and the generator disagree on the pin count";
        }
        const std::vector<int> wanted = g.SparsePins ? g.TypicalPins : [&] {
            std::vector<int> all;
            for (int pin = 1; pin <= g.Pins; ++pin)
                all.push_back(pin);
            return all;
        }();
        packtool::TBasingRec b;
        b.Name = "X";
        b.Base = base.Name;
        for (int pin : wanted)
            b.Pins[static_cast<std::size_t>(pin + 1)] = "h";
        const TMonoBitmap picture = diagrams::DrawBasing(b);
        const std::vector<diagrams::TPinSpot> spots = diagrams::BasingPinSpots(b);
        std::vector<int> drawn;
        for (const auto& s : spots)
            drawn.push_back(s.Pin);
        EXPECT_EQ(drawn, wanted);

        const double cx = diagrams::DiagramCentreX, cy = diagrams::DiagramCentreY;
        auto blackAt = [&](double x, double y) {
            return picture.Black(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        };
        for (const auto& s : spots) {
            SCOPED_TRACE(s.Pin);
            int ring = 0;
            for (int k = 0; k < 24; ++k) {
                const double a = 2 * std::numbers::pi * k / 24;
                bool hit = false;
                for (double r = s.Radius - 1; r <= s.Radius + 1; r += 1)
                    hit = hit || blackAt(s.X + r * std::cos(a), s.Y + r * std::sin(a));
                ring += hit ? 1 : 0;
            }
            EXPECT_GE(ring, 20) << "no pin drawn at " << s.X << "," << s.Y;
        }
        if (g.Layout == TBaseGeometry::ELayout::InLine) {
            for (std::size_t i = 1; i < spots.size(); ++i)
                EXPECT_GT(spots[i].X, spots[i - 1].X); // leads numbered left to right
            continue;
        }
        // Angle clockwise from the bottom, as the base is seen from below.
        auto angle = [&](const diagrams::TPinSpot& s) {
            const double a = std::atan2(cx - s.X, s.Y - cy) * 180 / std::numbers::pi;
            return a < 0 ? a + 360 : a;
        };
        ASSERT_FALSE(spots.empty());
        const double first = angle(spots.front()), last = angle(spots.back());
        EXPECT_GT(first, 0);
        EXPECT_LT(first, 90);
        if (g.SparsePins) {
            // Twelve equal places, the lug between 12 and 1: a pin stands in its own place, not
            // closed up with its neighbours.
            for (const auto& s : spots)
                EXPECT_NEAR(angle(s), 30 * (s.Pin - 0.5), 0.5) << "pin " << s.Pin;
        } else {
            EXPECT_NEAR(first, 360 - last, 0.5);
        }
        double widest = 360 - last + first;
        for (std::size_t i = 1; i < spots.size(); ++i) {
            const double step = angle(spots[i]) - angle(spots[i - 1]);
            EXPECT_GT(step, 0) << "pins " << spots[i - 1].Pin << " and " << spots[i].Pin << " not clockwise";
            if (!g.SparsePins) {
                EXPECT_LE(step, widest + 0.5) << "the widest space is not at the bottom";
            }
        }
        const double radius = std::hypot(spots.front().X - cx, spots.front().Y - cy);
        const double bottomY = cy + radius; // the place on the pin circle straight below the centre
        int keyMark = 0;
        for (double y = cy + 20; y <= cy + radius + 30; y += 1)
            for (double x = cx - 3; x <= cx + 3; x += 1)
                keyMark += blackAt(x, y) ? 1 : 0;
        // Solid black just outside the rim on the left, level with the centre: the bayonet pin
        // of the shell. The rim is found straight below the centre, where these bases have no pin.
        double rim = radius;
        while (rim < radius + 40 && !blackAt(cx, cy + rim))
            rim += 1;
        int sideMark = 0;
        for (double y = cy - 2; y <= cy + 2; y += 1)
            for (double x = cx - rim - 7; x <= cx - rim - 3; x += 1)
                sideMark += blackAt(x, y) ? 1 : 0;
        switch (mark) {
        case EMark::Gap: {
            EXPECT_NEAR(widest, 2 * 360.0 / g.Positions, 0.5) << "no gap of one missing pin at the bottom";
            int inGap = 0;
            for (double dy = -6; dy <= 6; dy += 1)
                for (double dx = -6; dx <= 6; dx += 1)
                    inGap += blackAt(cx + dx, bottomY + dy) ? 1 : 0;
            EXPECT_EQ(inGap, 0) << "a pin drawn in the gap";
            EXPECT_LE(keyMark, 25); // the rim only
            break;
        }
        case EMark::KeyAtBottom:
            EXPECT_GE(keyMark, 45) << "no key on the bottom axis";
            break;
        case EMark::BayonetAtSide:
            EXPECT_LE(keyMark, 25);
            EXPECT_EQ(sideMark, 25) << "no bayonet pin";
            break;
        case EMark::Nothing:
            EXPECT_LE(keyMark, 25);
            EXPECT_LT(sideMark, 25);
            break;
        }
    }
}

// Every generated picture of the shipped sources fits its box, and the pack holds it
// exactly as the generator drew it; a second run draws the same files.
TEST(Diagrams, ShippedPicturesDecodeToWhatWasDrawn) {
    const fs::path a = TempDir("a"), b = TempDir("b");
    const int drawn = diagrams::DrawAll(ShippedData, a);
    ASSERT_GT(drawn, 0);
    EXPECT_EQ(diagrams::DrawAll(ShippedData, b), drawn);
    for (const auto& entry : fs::directory_iterator(a))
        EXPECT_EQ(packtool::ReadFileBytes(entry.path()), packtool::ReadFileBytes(b / entry.path().filename()))
            << entry.path().filename();

    packtool::TDiagnostics errors;
    const auto bytes = packtool::BuildPack(ShippedData, a, errors);
    std::string messages;
    for (const auto& e : errors)
        messages += e.Text() + "\n";
    ASSERT_TRUE(bytes) << messages;
    EXPECT_EQ(packtool::BuildPack(ShippedData, b, errors), bytes); // same pictures, same pack
    TDataPack pack;
    ASSERT_TRUE(LoadDataPack(pack, *bytes).Ok);
    for (const THuffmanEntry& e : pack.HuffmanTable)
        EXPECT_LE(e.Length, 25) << "run length " << e.RunLength; // the decoder reads codes of at most 25 bits

    const packtool::TSources src = packtool::ReadSources(ShippedData, errors);
    std::set<std::string> bases;
    int checked = 0;
    for (const auto& basing : src.Basings) {
        SCOPED_TRACE(basing.Name);
        const TMonoBitmap picture = diagrams::DrawBasing(basing);
        EXPECT_LE(picture.Width, packtool::DiagramWidth);
        EXPECT_LE(picture.Height, packtool::DiagramHeight);
        TMonoBitmap decoded;
        ASSERT_TRUE(pack.DecodeBitmap(basing.Name, decoded));
        EXPECT_TRUE(decoded == picture);
        bases.insert(basing.Base);
        ++checked;
    }
    for (const std::string& base : bases) {
        SCOPED_TRACE(base);
        const TMonoBitmap picture = diagrams::DrawBase(base);
        EXPECT_LE(picture.Width, packtool::BasePictureWidth);
        EXPECT_LE(picture.Height, packtool::BasePictureHeight);
        TMonoBitmap decoded;
        ASSERT_TRUE(pack.DecodeBitmap(base, decoded));
        EXPECT_TRUE(decoded == picture);
        ++checked;
    }
    EXPECT_EQ(checked, drawn);
    fs::remove_all(a.parent_path());
}

// The diagram shows what the basing says: a top cap above the base, each pin's function
// beside its pin, and nothing where a pin has no function.
TEST(Diagrams, TopCapsAndPinFunctionsAreDrawn) {
    packtool::TBasingRec plain;
    plain.Name = "8N";
    plain.Base = "Octal";
    const TMonoBitmap bare = diagrams::DrawBasing(plain);

    packtool::TBasingRec capped = plain;
    capped.Pins[0] = "a";
    const TMonoBitmap withCap = diagrams::DrawBasing(capped);
    EXPECT_EQ(BlackIn(bare, 0, 0, bare.Width, 30), 0);
    EXPECT_GT(BlackIn(withCap, 0, 0, withCap.Width, 30), 20);

    // Pin 3 of an octal base stands on the left, level with the spigot, so its text goes left of the rim.
    packtool::TBasingRec described = plain;
    described.Pins[2 + 2] = "g3";
    const TMonoBitmap withText = diagrams::DrawBasing(described);
    EXPECT_EQ(BlackIn(bare, 0, 60, 60, 160), 0);
    EXPECT_GT(BlackIn(withText, 0, 60, 60, 160), 10);
    EXPECT_EQ(BlackIn(withText, 240, 60, withText.Width, 160), 0); // nothing beside the pins on the right
}

int main(int argc, char** argv) {
    // The painter needs a GUI application; a test has no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
