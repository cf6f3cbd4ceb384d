#pragma once
// The "Anode characteristics" window: the family of curves of the shown tube's model, its
// dissipation limit, and a load line with the operating point that follow the supply, load
// and bias as the user types them. The answers come from query/ (TubeCurves, OperatingPoint);
// the window only draws them.

#include "TubeCurves.h"

#include <QWidget>

namespace datapack {
struct TDataPack;
}

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TCurvesChart;

class TfrmCurves final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCurves)
public:
    TfrmCurves(const datapack::TDataPack& pack, const tubemodel::TModelSet& models, QWidget* parent = nullptr);

    // Shows a display-form designator: its curves, or why there are none. The stage values
    // typed so far stay. Throws the designator table's error for a tube the pack does not hold.
    void ShowTube(const QString& designator);
    QString Tube() const { return QString::fromStdString(View.Tube); }

    // "Save picture" and "Export CSV": ask for a file through the seam and write it whole or not at all.
    void SavePicture();
    void ExportCsv();

private:
    void BuildControls();
    // Rebuilds the family from the range fields, then the stage.
    void RecomputeFamily();
    // The load line, the operating point and the figures from the stage fields.
    void RecomputeStage();
    // Writes `bytes` to `path` through a temporary file renamed over it when complete.
    bool WriteWhole(const QString& path, const QByteArray& bytes, const QString& what);
    void SetFigures(const QString& text);

    const datapack::TDataPack& Pack;
    const tubemodel::TModelSet& Models;
    tubemodel::TCurvesView View;

    QLabel* labTube = nullptr;
    QStackedWidget* stkPlot = nullptr;
    TCurvesChart* Chart = nullptr;
    QLabel* labNoModel = nullptr;
    QLabel* labSource = nullptr;
    QLineEdit *edSupply = nullptr, *edLoad = nullptr, *edVg = nullptr, *edRk = nullptr, *edVg2 = nullptr;
    QLineEdit *edVaMax = nullptr, *edVgStep = nullptr;
    QRadioButton *rbVg = nullptr, *rbRk = nullptr;
    QButtonGroup* grpBias = nullptr;
    QLabel* labFigures = nullptr;
    QPushButton *btnSavePicture = nullptr, *btnExportCsv = nullptr, *btnClose = nullptr;
};
