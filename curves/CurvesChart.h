#pragma once
// The plot of the "Anode characteristics" window: the curve family, the PaMax hyperbola,
// the load line and the operating point on axes in V and mA.

#include "TubeCurves.h"

#include <QChartView>
#include <QColor>

#include <optional>
#include <vector>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

class TCurvesChart final : public QChartView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCurvesChart)
public:
    explicit TCurvesChart(QWidget* parent = nullptr);

    // Replaces the family and the hyperbola and sets the axes to show them from 0 V to `vaMax`.
    void SetFamily(const std::vector<tubemodel::TCurve>& curves, const std::vector<tubemodel::TPoint>& paMax,
                   double paMaxWatts, double vaMax);
    // The load line from (supply, 0) to (0, the current at 0 V); none when not given.
    void SetLoadLine(std::optional<tubemodel::TPoint> top, double supply);
    void SetOperatingPoint(std::optional<tubemodel::TPoint> point);

    // For the tests: what is drawn.
    const std::vector<QLineSeries*>& CurveSeries() const { return Curves; }
    QLineSeries* PaMaxSeries() const { return PaMax; }
    QLineSeries* LoadLineSeries() const { return LoadLine; }
    QScatterSeries* PointSeries() const { return Point; }
    QValueAxis* AxisVa() const { return AxisX; }
    QValueAxis* AxisIa() const { return AxisY; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Attach(QAbstractSeries* series);
    void ApplyPalette();

    std::vector<QLineSeries*> Curves;
    QLineSeries *PaMax = nullptr, *LoadLine = nullptr;
    QScatterSeries* Point = nullptr;
    QValueAxis *AxisX = nullptr, *AxisY = nullptr;
    QColor CurveColour;
};
