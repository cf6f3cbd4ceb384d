#pragma once
// Basing diagrams and base pictures drawn from the pin texts of data/, in black and white.
// Bases are seen from below as in data books: the key or gap at the bottom and the pins
// numbered clockwise from it.

#include "Bitmaps.h"
#include "Sources.h"

#include <string>
#include <vector>

class QImage;

namespace diagrams {

// Where the pins of a base stand: `Positions` equal steps round the pin circle, pin k at
// `FirstAngle` + (k - 1) steps, angles in degrees clockwise from the bottom as seen from below.
struct TBaseGeometry {
    enum class EKey { None, Spigot, LoctalSpigot, Gap, RimPip, Bayonet, IndexLug };
    enum class ELayout { Circle, InLine };
    int Positions = 8;
    int Pins = 8;
    double FirstAngle = 22.5;
    EKey Key = EKey::Spigot;
    ELayout Layout = ELayout::Circle;
    bool HeavyEndPins = false; // the first and last pin are the thick heater pins (UX family)
    double Scale = 1.0;        // pin circle relative to an octal one
    // A base on which a tube carries only the pins it needs (nuvistor: 5 or 7 of 12 places):
    // a basing shows the pins it describes, the base picture `TypicalPins`.
    bool SparsePins = false;
    std::vector<int> TypicalPins;
};

// A pin as a diagram draws it: its number, centre and radius in the picture.
struct TPinSpot {
    int Pin = 0;
    double X = 0, Y = 0, Radius = 0;
};

// The pins a basing diagram draws and where (the same for every basing on one base, except
// on bases of `SparsePins` and of several sizes).
std::vector<TPinSpot> BasingPinSpots(const packtool::TBasingRec& basing);
// Centre of the base in a basing diagram.
constexpr double DiagramCentreX = 150, DiagramCentreY = 146;

// Geometry of a base by name; `pinsUsed` is the highest pin number a basing describes, which
// sets the pin count of bases that come in several sizes (subminiature, acorn, unknown ones).
TBaseGeometry GeometryOf(const std::string& base, int pinsUsed);

// The basing diagram, at most 300 by 280 pixels.
datapack::TMonoBitmap DrawBasing(const packtool::TBasingRec& basing);
// The small picture of a base, at most 120 by 120 pixels.
datapack::TMonoBitmap DrawBase(const std::string& base);

// Black where a pixel is darker than middle grey: the pictures carry no grey.
datapack::TMonoBitmap Threshold(const QImage& image);

// Draws every basing and base of `dataDir` into `outDir` as <name>.pbm; returns the number of
// pictures written. Problems of the sources are left to the pack builder to report.
int DrawAll(const std::filesystem::path& dataDir, const std::filesystem::path& outDir);

} // namespace diagrams
