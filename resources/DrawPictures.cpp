// Draws the program's pictures: the start-up picture, the two lamps and the program icon.
// Run once by hand when a picture changes; the PNG files in pictures/ are what the build uses.
//   c++ -std=c++20 -fPIC DrawPictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o draw-pictures
//   QT_QPA_PLATFORM=offscreen ./draw-pictures pictures

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A tube seen from the side: glass envelope, plate, grid wires, glowing heater, base and pins.
// `r` is the envelope's bounding box.
void DrawTube(QPainter& p, const QRectF& r) {
    // Every size scales from the box, so one drawing serves the 70 by 170 start-up tube and both
    // icons: the glass takes the top 78% of the height, the base the next 14%, and the pins the
    // last 8%.
    const double w = r.width(), h = r.height();
    const QRectF glass(r.left(), r.top(), w, h * 0.78);
    QPainterPath envelope;
    envelope.moveTo(glass.left(), glass.bottom());
    // The straight sides rise to half a width below the top, where a half circle of diameter w
    // caps them; arcTo starting at 180 degrees with a sweep of -180 runs clockwise over the top
    // from the left side to the right.
    envelope.lineTo(glass.left(), glass.top() + w * 0.5);
    envelope.arcTo(QRectF(glass.left(), glass.top(), w, w), 180, -180);
    envelope.lineTo(glass.right(), glass.bottom());
    envelope.closeSubpath();

    // Heater glow behind everything inside the glass.
    const QPointF core(glass.center().x(), glass.top() + glass.height() * 0.62);
    // The glow is painted before the glass, so the translucent envelope fill lies over it; its
    // gradient fades to full transparency at radius 0.75 w, the ellipse's own edge, so the circle
    // shows no rim.
    QRadialGradient glow(core, w * 0.75);
    glow.setColorAt(0, QColor(255, 170, 60, 230));
    glow.setColorAt(0.35, QColor(255, 110, 20, 120));
    glow.setColorAt(1, QColor(255, 80, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(core, w * 0.75, w * 0.75);

    QLinearGradient glassFill(glass.topLeft(), glass.topRight());
    glassFill.setColorAt(0, QColor(200, 220, 235, 70));
    glassFill.setColorAt(0.25, QColor(255, 255, 255, 30));
    glassFill.setColorAt(1, QColor(160, 190, 210, 60));
    p.setBrush(glassFill);
    // Pen widths have floors so that lines survive small sizes: for the 64 pixel icon w is 25.6,
    // and w / 40 = 0.64 is raised to 1.
    p.setPen(QPen(QColor(210, 225, 240, 200), std::max(1.0, w / 40)));
    p.drawPath(envelope);

    // Plate: a dark grey box around the heater.
    const QRectF plate(glass.center().x() - w * 0.28, glass.top() + glass.height() * 0.38, w * 0.56,
                       glass.height() * 0.5);
    p.setPen(QPen(QColor(40, 40, 45), std::max(1.0, w / 60)));
    p.setBrush(QColor(90, 90, 100, 200));
    p.drawRect(plate);
    // Grid wires and the heater seen through the plate's slot.
    const QRectF slot(plate.center().x() - w * 0.1, plate.top() + plate.height() * 0.08, w * 0.2,
                      plate.height() * 0.84);
    p.setBrush(QColor(30, 20, 15));
    p.drawRect(slot);
    // The heater is a bright vertical line down the middle of the slot, inset 2 pixels at each
    // end.
    p.setPen(QPen(QColor(255, 190, 80), std::max(1.5, w / 30)));
    p.drawLine(QPointF(slot.center().x(), slot.top() + 2), QPointF(slot.center().x(), slot.bottom() - 2));
    p.setPen(QPen(QColor(180, 180, 190), std::max(1.0, w / 120)));
    // Grid wires cross the slot from 3 pixels below its top, spaced h / 40 apart but never closer
    // than 2 pixels; for the start-up tube h is 170, giving 4.25 pixel spacing.
    for (double y = slot.top() + 3; y < slot.bottom() - 2; y += std::max(2.0, h / 40))
        p.drawLine(QPointF(slot.left() + 1, y), QPointF(slot.right() - 1, y));
    // Getter flash at the top.
    p.setPen(Qt::NoPen);
    // Drawn after the plate, the getter flash lies over the glow inside the dome.
    p.setBrush(QColor(170, 170, 185, 150));
    p.drawEllipse(QRectF(glass.center().x() - w * 0.3, glass.top() + w * 0.08, w * 0.6, w * 0.18));

    // Base and pins.
    const QRectF base(r.left() - w * 0.04, glass.bottom(), w * 1.08, h * 0.14);
    // The base overhangs the glass by 4% of w on each side and is lightest 40% of the way across.
    QLinearGradient baseFill(base.topLeft(), base.topRight());
    baseFill.setColorAt(0, QColor(30, 25, 20));
    baseFill.setColorAt(0.4, QColor(90, 70, 50));
    baseFill.setColorAt(1, QColor(25, 20, 15));
    p.setBrush(baseFill);
    p.setPen(QPen(QColor(10, 10, 10), 1));
    p.drawRoundedRect(base, w * 0.06, w * 0.06);
    p.setBrush(QColor(200, 200, 205));
    const int pins = 5;
    for (int i = 0; i < pins; ++i) {
        // Pin i sits at (i + 1) / 6 of the base width, so the five pins are evenly spaced and none
        // touches an edge.
        const double x = base.left() + base.width() * (i + 1) / (pins + 1);
        p.drawRect(QRectF(x - w * 0.025, base.bottom(), w * 0.05, h * 0.08));
    }
}

QImage StartupPicture() {
    // RGB32 has no alpha, so the gradient fill over the whole rect is what gives every pixel its
    // colour.
    QImage img(400, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 200);
    bg.setColorAt(0, QColor(12, 22, 48));
    bg.setColorAt(1, QColor(4, 8, 20));
    p.fillRect(img.rect(), bg);
    // The tube sits at the left, and the texts start at x 140, clear of its right edge at 106.
    DrawTube(p, QRectF(36, 14, 70, 170));
    QFont big("DejaVu Sans", 34, QFont::Bold);
    p.setFont(big);
    p.setPen(QColor(255, 176, 70));
    p.drawText(QRectF(140, 40, 250, 50), Qt::AlignLeft | Qt::AlignVCenter, "VEMO");
    QFont sub("DejaVu Sans", 17, QFont::Normal);
    p.setFont(sub);
    p.setPen(QColor(225, 232, 245));
    p.drawText(QRectF(142, 92, 250, 30), Qt::AlignLeft | Qt::AlignVCenter, "Zerivavi Rozezor");
    p.setPen(QPen(QColor(255, 140, 40, 160), 2));
    p.drawLine(QPointF(142, 130), QPointF(370, 130));
    return img;
}

QImage Lamp(bool lit) {
    // The image is cleared to transparent so that only the round lamp shows.
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(8, 8);
    // The gradient centre lies up and to the left of the lamp centre (8, 8) to give a highlight;
    // lit and unlit lamps differ only in colours.
    QRadialGradient fill(QPointF(6.5, 6.0), 7);
    if (lit) {
        fill.setColorAt(0, QColor(200, 255, 200));
        fill.setColorAt(0.45, QColor(40, 230, 40));
        fill.setColorAt(1, QColor(0, 150, 0));
    } else {
        fill.setColorAt(0, QColor(60, 110, 60));
        fill.setColorAt(0.5, QColor(20, 75, 20));
        fill.setColorAt(1, QColor(5, 45, 5));
    }
    p.setBrush(fill);
    p.setPen(QPen(Qt::black, 1.4));
    // A radius of 6.8 plus half the 1.4 pen reaches 7.5, just inside the 16 pixel image.
    p.drawEllipse(c, 6.8, 6.8);
    return img;
}

QImage Icon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The tube takes 40% of the width, centred at 0.3 + 0.2 = 0.5, and 90% of the height starting
    // 3% down.
    DrawTube(p, QRectF(s * 0.3, s * 0.03, s * 0.4, s * 0.9));
    return img;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs a QGuiApplication before fonts and text drawing; the offscreen platform in the
    // header lets it start without a display.
    QGuiApplication app(argc, argv);
    // Without an argument, the pictures are written to the current directory.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    // The && chain stops at the first save that fails, so the later pictures are not written and
    // the exit code is 1.
    const bool ok = StartupPicture().save(dir + "/startup.png") && Lamp(false).save(dir + "/ledoff.png") &&
                    Lamp(true).save(dir + "/ledon.png") && Icon(64).save(dir + "/zezavo-64.png") &&
                    Icon(256).save(dir + "/zezavo-256.png");
    return ok ? 0 : 1;
}
