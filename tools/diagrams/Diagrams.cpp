/*
 * Draws the black-and-white pictures the pack stores: one bottom-view diagram for each basing,
 * with each pin's function beside it and any top caps above, and one small picture for each base
 * that the basings use. GeometryOf turns a base name into a pin layout: places on the circle,
 * pins, angle of pin 1, key and scale. The diagrams and BasingPinSpots both place pins from that
 * layout through PinAngle and Polar, so the spots the tests check are where the pins are drawn.
 * Each picture is painted with Qt on a white RGB canvas without antialiasing and then reduced to
 * one bit per pixel by Threshold. DrawAll reads a source folder, clears old .pbm files from the
 * output folder, and writes each basing's diagram followed by each base's picture.
 */
#include "Diagrams.h"

#include "Builder.h"
#include "PackCommands.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace diagrams {

namespace fs = std::filesystem;
using datapack::TMonoBitmap;
using EKey = TBaseGeometry::EKey;
using ELayout = TBaseGeometry::ELayout;

// Maps a base name to its layout; pinsUsed only matters for Subminiature and names not listed
// here, whose pin count becomes the highest pin used, at least 3.
TBaseGeometry GeometryOf(const std::string& base, int pinsUsed) {
    TBaseGeometry g;
    auto ring = [&](int positions, int pins, EKey key, double scale = 1.0) {
        g.Positions = positions;
        g.Pins = pins;
        // With as many pins as places, pin 1 stands half a step from the bottom and the key sits
        // in the one-step space before it: Octal, with 45° steps, puts pins at 22.5° to 337.5°.
        // With one place more than pins, pin 1 stands a whole step over, leaving a two-step gap
        // centred at the bottom: Noval, with 36° steps, gives 36° to 324° and a 72° gap.
        g.FirstAngle = 360.0 / positions * (positions == pins ? 0.5 : 1.0);
        g.Key = key;
        g.Scale = scale;
    };
    // Pins of the UX family stand evenly round the circle, the two thick heater pins either
    // side of the bottom.
    auto ux = [&](int pins, EKey key = EKey::None, double scale = 1.0) {
        ring(pins, pins, key, scale);
        g.HeavyEndPins = true;
    };
    // A basing that describes no pin counts as one used, which the floor of three below then
    // lifts.
    const int used = std::max(pinsUsed, 1);
    if (base == "Octal")
        ring(8, 8, EKey::Spigot);
    else if (base == "Loctal")
        ring(8, 8, EKey::LoctalSpigot);
    else if (base == "Rimlock")
        ring(8, 8, EKey::RimPip);
    else if (base == "Noval")
        ring(10, 9, EKey::Gap);
    else if (base == "Magnoval")
        ring(10, 9, EKey::Gap, 1.2);
    else if (base == "Novar")
        ring(10, 9, EKey::Gap, 1.2);
    else if (base == "B7G")
        ring(8, 7, EKey::Gap);
    else if (base == "Septar")
        ring(8, 7, EKey::Gap, 1.1);
    else if (base == "Compactron")
        ring(13, 12, EKey::Gap, 1.1);
    else if (base == "Nuvistor") {
        // Twelve places round the shell, of which a triode uses five and a tetrode seven;
        // the index lug of the shell marks the bottom.
        ring(12, 12, EKey::IndexLug);
        // Only described pins are drawn on this base; TypicalPins is the set shown where no basing
        // says which pins exist, as in the base picture.
        g.SparsePins = true;
        g.TypicalPins = {2, 4, 8, 10, 12};
    } else if (base == "UX4")
        ux(4);
    else if (base == "UX5")
        ux(5);
    else if (base == "UX6")
        ux(6);
    else if (base == "UX7")
        ux(7);
    else if (base == "Giant 5-pin")
        ux(5, EKey::None, 1.2);
    else if (base == "Jumbo 4-pin")
        ux(4, EKey::Bayonet, 1.2);
    else if (base == "Super Jumbo 4-pin")
        ux(4, EKey::Bayonet, 1.3);
    else if (base == "Subminiature") {
        // The leads stand in a row, as many as the highest pin the basing uses, at least 3.
        ring(std::max(used, 3), std::max(used, 3), EKey::None);
        g.Layout = ELayout::InLine;
    } else
        ring(std::max(used, 3), std::max(used, 3), EKey::None); // acorn and bases not known here
    return g;
}

namespace {

constexpr double Pi = std::numbers::pi;

QFont Font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    // Glyphs drawn without grey edges survive the black-and-white threshold intact.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Point at `radius` from the centre, `degrees` clockwise from the bottom as seen from below.
QPointF Polar(QPointF centre, double radius, double degrees) {
    const double a = degrees * Pi / 180;
    // The minus sign and the cosine put 0° straight down in image coordinates and 90° straight
    // left, so increasing angles run clockwise on screen; the tests measure angles the same way.
    return {centre.x() - radius * std::sin(a), centre.y() + radius * std::cos(a)};
}

// Pins go one step apart from FirstAngle, so an empty place, where Positions exceeds Pins, falls
// only between the last pin and pin 1.
double PinAngle(const TBaseGeometry& g, int pin) { return g.FirstAngle + 360.0 / g.Positions * (pin - 1); }

// Only the first and last pins of a UX-style base, either side of the bottom, are the thick heater
// pins.
bool Heavy(const TBaseGeometry& g, int pin) { return g.HeavyEndPins && (pin == 1 || pin == g.Pins); }

// Pin circle radius that keeps neighbouring pins of `pinRadius` apart.
double PinCircle(const TBaseGeometry& g, double pinRadius, double minimum) {
    // Neighbouring centres on a circle of radius R with n places are 2R·sin(π/n) apart, and
    // requiring at least 2·(pinRadius+2.5) leaves 5 pixels between pins. For Octal with pinRadius
    // 4 that needs about 17, so the scaled minimum of 26 wins.
    const double needed = (pinRadius + 2.5) / std::sin(Pi / g.Positions);
    return std::max(minimum * g.Scale, needed);
}

void DrawKey(QPainter& p, const TBaseGeometry& g, QPointF c, double outline, double spigot) {
    // White is the fill for the spigot; each solid mark switches to black.
    p.setBrush(Qt::white);
    switch (g.Key) {
    case EKey::Spigot:
    case EKey::LoctalSpigot: {
        // The spigot with its key ridge, in black, pointing at the gap between the last pin and pin 1.
        p.drawEllipse(c, spigot, spigot);
        if (g.Key == EKey::LoctalSpigot) p.drawEllipse(c, spigot * 0.55, spigot * 0.55);
        // The ridge is at least 4 pixels wide and deep, 9 by 9 for a 30-pixel spigot, and starts a
        // pixel inside the spigot edge so the two join.
        const double w = std::max(4.0, spigot * 0.3), depth = std::max(4.0, spigot * 0.3);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(c.x() - w / 2, c.y() + spigot - 1, w, depth));
        break;
    }
    case EKey::RimPip:
        // The pip stands out of the side of the bulb.
        p.setBrush(Qt::black);
        // The pip sits on the rim at 0°, the bottom.
        p.drawEllipse(Polar(c, outline, 0), std::max(3.0, outline * 0.08), std::max(3.0, outline * 0.08));
        break;
    case EKey::IndexLug: {
        const double w = std::max(5.0, outline * 0.18), depth = std::max(3.0, outline * 0.08);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(c.x() - w / 2, c.y() + outline - 1, w, depth));
        break;
    }
    case EKey::Bayonet:
        p.setBrush(Qt::black);
        // Polar at 90° is the leftmost point of the rim; shifting by the rectangle's width and
        // half its height puts it just outside the rim, centred on the horizontal through the
        // centre, where the test looks for the bayonet pin.
        p.drawRect(QRectF(Polar(c, outline, 90) - QPointF(outline * 0.12, outline * 0.05),
                          QSizeF(outline * 0.12, outline * 0.1)));
        break;
    case EKey::Gap:
    case EKey::None:
        break;
    }
}

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // Unpainted pixels are read by Threshold too, so the canvas starts pure white.
    image.fill(Qt::white);
    return image;
}

void Pen(QPainter& p, double width = 1) {
    // Both hints off keep every edge pure black or white, so the threshold at 128 neither thickens
    // nor breaks lines.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QPen pen(Qt::black);
    pen.setWidthF(width);
    p.setPen(pen);
}

// Text placed beside `anchor` on the side away from `centre`, kept inside the picture.
void Label(QPainter& p, const QString& text, QPointF anchor, QPointF centre, QSize bounds) {
    const QFontMetrics m(p.font());
    const double dx = anchor.x() - centre.x(), dy = anchor.y() - centre.y(), len = std::hypot(dx, dy);
    // A zero unit vector, when the anchor is the centre itself, centres the text on the anchor.
    const double ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
    const int w = m.horizontalAdvance(text), h = m.height();
    double y = anchor.y() - h / 2.0;
    // The ±0.35 band picks a side: text right of the centre starts at the anchor, text left of it
    // ends there, and text near the vertical axis is centred. Near the top or bottom (|uy| > 0.75)
    // it goes wholly above or below.
    double x = ux > 0.35 ? anchor.x() : ux < -0.35 ? anchor.x() - w : anchor.x() - w / 2.0;
    if (uy < -0.75)
        y = anchor.y() - h;
    else if (uy > 0.75)
        y = anchor.y();
    // Clamping keeps the text a pixel inside the picture's edges.
    x = std::clamp(x, 1.0, static_cast<double>(bounds.width() - w - 1));
    y = std::clamp(y, 1.0, static_cast<double>(bounds.height() - h - 1));
    p.drawText(QRectF(x, y, w + 1, h), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void NumberedPin(QPainter& p, QPointF at, double r, int number, bool described) {
    Pen(p, described ? 1.5 : 1);
    p.setBrush(Qt::white);
    p.drawEllipse(at, r, r);
    // Numbers lose a pixel for two-digit pins and two more for pins of radius under 10, such as
    // narrow in-line leads.
    p.setFont(Font(r >= 10 ? (number > 9 ? 11 : 12) : (number > 9 ? 9 : 10), true));
    p.drawText(QRectF(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1), Qt::AlignCenter, QString::number(number));
}

int HighestPin(const packtool::TBasingRec& b) {
    int highest = 0;
    // Pins[pin + 1] holds pin `pin`, so pins 1 to 12 are indices 2 to 13; indices 0 and 1 are top
    // caps and do not count. Returns 0 when no pin is described.
    for (int pin = 1; pin <= 12; ++pin)
        if (!b.Pins[static_cast<std::size_t>(pin + 1)].empty()) highest = pin;
    return highest;
}

} // namespace

TMonoBitmap Threshold(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TMonoBitmap out;
    out.Resize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.SetBlack(x, y, qGray(line[x]) < 128);
    }
    return out;
}

namespace {

constexpr double DiagramPinRadius = 11;

// Rim of the base in a basing diagram.
double DiagramOutline(const TBaseGeometry& g) { return 76 * std::min(g.Scale, 1.08); }

// Spacing of the leads of a flat subminiature press.
double InLineStep(const TBaseGeometry& g) {
    // Leads are at most 34 pixels apart, closer when that many would not fit in the diagram width
    // less 20 pixels each side.
    return std::min(2 * DiagramPinRadius + 12, (packtool::DiagramWidth - 40.0) / g.Pins);
}

} // namespace

std::vector<TPinSpot> BasingPinSpots(const packtool::TBasingRec& b) {
    // HighestPin is used here as in DrawBasing, so both agree on the pin count of subminiature and
    // unlisted bases.
    const TBaseGeometry g = GeometryOf(b.Base, HighestPin(b));
    const QPointF c(DiagramCentreX, DiagramCentreY);
    std::vector<TPinSpot> spots;
    if (g.Layout == ELayout::InLine) {
        // The row is step·Pins wide and centred, each lead in the middle of its step: 5 leads at
        // 34 pixels span 170, pin 1 at 68 left of centre.
        const double step = InLineStep(g), width = step * g.Pins;
        for (int pin = 1; pin <= g.Pins; ++pin)
            spots.push_back(
                {pin, c.x() - width / 2 + step * (pin - 0.5), c.y(), std::min(DiagramPinRadius, step / 2 - 2)});
        return spots;
    }
    const double heavyR = DiagramPinRadius + 4;
    // Pins stand 7 pixels inside the rim, measured from their edge, and heavy pins are 4 larger:
    // Octal gives 76 − 11 − 7 = 58.
    const double pinCircle = DiagramOutline(g) - (g.HeavyEndPins ? heavyR : DiagramPinRadius) - 7;
    for (int pin = 1; pin <= g.Pins; ++pin) {
        // A sparse base shows only described pins, each at its own place rather than closed up.
        if (g.SparsePins && b.Pins[static_cast<std::size_t>(pin + 1)].empty()) continue;
        const QPointF at = Polar(c, pinCircle, PinAngle(g, pin));
        spots.push_back({pin, at.x(), at.y(), Heavy(g, pin) ? heavyR : DiagramPinRadius});
    }
    return spots;
}

TMonoBitmap DrawBasing(const packtool::TBasingRec& b) {
    const int W = packtool::DiagramWidth, H = packtool::DiagramHeight;
    QImage image = Canvas(W, H);
    QPainter p(&image);
    Pen(p);
    const TBaseGeometry g = GeometryOf(b.Base, HighestPin(b));
    // Room above for the top caps and below for the caption; the pin functions stand round
    // the base, so the base takes about half the width.
    const QPointF c(DiagramCentreX, DiagramCentreY);
    const double pinR = DiagramPinRadius;
    auto pinText = [&](int pin) { return QString::fromStdString(b.Pins[static_cast<std::size_t>(pin + 1)]); };
    // These spots are exactly the ones the tests measure.
    const std::vector<TPinSpot> spots = BasingPinSpots(b);

    if (g.Layout == ELayout::InLine) {
        // Flat press with its leads in one row; labels alternate below and above.
        const double width = InLineStep(g) * g.Pins;
        Pen(p, 2);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - width / 2, c.y() - pinR - 8, width, 2 * pinR + 16), 10, 10);
        for (const TPinSpot& s : spots) {
            const QPointF at(s.X, s.Y);
            NumberedPin(p, at, s.Radius, s.Pin, !pinText(s.Pin).isEmpty());
            if (pinText(s.Pin).isEmpty()) continue;
            // Odd leads are labelled below and even ones above, so neighbours' texts do not meet;
            // the line reaches 33 pixels off and the text is anchored at 35.2.
            const double off = s.Pin % 2 ? 44 : -44;
            Pen(p, 1);
            p.drawLine(at + QPointF(0, off > 0 ? pinR + 8 : -pinR - 8), at + QPointF(0, off * 0.75));
            p.setFont(Font(12));
            Label(p, pinText(s.Pin), at + QPointF(0, off * 0.8), at, image.size());
        }
    } else {
        const double outline = DiagramOutline(g);
        // This must equal the pin circle in BasingPinSpots, because the spigot size below is
        // derived from it.
        const double pinCircle = outline - (g.HeavyEndPins ? pinR + 4 : pinR) - 7;
        Pen(p, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(c, outline, outline);
        // The spigot ends 10 pixels short of the pins' inner edge and is at most 30: Octal gives
        // 58 − 11 − 10 = 37, hence 30.
        DrawKey(p, g, c, outline, std::min(pinCircle - pinR - 10, 30.0));
        for (const TPinSpot& s : spots) {
            const double angle = PinAngle(g, s.Pin);
            NumberedPin(p, QPointF(s.X, s.Y), s.Radius, s.Pin, !pinText(s.Pin).isEmpty());
            if (pinText(s.Pin).isEmpty()) continue;
            // A short lead from the rim to the function text.
            Pen(p, 1);
            // PinAngle gives the same angle BasingPinSpots used, so the lead runs along the pin's
            // radius.
            p.drawLine(Polar(c, outline + 2, angle), Polar(c, outline + 8, angle));
            p.setFont(Font(12));
            Label(p, pinText(s.Pin), Polar(c, outline + 10, angle), c, image.size());
        }
    }

    // Top caps stand above the envelope: a black dot with the function at the top.
    std::vector<std::pair<int, QString>> caps;
    // Pins[0] and Pins[1] are top caps TC1 and TC2; an empty entry has no cap.
    for (int s = 0; s < 2; ++s)
        if (!b.Pins[static_cast<std::size_t>(s)].empty())
            caps.push_back({s + 1, QString::fromStdString(b.Pins[static_cast<std::size_t>(s)])});
    p.setFont(Font(12));
    for (std::size_t i = 0; i < caps.size(); ++i) {
        const QString text = caps.size() == 1
                                 ? QStringLiteral("Top cap: %1").arg(caps[i].second)
                                 : QStringLiteral("Top cap TC%1: %2").arg(caps[i].first).arg(caps[i].second);
        const QFontMetrics m(p.font());
        const double textW = m.horizontalAdvance(text),
                     x0 = caps.size() == 1 ? (W - textW - 18) / 2 : (i == 0 ? 6.0 : W / 2.0 + 6);
        const QPointF at(x0 + 6, 14);
        Pen(p, 1.5);
        p.setBrush(Qt::black);
        p.drawEllipse(at, 6, 6);
        p.drawText(QRectF(at.x() + 12, at.y() - 9, W - at.x() - 13, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    p.setFont(Font(11));
    p.drawText(QRectF(4, H - 17, W - 8, 15), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1, bottom view").arg(QString::fromStdString(b.Name)));
    // The painter is ended before Threshold reads the image, so every stroke is in it.
    p.end();
    return Threshold(image);
}

TMonoBitmap DrawBase(const std::string& base) {
    const int W = packtool::BasePictureWidth, H = packtool::BasePictureHeight;
    QImage image = Canvas(W, H);
    QPainter p(&image);
    // Base pictures depend on no basing, so 5 leads for Subminiature and 7 pins for unlisted names
    // stand in for the pins used.
    const TBaseGeometry g = GeometryOf(base, base == "Subminiature" ? 5 : 7);
    const QPointF c(W / 2.0, 50);
    const double pinR = 4;
    if (g.Layout == ELayout::InLine) {
        Pen(p, 2);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - 44, c.y() - 10, 88, 20), 8, 8);
        p.setBrush(Qt::black);
        for (int pin = 1; pin <= g.Pins; ++pin)
            p.drawEllipse(QPointF(c.x() - 44 + 88.0 / g.Pins * (pin - 0.5), c.y()), 2.5, 2.5);
    } else {
        // PinCircle scales its minimum by Scale; dividing that out and multiplying by the scale
        // capped at 1.1 keeps large bases inside the picture: Super Jumbo 4-pin's 33.8 becomes
        // 33.8 / 1.3 · 1.1 = 28.6.
        const double pinCircle = PinCircle(g, pinR, 26) / g.Scale * std::min(g.Scale, 1.1);
        // The rim stands 14 pixels outside the pin circle but at most 44 from the centre at y 50.
        const double outline = std::min(pinCircle + 14, 44.0);
        Pen(p, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(c, outline, outline);
        Pen(p, 1.5);
        DrawKey(p, g, c, outline, pinCircle - pinR - 7);
        p.setBrush(Qt::black);
        for (int pin = 1; pin <= g.Pins; ++pin) {
            // A sparse base shows its typical pins only.
            if (g.SparsePins && std::find(g.TypicalPins.begin(), g.TypicalPins.end(), pin) == g.TypicalPins.end())
                continue;
            p.drawEllipse(Polar(c, pinCircle, PinAngle(g, pin)), Heavy(g, pin) ? pinR + 2 : pinR,
                          Heavy(g, pin) ? pinR + 2 : pinR);
        }
    }
    Pen(p);
    // The name in bold, smaller where a long one ("Super Jumbo 4-pin") would not fit.
    const QString name = QString::fromStdString(base);
    int size = 12;
    // The bold name shrinks a pixel at a time, down to 8, until it fits with 2 pixels each side.
    while (size > 8 && QFontMetrics(Font(size, true)).horizontalAdvance(name) > W - 4)
        --size;
    p.setFont(Font(size, true));
    p.drawText(QRectF(0, H - 22, W, 18), Qt::AlignCenter, name);
    p.end();
    return Threshold(image);
}

int DrawAll(const fs::path& dataDir, const fs::path& outDir) {
    packtool::TDiagnostics ignored;
    // Read errors are discarded here; whatever sources could be read are drawn.
    const packtool::TSources src = packtool::ReadSources(dataDir, ignored);
    fs::create_directories(outDir);
    // Only .pbm files are removed, so a picture of a basing or base no longer in the sources does
    // not stay behind.
    for (const auto& entry : fs::directory_iterator(outDir))
        if (entry.path().extension() == ".pbm") fs::remove(entry.path());

    auto write = [&](const std::string& name, const TMonoBitmap& picture) {
        const std::string pbm = packtool::ToPbm(picture);
        packtool::WriteFileBytes(outDir / packtool::PictureFileName(name), datapack::TBytes(pbm.begin(), pbm.end()));
    };
    int written = 0;
    std::set<std::string> names, bases;
    for (const auto& b : src.Basings) {
        // Basings without a name are skipped, and of several with one name only the first is
        // drawn.
        if (b.Name.empty() || !names.insert(b.Name).second) continue;
        write(b.Name, DrawBasing(b));
        ++written;
        // A std::set draws each base once, in sorted order, so runs write the same files.
        if (!b.Base.empty()) bases.insert(b.Base);
    }
    for (const std::string& base : bases) {
        write(base, DrawBase(base));
        ++written;
    }
    return written;
}

} // namespace diagrams
