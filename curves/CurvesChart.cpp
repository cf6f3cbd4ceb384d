#include "CurvesChart.h"

#include <QChart>
#include <QEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QList<QPointF> Points(const std::vector<tubemodel::TPoint>& points) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const auto& p : points)
        out.append(QPointF(p.Va, p.IaMilliamps));
    return out;
}

QString Volts(double v) { return QString::number(v, 'g', 4) + " V"; }

// Ticks at 1, 2 or 5 times a power of ten, about `ticks` of them up to `top`.
double TickStep(double top, int ticks) {
    const double raw = top / ticks;
    const double decade = std::pow(10, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * decade >= raw) return f * decade;
    return 10 * decade;
}

// The axis from 0 to `top`, rounded up to a whole tick when `roundUp`, with ticks from 0.
void SetAxis(QValueAxis* axis, double top, bool roundUp) {
    const double step = TickStep(top, 8);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(0, roundUp ? std::ceil(top / step) * step : top);
}

// Ink for a ground: the dark variant on a light ground, a lighter one on a dark ground, so that
// the lines keep their contrast under a dark theme.
QColor Ink(const QColor& ground, QColor onLight, QColor onDark) { return ground.lightness() < 128 ? onDark : onLight; }

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

TCurvesChart::TCurvesChart(QWidget* parent) : QChartView(parent) {
    setObjectName("chartCurves");
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view starts with a chart of its own and does not delete it when another is set.
    QChart* const initial = QChartView::chart();
    setChart(chart);
    delete initial;

    AxisX = new QValueAxis(chart);
    AxisX->setTitleText("Va (V)");
    AxisX->setLabelFormat("%g");
    AxisY = new QValueAxis(chart);
    AxisY->setTitleText("Ia (mA)");
    AxisY->setLabelFormat("%g");
    chart->addAxis(AxisX, Qt::AlignBottom);
    chart->addAxis(AxisY, Qt::AlignLeft);

    PaMax = new QLineSeries(chart);
    LoadLine = new QLineSeries(chart);
    LoadLine->setName("Load line");
    Point = new QScatterSeries(chart);
    Point->setName("Operating point");
    Point->setMarkerSize(9);
    Attach(PaMax);
    Attach(LoadLine);
    Attach(Point);
    ApplyPalette();
}

void TCurvesChart::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ApplyPalette();
}

// The chart draws with its own light theme; it takes the widget's palette instead, as the
// pictures of the other windows do.
void TCurvesChart::ApplyPalette() {
    const QPalette& p = palette();
    const QColor ground = p.color(QPalette::Base);
    const QColor text = p.color(QPalette::Text);
    QChart* c = chart();
    c->setBackgroundBrush(ground);
    c->setBackgroundPen(Qt::NoPen);
    c->setBackgroundRoundness(0);
    setBackgroundBrush(ground);
    c->setPlotAreaBackgroundVisible(false);
    c->legend()->setLabelColor(text);
    for (QValueAxis* axis : {AxisX, AxisY}) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(Mix(ground, text, 0.6));
        axis->setGridLineColor(Mix(ground, text, 0.2));
    }
    CurveColour = Ink(ground, QColor(0, 60, 160), QColor(120, 170, 255));
    for (QLineSeries* s : Curves)
        s->setPen(QPen(CurveColour, 1.2));
    PaMax->setPen(QPen(Ink(ground, QColor(200, 0, 0), QColor(255, 110, 110)), 1.5, Qt::DashLine));
    const QColor green = Ink(ground, QColor(0, 110, 0), QColor(90, 210, 90));
    LoadLine->setPen(QPen(green, 1.5));
    Point->setColor(green);
    Point->setBorderColor(green);
}

void TCurvesChart::Attach(QAbstractSeries* series) {
    chart()->addSeries(series);
    series->attachAxis(AxisX);
    series->attachAxis(AxisY);
}

void TCurvesChart::SetFamily(const std::vector<tubemodel::TCurve>& curves, const std::vector<tubemodel::TPoint>& paMax,
                             double paMaxWatts, double vaMax) {
    // Series are kept and refilled: a keystroke changes numbers, rarely the number of curves.
    while (Curves.size() > curves.size()) {
        chart()->removeSeries(Curves.back());
        delete Curves.back();
        Curves.pop_back();
    }
    while (Curves.size() < curves.size()) {
        auto* s = new QLineSeries(chart());
        s->setPen(QPen(CurveColour, 1.2));
        Curves.push_back(s);
        Attach(s);
    }
    double top = 0;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        Curves[k]->replace(Points(curves[k].Points));
        for (const auto& p : curves[k].Points)
            top = std::max(top, p.IaMilliamps);
    }
    // One legend entry speaks for the whole family.
    for (std::size_t k = 0; k < Curves.size(); ++k) {
        const auto markers = chart()->legend()->markers(Curves[k]);
        for (QLegendMarker* m : markers)
            m->setVisible(k == 0);
    }
    if (!curves.empty()) {
        const double step = curves.size() > 1 ? curves[0].Vg - curves[1].Vg : 0;
        Curves[0]->setName(curves.size() > 1 ? "Vg = " + Volts(curves.front().Vg) + " to " + Volts(curves.back().Vg) +
                                                   " in steps of " + Volts(step)
                                             : "Vg = " + Volts(curves.front().Vg));
    }
    PaMax->replace(Points(paMax));
    PaMax->setName("PaMax " + QString::number(paMaxWatts, 'g', 4) + " W");
    for (QLegendMarker* m : chart()->legend()->markers(PaMax))
        m->setVisible(!paMax.empty());

    // Va ends where the curves end; Ia leaves a little room above the top curve.
    SetAxis(AxisX, vaMax > 0 ? vaMax : 1, false);
    SetAxis(AxisY, top > 0 ? top * 1.05 : 1, true);
}

void TCurvesChart::SetLoadLine(std::optional<tubemodel::TPoint> top, double supply) {
    if (top)
        LoadLine->replace({QPointF(supply, 0), QPointF(0, top->IaMilliamps)});
    else
        LoadLine->clear();
}

void TCurvesChart::SetOperatingPoint(std::optional<tubemodel::TPoint> point) {
    if (point)
        Point->replace({QPointF(point->Va, point->IaMilliamps)});
    else
        Point->clear();
}
