// The picture generator: bases drawn as data books show them, every picture of the shipped
// sources within its size and stored in the pack exactly as drawn, and the same pictures
// from every run.
#include "Builder.h"
#include "Diagrams.h"
#include "Loader.h"
#include "PackCommands.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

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
        {"Octal", 8, false, false},      {"Loctal", 8, false, false},   {"Rimlock", 8, false, false},
        {"Noval", 9, true, false},       {"Magnoval", 9, true, false},  {"Novar", 9, true, false},
        {"B7G", 7, true, false},         {"Septar", 7, true, false},    {"Compactron", 12, true, false},
        {"UX4", 4, false, true},         {"UX5", 5, false, true},       {"UX6", 6, false, true},
        {"UX7", 7, false, true},         {"Giant 5-pin", 5, false, true}, {"Jumbo 4-pin", 4, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Base);
        const TBaseGeometry g = diagrams::GeometryOf(c.Base, 0);
        EXPECT_EQ(g.Pins, c.Pins);
        EXPECT_EQ(g.HeavyEndPins, c.HeavyHeaterPins);
        const double step = 360.0 / g.Positions;
        const double first = g.FirstAngle, last = g.FirstAngle + step * (g.Pins - 1);
        EXPECT_GT(first, 0);
        EXPECT_LT(first, 90);             // pin 1 left of the bottom
        EXPECT_LT(last, 360);             // the last pin right of it: clockwise numbering
        EXPECT_DOUBLE_EQ(first, 360 - last); // key or gap centred at the bottom
        EXPECT_DOUBLE_EQ(360 - last + first, c.Gap ? 2 * step : step);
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
