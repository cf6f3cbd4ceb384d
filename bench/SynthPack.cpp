/*
 * Builds a full-scale, deterministic data pack content from one seed, then either returns it,
 * packs it with WritePack, or summarises a packed image by loading it back. A single TRandom, a
 * Mersenne Twister read only through its own modulo helpers, feeds every step of SynthContent in a
 * fixed order: basings, designators and tube entries, substitutes, rating and short rows, sites
 * and sheet links, then bitmaps. MakeDesignators supplies the designators as sorted, de-duplicated
 * families. RatingCells and ShortCells supply the row cells. BasePicture and Diagram draw the
 * pictures on a TCanvas. Every later value depends on how many numbers were drawn before it, so
 * adding, removing or reordering any draw changes the whole output for a given seed.
 */
#include "SynthPack.h"

#include "Loader.h"
#include "TextFuncs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

namespace synthpack {

using namespace datapack;

namespace {

// mt19937 is specified bit for bit; the standard distributions are not, so the
// generator draws through its own helpers to stay the same on every library.
class TRandom {
public:
    explicit TRandom(unsigned seed) : Engine(seed) {}
    // Reduces one engine output modulo n, giving 0..n-1. For n of 0 or 1 it returns 0 without
    // drawing, so such calls leave the engine state, and every later value, untouched.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Engine() % static_cast<uint32_t>(n)); }
    // Inclusive at both ends: Range(5, 120) can return 5 or 120, through Below(116).
    int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Chance(25) is true when a draw in 0..99 is below 25, so Chance(0) is never true and
    // Chance(100) always is.
    bool Chance(int percent) { return Below(100) < percent; }
    // Each slot is equally likely, so a repeated entry weights the pick by how often it appears.
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }
    template <typename T> const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }
    template <typename T> void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }

private:
    // The only state, and one engine is made per SynthContent call, so the sequence depends on the
    // seed alone.
    std::mt19937 Engine;
};

std::string Letters(TRandom& r, const char* alphabet, int n) {
    const std::string a(alphabet);
    std::string s;
    for (int i = 0; i < n; ++i)
        s += a[static_cast<std::size_t>(r.Below(static_cast<int>(a.size())))];
    return s;
}

// ---------------------------------------------------------------------------
// Designators: families of real-looking type names, each base name with some of
// the variants that the packed suffixes exist for.

const char* const UsHeaters[] = {"1",  "2",  "3",  "5",  "6",  "6",  "6",  "6", "7",
                                 "12", "12", "14", "17", "19", "25", "35", "50"};
// Appended straight to the base, so each entry carries its own hyphen or space. "-GT" appears
// twice, which doubles its weight.
const char* const UsVariants[] = {"-G",   "-GT", "-GT", "-A",       "-A",    "-B", "-GTA",
                                  "-GTB", "W",   "WA",  "-G (RAF)", "-GT/G", "Y"};
// "E" fills four of the fifteen slots, so about a quarter of European bases start with it.
const char* const EuFirst[] = {"A", "C", "D", "E", "E", "E", "E", "G", "H", "K", "P", "P", "U", "X", "Y"};
const char* const EuVariants[] = {"-A", " (RAF)", "S", "T", "/6", "-G"};
const char* const SovietKinds[] = {"N", "P", "Zh", "K", "S", "F", "D", "Ts", "E", "I", "Kh"};
const char* const SovietEnds[] = {"P", "S", "B", "A", "G"};
const char* const SovietVariants[] = {"-E", "-EV", "-V", "-I", "-DR", "-K"};

// Heater figure, one or two letters, then 1..99. For example 6 + SN + 7 gives 6SN7.
std::string UsBase(TRandom& r) {
    std::string s = r.Pick(UsHeaters);
    s += Letters(r, "ABCDEFGHJKLMNPQRSTUVWXYZ", r.Range(1, 2));
    s += std::to_string(r.Range(1, 99));
    return s;
}

// First letter, one to three more, then a number: 70% of the time two digits (10..99), otherwise
// three (100..999).
std::string EuBase(TRandom& r) {
    std::string s = r.Pick(EuFirst);
    s += Letters(r, "ABCDEFHKLMNYZ", r.Range(1, 3));
    s += std::to_string(r.Chance(70) ? r.Range(10, 99) : r.Range(100, 999));
    return s;
}

// Inserts the base, then 0..maxExtra variant picks. Variants drawn twice, or names already
// present, collapse in the set, so a family adds at most maxExtra + 1 new names, possibly none.
void AddFamily(TRandom& r, std::set<std::string>& out, const std::string& base, const char* const* variants,
               int variantCount, int maxExtra) {
    out.insert(base);
    const int extra = r.Below(maxExtra + 1);
    for (int i = 0; i < extra; ++i)
        out.insert(base + variants[r.Below(variantCount)]);
}

// Adds families until the set holds at least count names, and duplicates never count toward that
// total. Being a std::set, the result is in byte-wise string order, not in the order the families
// were drawn.
std::vector<std::string> MakeDesignators(TRandom& r, int count) {
    std::set<std::string> names;
    // The tubes the program lists first, whose search keys begin with "0".
    for (const char* d :
         {"0A2",   "0A2-A", "0A3", "0A3-G", "0A4-G", "0A5",   "0B2",   "0B3", "0B3-GT", "0C2",  "0C3", "0C3-G", "0D3",
          "0D3-G", "0E3",   "0G3", "0Y4-G", "0Z4",   "0Z4-A", "0Z4-G", "01A", "01-A",   "00-A", "010", "020"})
        names.insert(d);
    while (static_cast<int>(names.size()) < count) {
        // One draw in 0..99 picks the kind: below 40 US style (40%), 40..61 European (22%), 62..79
        // industrial numbers (18%), 80..87 military prefixes (8%), 88..94 Soviet style (7%), and
        // the rest transmitting types (5%).
        const int kind = r.Below(100);
        if (kind < 40) {
            AddFamily(r, names, UsBase(r), UsVariants, std::size(UsVariants), 5);
        } else if (kind < 62) {
            AddFamily(r, names, EuBase(r), EuVariants, std::size(EuVariants), 2);
        } else if (kind < 80) {
            // Industrial and special-quality numbers; many end in 00, 10, 20 or 50.
            int n;
            if (r.Chance(25)) {
                const int hundreds = r.Range(50, 89);
                // For example, hundreds 65 and a pick of 50 give 6550.
                n = hundreds * 100 + r.Pick({0, 10, 20, 50});
            } else {
                n = r.Range(5500, 8999);
            }
            static const char* const vars[] = {"-A", "W", "WA", "-G", "A", "B"};
            AddFamily(r, names, std::to_string(n), vars, std::size(vars), 2);
        } else if (kind < 88) {
            static const char* const mil[] = {"VT", "CV", "VR", "VU", "VS", "NR", "ATP"};
            std::string s = r.Pick(mil);
            // Chance is drawn first, as Range's argument, so half the numbers stay within 1..999
            // and the other half reach up to 9999.
            s += std::to_string(r.Range(1, r.Chance(50) ? 999 : 9999));
            static const char* const vars[] = {" (RAF)", " (RAF)", "-A", "A", "B", "-G"};
            AddFamily(r, names, s, vars, std::size(vars), 3);
        } else if (kind < 95) {
            // Heater figure, a kind letter group, 1..49, then an ending letter: 6 + N + 1 + P
            // gives 6N1P.
            std::string s = std::to_string(r.Pick({1, 2, 4, 6, 6, 6, 12}));
            s += r.Pick(SovietKinds);
            s += std::to_string(r.Range(1, 49));
            s += r.Pick(SovietEnds);
            AddFamily(r, names, s, SovietVariants, std::size(SovietVariants), 2);
        } else {
            // Transmitting and special types: "4-400A", "QQE03/12", "2C39A", "813".
            std::string s;
            switch (r.Below(4)) {
            case 0:
                s = std::to_string(r.Range(2, 5)) + "-";
                // Multiples of 50 from 50 to 500. For example 4, then 8 * 50, then A gives 4-400A.
                s += std::to_string(r.Range(1, 10) * 50);
                s += r.Pick({"A", "B", "Z", "F"});
                break;
            case 1:
                // For example 3 and 12 give QQE3/12.
                s = "QQE" + std::to_string(r.Range(2, 6)) + "/";
                s += std::to_string(r.Range(5, 40));
                break;
            case 2:
                s = std::to_string(r.Range(1, 9));
                s += Letters(r, "CDEX", 1);
                s += std::to_string(r.Range(10, 99)) + "A";
                break;
            default:
                s = std::to_string(r.Range(100, 999));
                break;
            }
            static const char* const vars[] = {"-A", "A", " (RAF)", "-G"};
            AddFamily(r, names, s, vars, std::size(vars), 1);
        }
    }
    std::vector<std::string> v(names.begin(), names.end());
    // The set is sorted, so shrinking to count drops the names that sort last, whichever family
    // they came from. It also cuts down the 25 fixed names when count is below 25.
    v.resize(static_cast<std::size_t>(count)); // a last family may overshoot
    return v;
}

// ---------------------------------------------------------------------------
// Pictures

struct TCanvas {
    // The drawn pixels. The canvas only ever sets pixels black.
    TMonoBitmap P;
    TCanvas(int w, int h) { P.Resize(w, h); }
    // Clips silently, so pins, numbers and electrode bars that fall past an edge are simply cut.
    void Dot(int x, int y) {
        if (x >= 0 && y >= 0 && x < P.Width && y < P.Height) P.SetBlack(x, y, true);
    }
    // Tests every pixel of the canvas against the band r - thick ≤ distance ≤ r. Each call
    // therefore costs width times height hypot calls, whatever the ring's size.
    void Ring(double cx, double cy, double r, double thick) {
        for (int y = 0; y < P.Height; ++y)
            for (int x = 0; x < P.Width; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d <= r && d >= r - thick) Dot(x, y);
            }
    }
    // With thick = r + 1 the lower bound is -1, so every pixel within distance r passes and the
    // ring becomes a filled disc.
    void Disc(double cx, double cy, double r) { Ring(cx, cy, r, r + 1); }
    // Integer error-term line for every direction. dy is kept negative so that one err value
    // steers both the x and the y steps, and both ends are plotted. From (0,0) to (3,1): dx 3, dy
    // -1, err starts at 2, and the points plotted are (0,0), (1,0), (2,1), (3,1).
    void Line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Dot(x0, y0);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Corners are inclusive. With fill false, only the four edges are drawn.
    void Box(int x0, int y0, int x1, int y1, bool fill) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (fill || y == y0 || y == y1 || x == x0 || x == x1) Dot(x, y);
    }
    // A 5 by 7 glyph whose pattern follows from the character, standing in for lettering.
    void Glyph(int x, int y, char c) {
        // The character's code times a fixed constant seeds a local state. Each of the 35 cells
        // advances it by one linear congruential step, and bit 16 decides the pixel. A character
        // therefore always gives the same pattern, and TRandom is never drawn from here.
        uint32_t h = static_cast<uint32_t>(static_cast<unsigned char>(c)) * 2654435761u;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                h = h * 1103515245u + 12345u;
                if ((h >> 16) & 1) Dot(x + col, y + row);
            }
    }
    // Advances 6 pixels per character: 5 for the glyph and 1 of space.
    void Text(int x, int y, const std::string& s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            Glyph(x + static_cast<int>(i) * 6, y, s[i]);
    }
};

// Bottom view of a base: outline, pins in a circle, a key, the base's name.
TMonoBitmap BasePicture(TRandom& r, const std::string& name, int pins) {
    // The two sizes are separate declarators, which are evaluated in order, so w is always drawn
    // before h.
    const int w = r.Range(80, 120), h = r.Range(80, 120);
    TCanvas c(w, h);
    // Example: w 100 and h 90 give the centre (50, 49) and radius 33. The centre sits 4 pixels
    // low, leaving the top rows for the name.
    const double cx = w / 2.0, cy = h / 2.0 + 4, rad = std::min(w, h) / 2.0 - 12;
    c.Ring(cx, cy, rad, 2);
    // A filled centre spot of a quarter of the radius.
    c.Disc(cx, cy, rad / 4);
    const double pi = std::acos(-1.0);
    for (int p = 0; p < pins; ++p) {
        // Pins take pins + 1 equal slots, starting half a slot in, so the step from the last pin
        // back to the first is two slots wide and marks the key. For 8 pins the step is 40 degrees
        // and that gap is 80.
        const double a = 2 * pi * (p + 0.5) / (pins + 1) + pi / 2;
        // Pin dots sit at 65% of the outline radius and have a drawn radius of 2..4.
        c.Disc(cx + std::cos(a) * rad * 0.65, cy + std::sin(a) * rad * 0.65, r.Range(2, 4));
    }
    // Cuts the name to what fits when starting at x = 2. For w 100, 100/6 - 1 = 15 characters, so
    // the text ends at x = 91.
    c.Text(2, 1, name.substr(0, static_cast<std::size_t>(w / 6 - 1)));
    return c.P;
}

// A basing diagram: the base circle, numbered pins wired to electrode symbols, a caption.
TMonoBitmap Diagram(TRandom& r, const std::string& name, int pins, int w, int h) {
    TCanvas c(w, h);
    // The radius leaves 22 pixels of margin so that pin numbers at rad + 12 stay mostly inside. A
    // 300 by 280 canvas gives the centre (150, 148) and radius 118.
    const double cx = w / 2.0, cy = h / 2.0 + 8, rad = std::min(w, h) / 2.0 - 22;
    c.Ring(cx, cy, rad, r.Range(1, 3));
    const double pi = std::acos(-1.0);
    for (int p = 0; p < pins; ++p) {
        const double a = 2 * pi * (p + 0.5) / (pins + 1) + pi / 2;
        // Uses the same slot spacing as BasePicture, but the pins sit on the ring itself.
        const int px = static_cast<int>(cx + std::cos(a) * rad), py = static_cast<int>(cy + std::sin(a) * rad);
        c.Disc(px, py, 4);
        // Roughly centres the number by shifting 5 left and 3 up from a point 12 pixels outside
        // the ring.
        c.Text(static_cast<int>(cx + std::cos(a) * (rad + 12)) - 5, static_cast<int>(cy + std::sin(a) * (rad + 12)) - 3,
               std::to_string(p + 1));
        // Each pin's wire ends at a random point within 30 pixels of the centre on each axis.
        const int ex = static_cast<int>(cx) + r.Range(-30, 30), ey = static_cast<int>(cy) + r.Range(-30, 30);
        c.Line(px, py, ex, ey);
    }
    // Electrodes: a cathode bar, grids as dashed lines, anodes as boxes.
    const int systems = r.Range(1, 3);
    // One to three electrode systems side by side, 30 pixels apart, the first starting 40 pixels
    // left of the centre.
    for (int s = 0; s < systems; ++s) {
        const int x0 = static_cast<int>(cx) - 40 + s * 30, y0 = static_cast<int>(cy) - 35;
        c.Box(x0, y0, x0 + 20, y0 + 5, true);
        for (int g = 0; g < r.Range(1, 3); ++g)
            for (int x = x0; x < x0 + 20; x += 4)
                c.Dot(x, y0 + 18 + g * 8);
        c.Box(x0, y0 + 45, x0 + 20, y0 + 48, false);
    }
    // The caption is not cut to the width, so a long name runs past the edge and is clipped by
    // Dot.
    c.Text(4, 2, name);
    if (r.Chance(50)) c.Text(4, h - 10, "BOTTOM VIEW");
    return c.P;
}

// ---------------------------------------------------------------------------
// Value texts: mostly plain numbers, some with units, slashes or notes.

std::string Number(TRandom& r, int lo, int hi, int decimals) {
    // Draws an integer and places the decimal point by dividing by 10 to the power of decimals.
    const int v = r.Range(lo, hi);
    if (decimals == 0) return std::to_string(v);
    int scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Adding scale before taking the remainder's digits keeps its leading zeros. With 2 decimals,
    // v 205 gives "2" + "." + "105".substr(1) = "2.05", and v 250 gives "2.50".
    std::string s = std::to_string(v / scale) + "." + std::to_string(scale + v % scale).substr(1);
    // Strips trailing zeros and then a bare point: v 300 with 2 decimals becomes "3.00", then
    // "3.", then "3".
    while (s.back() == '0')
        s.pop_back(); // "2.50" is written "2.5"
    if (s.back() == '.') s.pop_back();
    return s;
}

// The value is built first, as an argument, and only then is the 8% unit chance drawn, so the
// number's draws always come before the unit's.
std::string WithUnit(TRandom& r, std::string v, const char* unit) { return r.Chance(8) ? v + " " + unit : v; }

const char* const Notes[] = {"Special quality",
                             "Low microphony",
                             "Long life",
                             "See data sheet",
                             "Matched pair",
                             "Pulse service",
                             "Shock and vibration tested",
                             "Directly heated",
                             "Indirectly heated",
                             "Low noise",
                             "Series heater chain",
                             "Wire ends",
                             "Frame grid",
                             "Audio output",
                             "Mains rectifier",
                             "Damper diode",
                             "Line output",
                             "Stabiliser",
                             "Electrometer"};

// Twelve columns in a fixed order, and an empty cell means that row has no value there. Each
// optional column costs one Chance draw even when it stays empty.
std::vector<std::string> RatingCells(TRandom& r) {
    std::vector<std::string> c(12);
    static const char* const vh[] = {"6.3", "6.3", "6.3", "12.6", "6.3/12.6", "5",  "2.5", "4",
                                     "1.4", "20",  "25",  "35",   "50",       "13", "7.5"};
    c[0] = WithUnit(r, r.Pick(vh), "V");
    // Most currents are one two-decimal value (0.05..5). The rest are two values joined by a
    // slash, such as 0.3/0.15.
    if (r.Chance(80)) {
        c[1] = WithUnit(r, Number(r, 5, 500, 2), "A");
    } else {
        c[1] = Number(r, 15, 60, 2) + "/";
        c[1] += Number(r, 8, 30, 2);
    }
    // Multiples of 10 from 50 to 1200.
    c[2] = WithUnit(r, std::to_string(r.Range(5, 120) * 10), "V");
    if (r.Chance(60)) c[3] = std::to_string(r.Range(5, 60) * 10);
    if (r.Chance(70)) {
        if (r.Chance(85)) {
            c[4] = std::to_string(r.Range(5, 45) * 10);
        } else {
            // A plus-and-minus pair such as "+200/-100".
            c[4] = "+" + std::to_string(r.Range(10, 30) * 10) + "/-";
            c[4] += std::to_string(r.Range(5, 20) * 10);
        }
    }
    // One decimal place: v 125 gives "12.5", and v 120 gives "12".
    c[5] = WithUnit(r, Number(r, 5, 2000, 1), "W");
    if (r.Chance(55)) c[6] = Number(r, 2, 800, 1);
    if (r.Chance(65)) c[7] = std::to_string(r.Range(2, 400));
    if (r.Chance(50)) c[8] = Number(r, 5, 200, 1);
    if (r.Chance(50)) c[9] = Number(r, 5, 300, 2);
    if (r.Chance(50)) c[10] = Number(r, 1, 400, 2);
    if (r.Chance(15)) c[11] = r.Pick(Notes);
    return c;
}

// Seventeen columns. Columns 0, 1 and 4 are always set; every other column depends on its own
// Chance draw.
std::vector<std::string> ShortCells(TRandom& r) {
    std::vector<std::string> c(17);
    static const char* const cls[] = {"A", "A", "A1", "AB1", "AB2", "B", "C", "A/B", "Rect", "AB1 PP", "B PP"};
    c[0] = r.Pick(cls);
    c[1] = std::to_string(r.Range(4, 80) * 10);
    if (r.Chance(55)) c[2] = std::to_string(r.Range(4, 40) * 10);
    // A leading minus on a one-decimal value, such as "-12.5".
    if (r.Chance(80)) c[3] = "-" + Number(r, 5, 400, 1);
    c[4] = WithUnit(r, Number(r, 5, 600, 1), "mA");
    if (r.Chance(50)) c[5] = Number(r, 5, 300, 1);
    if (r.Chance(75))
        c[6] = r.Chance(50) ? std::to_string(r.Range(10, 999) * 10) : std::to_string(r.Range(1, 90) * 100);
    if (r.Chance(80)) c[7] = Number(r, 3, 400, 1);
    if (r.Chance(40)) c[8] = std::to_string(r.Range(10, 300) * 5);
    if (r.Chance(30)) c[9] = std::to_string(r.Range(10, 150) * 100);
    if (r.Chance(35)) c[10] = WithUnit(r, Number(r, 1, 1000, 1), "W");
    // A percentage text such as "37.5%".
    if (r.Chance(25)) c[11] = Number(r, 5, 150, 1) + "%";
    if (r.Chance(20)) c[12] = Number(r, 10, 900, 1);
    if (r.Chance(10)) c[13] = std::to_string(r.Range(1, 60) * 5);
    if (r.Chance(10)) c[14] = std::to_string(r.Range(1, 40) * 4);
    if (r.Chance(8)) c[15] = std::to_string(r.Range(1, 30) * 10);
    if (r.Chance(10)) c[16] = r.Pick(Notes);
    return c;
}

// ---------------------------------------------------------------------------
// Basings

const char* const BaseNameList[] = {"Octal",
                                    "Noval",
                                    "Miniature 7-pin",
                                    "Loktal",
                                    "UX4",
                                    "UX5",
                                    "UX6",
                                    "UX7",
                                    "Rimlock",
                                    "Magnoval",
                                    "Decal",
                                    "Compactron",
                                    "Nuvistor",
                                    "Subminiature",
                                    "Duodecal",
                                    "Acorn",
                                    "European 5-pin",
                                    "Side contact 8-pin",
                                    "Jumbo 4-pin",
                                    "Septar",
                                    "Giant 7-pin",
                                    "Medium 7-pin",
                                    "Wafer octal",
                                    "Pee-wee",
                                    "Disc seal"};
// The pin count of each entry in BaseNameList, matched by index. Both arrays hold 25 entries and
// must keep the same order.
const int BasePins[] = {8, 9, 7, 8, 4, 5, 6, 7, 8, 9, 10, 12, 5, 7, 12, 5, 5, 8, 4, 7, 7, 7, 8, 5, 4};

const char* const PinFunctionList[] = {"a",
                                       "a'",
                                       "a''",
                                       "a(T)",
                                       "a(P)",
                                       "a(D)",
                                       "g",
                                       "g'",
                                       "g''",
                                       "g1",
                                       "g2",
                                       "g3",
                                       "g1'",
                                       "g1''",
                                       "g2+g4",
                                       "g3+s",
                                       "g(T)",
                                       "g1(P)",
                                       "g2(P)",
                                       "g3(P)",
                                       "k",
                                       "k'",
                                       "k''",
                                       "k+g3",
                                       "k+s",
                                       "k(T)",
                                       "k(P)",
                                       "h",
                                       "h'",
                                       "h''",
                                       "hct",
                                       "h+k",
                                       "f",
                                       "f+",
                                       "f-",
                                       "fct",
                                       "d",
                                       "d1",
                                       "d2",
                                       "d'",
                                       "d''",
                                       "s",
                                       "i.c.",
                                       "n.c.",
                                       "a1",
                                       "a2",
                                       "k1",
                                       "k2",
                                       "g3+k",
                                       "s+g3",
                                       "bp",
                                       "t",
                                       "tg",
                                       "ta",
                                       "m",
                                       "x",
                                       "h+s",
                                       "k+h",
                                       "g4",
                                       "g5",
                                       "g2'",
                                       "g2''",
                                       "a(H)",
                                       "g(H)",
                                       "k(H)",
                                       "a(O)",
                                       "g(O)",
                                       "dy",
                                       "cath.",
                                       "heater",
                                       "anode",
                                       "screen grid",
                                       "control grid",
                                       "suppressor grid"};

const char* const Kinds[] = {"Double triode",
                             "Triode",
                             "Pentode",
                             "Beam power tetrode",
                             "Triode-pentode",
                             "Triode-heptode",
                             "Full-wave rectifier",
                             "Half-wave rectifier",
                             "Double diode-triode",
                             "Heptode",
                             "Tuning indicator",
                             "Voltage stabiliser",
                             "Twin diode",
                             "Tetrode",
                             "Diode-pentode",
                             "Octode",
                             "Hexode"};
// The three empty strings mean that about 3 in 13 described basings get no detail after the kind.
const char* const Details[] = {"separate cathodes",
                               "common cathode",
                               "suppressor internally connected",
                               "heater centre tap",
                               "directly heated",
                               "top cap anode",
                               "top cap grid",
                               "variable mu",
                               "sharp cut-off",
                               "shield to pin 9",
                               "",
                               "",
                               ""};

// ---------------------------------------------------------------------------

} // namespace

// The tables refer to one another. Tube entries index into the basings, substitute and data rows
// name designators, sheets index sites, and bitmaps are named after bases and basings. The order
// of the sections therefore matters both for these references and for the random sequence.
TPackContent SynthContent(unsigned seed, const TSynthScale& scale) {
    // One engine serves the whole pack and all draws happen in program order, so a change in any
    // earlier step shifts every value after it.
    TRandom r(seed);
    TPackContent c;
    c.Created = 45000.4375; // a day in 2023, 10:30
    c.Notice = "Synthetic full-scale data pack for benchmarks; not tube data";
    c.Reserved = {0x5A, 0x45, 0x5A, 0x41, 0x56, 0x4F, 0x01, 0x01};

    // Bases and basings.
    const int baseCount = std::min<int>(scale.BaseNames, static_cast<int>(std::size(BaseNameList)));
    std::set<std::string> basingNames;
    // Repeats until enough distinct names exist; a duplicate costs draws but adds nothing. A name
    // is a pin figure, one or two letters and sometimes "-1".."-3": for example 8 + AB gives 8AB.
    while (static_cast<int>(basingNames.size()) < scale.Basings) {
        std::string n = std::to_string(r.Pick({3, 4, 5, 6, 7, 7, 8, 8, 8, 9, 9, 9, 10, 12}));
        n += Letters(r, "ABCDEFGHJKLMNPQRSTUVWXYZ", r.Range(1, 2));
        if (r.Chance(8)) n += "-" + std::to_string(r.Range(1, 3));
        basingNames.insert(n);
    }
    // In sorted order from the set. basingList, basingPins and c.Basings are filled in step, so
    // index k means the same basing in all three.
    std::vector<std::string> basingList(basingNames.begin(), basingNames.end());
    std::vector<int> basingPins;
    for (const std::string& name : basingList) {
        TPackContent::TBasingDef def;
        def.Name = name;
        // Only the first baseCount base names are used, the smaller of the scale's BaseNames and
        // 25; by default that is 23.
        const int base = r.Below(baseCount);
        def.Base = BaseNameList[base];
        if (r.Chance(55)) {
            def.Description = r.Pick(Kinds);
            if (const std::string d = r.Pick(Details); !d.empty()) def.Description += ", " + d;
        }
        const int pins = BasePins[base];
        // Pin p's function goes to slot 2 + p, with an 85% chance each. Slots 0 and 1 are set only
        // rarely, from their own short lists.
        for (int p = 0; p < pins; ++p)
            if (r.Chance(85)) def.Pins[static_cast<std::size_t>(2 + p)] = r.Pick(PinFunctionList);
        if (r.Chance(15)) def.Pins[0] = r.Pick({"a", "g", "g1", "a(P)"});
        if (r.Chance(3)) def.Pins[1] = r.Pick({"a", "g"});
        basingPins.push_back(pins);
        c.Basings.push_back(def);
    }

    // Designators, in the order that their codes will follow.
    const std::vector<std::string> designators = MakeDesignators(r, scale.Designators);
    // With a 72% chance a tube gets an index into c.Basings, otherwise -1. The Chance draw comes
    // before Below because a braced initialiser is evaluated left to right.
    for (const std::string& d : designators)
        c.Tubes.push_back({d, r.Chance(72) ? r.Below(scale.Basings) : -1});

    // Substitutes: mostly within a family (same start), some across.
    {
        // Pairs are stored with the smaller index first, so a-b and b-a count as one and neither
        // is added twice. A pair of a tube with itself is skipped.
        std::set<std::pair<int, int>> seen;
        const int n = static_cast<int>(designators.size());
        while (static_cast<int>(c.Substitutes.size()) < scale.Substitutes) {
            const int a = r.Below(n);
            // 60% of partners lie within 4 places in sorted order, clamped to the table, which
            // mostly keeps them to names that begin alike. The rest are anywhere in the table.
            const int b = r.Chance(60) ? std::clamp(a + r.Range(-4, 4), 0, n - 1) : r.Below(n);
            if (a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
            // Category weights from the list: 0 half the time, 1 three times in ten, 2 and 3 once
            // in ten each.
            const int cat = r.Pick({0, 0, 0, 0, 0, 1, 1, 1, 2, 3});
            c.Substitutes.push_back(
                {designators[static_cast<std::size_t>(a)], designators[static_cast<std::size_t>(b)], cat});
        }
    }

    // Ratings and short data rows; a tube may have several, not next to each other.
    for (int i = 0; i < scale.RatingRows; ++i)
        c.Ratings.push_back({designators[static_cast<std::size_t>(r.Below(scale.Designators))], RatingCells(r)});
    for (int i = 0; i < scale.ShortRows; ++i)
        c.ShortData.push_back({designators[static_cast<std::size_t>(r.Below(scale.Designators))], ShortCells(r)});

    // Sites and data sheet links with long addresses.
    static const char* const siteWords[] = {"Tube",    "Valve", "Radio",  "Electron",
                                            "Vintage", "Data",  "Museum", "Archive"};
    for (int s = 0; s < scale.Sites; ++s) {
        char num[16];
        // Two digits with a leading zero: site 0 gets "01", and site 23 gets "24".
        std::snprintf(num, sizeof num, "%02d", s + 1);
        std::string name = std::string(r.Pick(siteWords)) + " ";
        name += std::string(r.Pick(siteWords)) + " Library " + num;
        c.Sites.push_back({name, "https://www.site" + std::string(num) + ".example/"});
    }
    static const char* const formats[] = {"PDF", "PDF", "PDF", "PDF", "GIF", "JPG", "DjVu", "HTML", "TIF"};
    static const char* const makers[] = {"mka", "mkb", "mkc", "mkd", "mke", "mkf", "mkg"};
    static const char* const dirs[] = {"datasheets/tubes/", "pub/valve-data/sheets/", "archive/documents/tubes/",
                                       "files/data/pdf/", "library/scans/"};
    for (int i = 0; i < scale.Sheets; ++i) {
        const std::string& d = designators[static_cast<std::size_t>(r.Below(scale.Designators))];
        const int site = r.Below(scale.Sites);
        const std::string format = r.Pick(formats);
        // The extension is the lowercased format with a point before it, so "DjVu" becomes ".djvu"
        // and "PDF" becomes ".pdf".
        std::string ext = format == "HTML" ? ".html" : "." + format;
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](char ch) { return static_cast<char>(std::tolower(ch)); });
        const std::string key = SearchKey(d);
        // The address joins the site's own address, a directory chosen by the site index modulo 5,
        // the search key's first character as a folder, then the key, a maker tag and two numbers.
        // Maker mkc with 40 and 7, for example, ends in "-mkc407" before the extension.
        std::string url = c.Sites[static_cast<std::size_t>(site)].Url + dirs[site % std::size(dirs)] +
                          key.substr(0, 1) + "/" + key + "-" + r.Pick(makers);
        url += std::to_string(r.Range(25, 85));
        url += std::to_string(r.Range(1, 99)) + ext;
        c.Sheets.push_back({d, site, format, url});
    }

    // Pictures: each base, each basing, and further diagrams up to the total.
    for (int b = 0; b < baseCount; ++b)
        c.Bitmaps.push_back({BaseNameList[b], BasePicture(r, BaseNameList[b], BasePins[b])});
    for (std::size_t k = 0; k < basingList.size(); ++k) {
        // The middle basing in sorted order gets the full 300 by 280. Every other basing draws a
        // size within 120..220 by 100..200.
        const bool largest = k == basingList.size() / 2; // one diagram at the full 300 by 280
        const int w = largest ? 300 : r.Range(120, 220), h = largest ? 280 : r.Range(100, 200);
        c.Bitmaps.push_back({basingList[k], Diagram(r, basingList[k], basingPins[k], w, h)});
    }
    // Extras fill up to scale.Bitmaps. With the defaults, 23 base pictures and 372 basing diagrams
    // leave 49 extras. If bases and basings already reach the total, no extras are added.
    for (int extra = 0; static_cast<int>(c.Bitmaps.size()) < scale.Bitmaps; ++extra) {
        const std::string name = "Extra diagram " + std::to_string(extra + 1);
        const int pins = r.Range(4, 12);
        const int w = r.Range(90, 160);
        const int h = r.Range(80, 150);
        c.Bitmaps.push_back({name, Diagram(r, name, pins, w, h)});
    }
    return c;
}

// Packs the generated content; no further draws happen here.
TBytes SynthPack(unsigned seed, const TSynthScale& scale) { return WritePack(SynthContent(seed, scale)); }

// Loads the bytes back with LoadDataPack, so the counts are the loaded ones. A failed load gives a
// single line with the loader's message.
std::string Describe(const TBytes& bytes) {
    TDataPack p;
    const TLoadResult res = LoadDataPack(p, bytes);
    std::ostringstream o;
    if (!res.Ok) {
        o << "load failed: " << res.Message << "\n";
        return o.str();
    }
    const TDataPackHeader& h = p.DataPackHeader;
    o << "size " << bytes.size() << " bytes\n";
    o << "string tables: Basing " << p.BasingStrings.Count << " (" << p.BasingStrings.CodeBits << " bits), Data "
      << p.DataStrings.Count << " (" << p.DataStrings.CodeBits << "), Designators " << p.DesignatorStrings.Count << " ("
      << p.DesignatorStrings.CodeBits << "), Misc " << p.MiscStrings.Count << " (" << p.MiscStrings.CodeBits << ")\n";
    o << "designators " << p.Designators.Count << ", basings " << p.Basings.Count << " with "
      << p.Basings.BaseNames.Count() << " base names, substitutes " << p.Substitutes.Count << ", ratings "
      << p.Ratings.Count << " x " << p.Ratings.ColumnCount() << ", short data " << p.ShortData.Count << " x "
      << p.ShortData.ColumnCount() << ", sites " << p.Sites.Count << ", data sheets " << p.Sheets.Count << "\n";
    // The bitmap count comes from listing the store, and the byte count is the store's whole size.
    o << "bitmaps " << ListBitmaps(p.BitmapStore).size() << " in " << p.BitmapStore.size() << " bytes, "
      << p.HuffmanTable.size() << " codes\n";
    // Each section size is the distance between two header offsets: from the Misc strings offset
    // to the Designators offset, and from the data sheets offset to the bitmap encoding offset.
    o << "sections: Misc strings " << h.DesignatorsOffset - h.MiscStringsOffset << " bytes, data sheets "
      << h.BitmapEncodingOffset - h.DataSheetsOffset << " bytes\n";
    return o.str();
}

} // namespace synthpack
