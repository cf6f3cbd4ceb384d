/*
 * Draws the anode curves of a tube's model and solves a stage's operating point on them while the
 * user types. ShowTube picks the tube through GatherCurves and switches the stacked plot between
 * the chart and a label giving the reason there is no model. The seven edits and the bias buttons
 * rerun RecomputeFamily, which rebuilds the family from the range fields and then hands over to
 * RecomputeStage for the load line, the point and the figures. View is the shared state: ShowTube
 * and RecomputeFamily replace it, and RecomputeStage, the two export methods and Tube read it. A
 * field that cannot be parsed puts its reason in the figures and clears the load line and the
 * point.
 */
#include "fCurves.h"

#include "CurvesChart.h"
#include "Loader.h"
#include "OperatingPoint.h"
#include "UiSeam.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace tubemodel;

namespace {

// Shortest form with at most `digits` significant digits, e.g. N(0.0123456) gives "0.01235".
QString N(double v, int digits = 4) { return QString::number(v, 'g', digits); }

QLineEdit* MakeEdit(const char* name, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setMaximumWidth(110);
    return e;
}

// The typed value of a field, or the reason it cannot be used.
std::optional<double> FieldValue(const QLineEdit* edit, const QString& what, QString& problem) {
    const auto v = ParseValue(edit->text().toStdString());
    // Only the first failure names itself. Later bad fields still return nothing but keep the
    // earlier reason, so the message follows the order in which the caller reads the fields.
    if (!v && problem.isEmpty()) problem = what + " is not a number.";
    return v;
}

QString ModelText(const TTubeModel& m) {
    // Coefficients get six significant digits. KG2 is listed only for pentodes, and the note only
    // when there is one.
    QString t = "Model: " + QString::fromStdString(std::string(KindName(m.Kind))) + " of " +
                QString::fromStdString(m.Designator) + ", MU " + N(m.P.Mu, 6) + ", EX " + N(m.P.Ex, 6) + ", KG1 " +
                N(m.P.Kg1, 6);
    if (m.Kind == EModelKind::Pentode) t += ", KG2 " + N(m.P.Kg2, 6);
    t += ", KP " + N(m.P.Kp, 6) + ", KVB " + N(m.P.Kvb, 6) + ". Source: " + QString::fromStdString(m.Source) + ".";
    if (!m.Note.empty()) t += " Note: " + QString::fromStdString(m.Note) + ".";
    return t;
}

} // namespace

// Pack and Models are held by reference, so both must outlive the window.
TfrmCurves::TfrmCurves(const datapack::TDataPack& pack, const TModelSet& models, QWidget* parent)
    : QWidget(parent, Qt::Window), Pack(pack), Models(models) {
    setObjectName("frmCurves");
    setWindowTitle("Anode characteristics");
    ui::SetHelpKeyword(this, "vemopehelp/anode_characteristics.html");
    BuildControls();
    resize(980, 640);
}

void TfrmCurves::BuildControls() {
    auto* main = new QVBoxLayout(this);
    labTube = new QLabel(this);
    labTube->setObjectName("labTube");
    QFont bold = labTube->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    labTube->setFont(bold);
    main->addWidget(labTube);

    auto* middle = new QHBoxLayout();
    main->addLayout(middle, 1);
    stkPlot = new QStackedWidget(this);
    stkPlot->setObjectName("stkPlot");
    // Chart and labNoModel share one stack. ShowTube shows the chart only when the tube has a
    // model.
    Chart = new TCurvesChart(stkPlot);
    labNoModel = new QLabel(stkPlot);
    labNoModel->setObjectName("labNoModel");
    labNoModel->setWordWrap(true);
    labNoModel->setAlignment(Qt::AlignCenter);
    stkPlot->addWidget(Chart);
    stkPlot->addWidget(labNoModel);
    middle->addWidget(stkPlot, 1);

    auto* side = new QVBoxLayout();
    middle->addLayout(side);
    auto* stage = new QGroupBox("Stage", this);
    auto* form = new QFormLayout(stage);
    edSupply = MakeEdit("edSupply", "300", stage);
    edLoad = MakeEdit("edLoad", "100k", stage);
    form->addRow("Supply (V)", edSupply);
    form->addRow("Load (ohm)", edLoad);
    rbVg = new QRadioButton("Grid voltage (V)", stage);
    rbVg->setObjectName("rbVg");
    rbRk = new QRadioButton("Cathode resistor (ohm)", stage);
    rbRk->setObjectName("rbRk");
    // Cathode-resistor bias is the default. RecomputeStage reads only the field of the checked
    // button.
    rbRk->setChecked(true);
    // The group keeps the two bias buttons exclusive, and its buttonToggled signal drives the
    // recompute below.
    grpBias = new QButtonGroup(this);
    grpBias->addButton(rbVg);
    grpBias->addButton(rbRk);
    edVg = MakeEdit("edVg", "-1", stage);
    edRk = MakeEdit("edRk", "1.5k", stage);
    form->addRow(rbVg, edVg);
    form->addRow(rbRk, edRk);
    // Left empty here; ShowTube fills in the range's screen voltage the first time a pentode is
    // shown.
    edVg2 = MakeEdit("edVg2", "", stage);
    form->addRow("Screen voltage (V)", edVg2);
    side->addWidget(stage);

    auto* range = new QGroupBox("Curves", this);
    auto* rangeForm = new QFormLayout(range);
    // Empty means default. RecomputeFamily shows the defaults in use as placeholder text.
    edVaMax = MakeEdit("edVaMax", "", range);
    edVgStep = MakeEdit("edVgStep", "", range);
    rangeForm->addRow("Va up to (V)", edVaMax);
    rangeForm->addRow("Grid step (V)", edVgStep);
    side->addWidget(range);

    labFigures = new QLabel(this);
    labFigures->setObjectName("labFigures");
    labFigures->setWordWrap(true);
    labFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labFigures->setMinimumWidth(240);
    labFigures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // At a large font the figures can be taller than the room beside the chart: they scroll
    // rather than lose their last lines.
    auto* figures = new QScrollArea(this);
    figures->setObjectName("scrFigures");
    figures->setFrameShape(QFrame::NoFrame);
    figures->setWidgetResizable(true);
    figures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figures->setWidget(labFigures);
    // The room for the vertical scroll bar is added so that the label keeps its minimum width when
    // the bar appears.
    figures->setMinimumWidth(labFigures->minimumWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    side->addWidget(figures, 1);

    labSource = new QLabel(this);
    labSource->setObjectName("labSource");
    labSource->setWordWrap(true);
    labSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
    main->addWidget(labSource);

    auto* buttons = new QHBoxLayout();
    btnSavePicture = new QPushButton("Save picture", this);
    btnSavePicture->setObjectName("btnSavePicture");
    btnExportCsv = new QPushButton("Export CSV", this);
    btnExportCsv->setObjectName("btnExportCsv");
    btnClose = new QPushButton("Close", this);
    btnClose->setObjectName("btnClose");
    buttons->addWidget(btnSavePicture);
    buttons->addWidget(btnExportCsv);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    main->addLayout(buttons);

    for (QLineEdit* e : {edSupply, edLoad, edVg, edRk, edVg2, edVaMax, edVgStep})
        connect(e, &QLineEdit::textChanged, this, [this] { ui::RunHandler(this, [this] { RecomputeFamily(); }); });
    // Switching buttons toggles both of them; acting only on the checked one recomputes once per
    // switch.
    connect(grpBias, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked) ui::RunHandler(this, [this] { RecomputeFamily(); });
    });
    connect(btnSavePicture, &QPushButton::clicked, this, [this] { ui::RunHandler(this, [this] { SavePicture(); }); });
    connect(btnExportCsv, &QPushButton::clicked, this, [this] { ui::RunHandler(this, [this] { ExportCsv(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmCurves::ShowTube(const QString& designator) {
    // Checked before anything changes, so an unknown tube leaves the window as it was.
    Pack.Designators.IndexOfDesignator(designator.toStdString());
    View = GatherCurves(Pack, Models, designator.toStdString());
    const TModelChoice& choice = View.Choice;
    QString title = designator;
    // The title says when the model belongs to another, identical tube.
    if (choice.Borrowed(View.Tube))
        title += " - drawn with the model of " + QString::fromStdString(choice.Owner) + ", an identical tube";
    labTube->setText(title);
    const bool pentode = choice.Model && choice.Model->Kind == EModelKind::Pentode;
    edVg2->setEnabled(pentode);
    // A screen voltage already typed is kept across tubes; only an empty field takes the range's
    // value.
    if (pentode && edVg2->text().isEmpty()) edVg2->setText(N(View.Range.Vg2));
    // Everything that needs a model is disabled without one. edVg2 is set above because it also
    // depends on the kind.
    for (QWidget* w : std::initializer_list<QWidget*>{edSupply, edLoad, edVg, edRk, rbVg, rbRk, edVaMax, edVgStep,
                                                      btnSavePicture, btnExportCsv})
        w->setEnabled(choice.Model != nullptr);
    // Without a model the label gives the reason, and the source and figures are cleared. The
    // chart keeps its old series behind the label.
    if (!choice.Model) {
        labNoModel->setText(QString::fromStdString(choice.Problem));
        stkPlot->setCurrentWidget(labNoModel);
        labSource->clear();
        labFigures->clear();
        return;
    }
    stkPlot->setCurrentWidget(Chart);
    RecomputeFamily();
}

void TfrmCurves::RecomputeFamily() {
    // Edits can fire before any tube is shown, or while the shown tube has no model.
    if (!View.Choice.Model) return;
    const TTubeModel& m = *View.Choice.Model;
    const bool pentode = m.Kind == EModelKind::Pentode;
    QString problem;
    TCurvesRequest request;
    // Empty range fields take the defaults, shown as their placeholders.
    if (!edVaMax->text().trimmed().isEmpty()) request.VaMax = FieldValue(edVaMax, "The Va range", problem);
    if (!edVgStep->text().trimmed().isEmpty()) request.VgStep = FieldValue(edVgStep, "The grid step", problem);
    if (pentode) request.Vg2 = FieldValue(edVg2, "The screen voltage", problem);
    const auto supply = FieldValue(edSupply, "The supply voltage", problem);
    // Without a range of its own the plot reaches the supply, so the whole load line shows.
    if (!request.VaMax && supply && *supply > 0) {
        const TCurvesView defaults = GatherCurves(Pack, Models, View.Tube, {std::nullopt, request.VgStep, request.Vg2});
        request.VaMax = std::max(defaults.Range.VaMax, *supply);
    }
    // Fields that failed to parse stay unset, so the family is still drawn with defaults even when
    // a problem was found.
    View = GatherCurves(Pack, Models, View.Tube, request);
    // The placeholders show the range actually used, including a range widened to the supply.
    edVaMax->setPlaceholderText(N(View.Range.VaMax));
    edVgStep->setPlaceholderText(N(View.Range.VgStep));
    // Without a PaMax value the legend reads 0 W; the chart hides that entry when the hyperbola
    // has no points.
    Chart->SetFamily(View.Curves, View.PaMaxLine, View.PaMax.Value.value_or(0), View.Range.VaMax);

    QString source = ModelText(m) + " PaMax: " + QString::fromStdString(View.PaMax.Text("W")) + ".";
    if (pentode) source += " Curves at a screen voltage of " + N(View.Range.Vg2) + " V.";
    labSource->setText(source);
    // A bad range, screen voltage or supply stops before the stage, whose figures would otherwise
    // replace this message.
    if (!problem.isEmpty()) {
        Chart->SetLoadLine(std::nullopt, 0);
        Chart->SetOperatingPoint(std::nullopt);
        SetFigures(problem);
        return;
    }
    RecomputeStage();
}

void TfrmCurves::RecomputeStage() {
    const TTubeModel& m = *View.Choice.Model;
    QString problem;
    TStageCircuit stage;
    // value_or(0) only fills the struct; any problem returns below before the stage is solved.
    stage.Supply = FieldValue(edSupply, "The supply voltage", problem).value_or(0);
    stage.Load = FieldValue(edLoad, "The load", problem).value_or(0);
    // Only the chosen bias is set and the other stays empty, which later decides which gain lines
    // are shown.
    if (rbVg->isChecked())
        stage.Vg = FieldValue(edVg, "The grid voltage", problem);
    else
        stage.Rk = FieldValue(edRk, "The cathode resistor", problem);
    // The screen voltage is the one the family was drawn at, not the raw edit text.
    stage.Vg2 = View.Range.Vg2;
    stage.PaMax = View.PaMax.Value.value_or(0);
    if (!problem.isEmpty()) {
        Chart->SetLoadLine(std::nullopt, 0);
        Chart->SetOperatingPoint(std::nullopt);
        SetFigures(problem);
        return;
    }
    const TOperatingResult r = SolveOperatingPoint(m, stage);
    // The line ends at the current for Va = 0, scaled by 1000 to the chart's mA. It is drawn even
    // when no operating point is found.
    if (stage.Supply > 0 && stage.Load > 0)
        Chart->SetLoadLine(TPoint{0, 1000 * LoadLineCurrent(stage, 0)}, stage.Supply);
    else
        Chart->SetLoadLine(std::nullopt, 0);
    if (!r.Point) {
        Chart->SetOperatingPoint(std::nullopt);
        SetFigures(QString::fromStdString(r.Problem));
        return;
    }
    const TOperatingPoint& p = *r.Point;
    // Ia is scaled to mA to match the chart's axis; Va stays in volts.
    Chart->SetOperatingPoint(TPoint{p.Va, 1000 * p.Ia});
    QStringList lines;
    lines << "Operating point"
          << "Va = " + N(p.Va) + " V"
          << "Ia = " + N(1000 * p.Ia) + " mA"
          << "Vg = " + N(p.Vg) + " V";
    if (m.Kind == EModelKind::Pentode) lines << "Ig2 = " + N(1000 * p.Ig2) + " mA";
    lines << ""
          << "mu = " + N(p.Mu) << "gm = " + N(1000 * p.Gm) + " mA/V"
          << "ra = " + (std::isinf(p.Ra) ? QString("infinite") : N(p.Ra / 1000) + " kohm") << "";
    // With a cathode resistor, gain is shown both with and without a bypass capacitor. A fixed
    // grid voltage has only the bypassed figure.
    if (stage.Rk) {
        lines << "Gain = " + N(p.Gain, 3) + " (Rk not bypassed)"
              << "Gain = " + N(p.GainBypassed, 3) + " (Rk bypassed)";
    } else {
        lines << "Gain = " + N(p.GainBypassed, 3);
    }
    QString pa = "Pa = " + N(p.Pa, 3) + " W";
    // The share of PaMax appears only when the solver gives one.
    if (p.PaMaxPercent) pa += " (" + N(*p.PaMaxPercent, 3) + " % of PaMax)";
    lines << pa;
    SetFigures(lines.join('\n'));
}

void TfrmCurves::SetFigures(const QString& text) { labFigures->setText(text); }

bool TfrmCurves::WriteWhole(const QString& path, const QByteArray& bytes, const QString& what) {
    // QSaveFile writes a temporary file beside the target and renames it over the target
    // only when everything is written: a failed write leaves the old file as it was.
    QSaveFile file(path);
    // Each step runs only if the one before succeeded. Without commit, QSaveFile discards its
    // temporary file and the target stays untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    ui::ShowError(this, what + " could not be written to " + path + ": " + file.errorString());
    return false;
}

void TfrmCurves::SavePicture() {
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString path = ui::Seam().SaveFileName(this, "Save picture", Tube() + "-curves.png", "PNG pictures (*.png)");
    if (path.isEmpty()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is made in memory from the chart as it is on screen, at its current size, so that
    // WriteWhole can write it in one go.
    Chart->grab().toImage().save(&buffer, "PNG");
    WriteWhole(path, png, "The picture");
}

void TfrmCurves::ExportCsv() {
    const QString path = ui::Seam().SaveFileName(this, "Export CSV", Tube() + "-curves.csv", "CSV files (*.csv)");
    if (path.isEmpty()) return;
    // The CSV holds the family from the last recompute; the stage and operating point are not part
    // of it.
    WriteWhole(path, QByteArray::fromStdString(FamilyCsv(View.Curves)), "The curves");
}
