/*
 * The parametric search dialog: it builds its controls at fixed pixel places, fills its lists and
 * result columns from the data pack, and lists the tubes that match the criteria the user sets.
 * The constructor makes the widgets and connects their signals, FormCreate fills them from the
 * pack, and every resize places them again through ParamFormLayout. btnFindClick reads the
 * controls into a TQuery, runs RunSearch with hooks that gather rows in PendingRows, flush them
 * and let events run, and stop once StopRequested is set; guards put the form back however the
 * search ends. FitResultColumns then sizes the columns and emits the listed designators, and a
 * heading click re-sorts the rows. Running, StopRequested and Rearranging are flags shared by
 * these handlers; Rearranging mutes the selection handler while the code itself clears or reorders
 * the list.
 */
#include "fParam.h"

#include "ListViews.h"
#include "Loader.h"
#include "ParamLayout.h"
#include "UiSeam.h"
#include "ViewRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <stdexcept>

using namespace paramsearch;

namespace {

// The data pack's texts are 8-bit.
QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
// The way back from Q, for texts that Latin-1 can hold.
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

// Design sizes that the resize rule keeps.
constexpr int ClientWidth = 566, ClientHeight = 489;
// MinWidth equals the design width, so the form never gets narrower than designed; it can only
// lose 19 pixels of height.
constexpr int MinWidth = 566, MinHeight = 470;
// Top of gbResults; FormResize reads gbResults->y() instead of this constant.
constexpr int ResultsTop = 304;
constexpr int ButtonWidth = 75, ButtonHeight = 25, ButtonTop = 267;
constexpr int BoxHeight = 21;
// Tops of the ten static criterion rows in slot order. A dynamic slot i takes DynamicRows[i - 10],
// so the static criteria must hold slots 0 to 9 and the dynamic ones the slots after them.
constexpr std::array<int, 10> StaticRows = {32, 55, 78, 101, 124, 148, 171, 194, 217, 240};
constexpr std::array<int, 3> DynamicRows = {32, 56, 80};

// Enabled boxes have the window colour, disabled ones the button face, like the form around them.
void EnableBox(QWidget* box, bool enabled) {
    // A disabled box keeps its text but takes the button face colour, so it reads as unavailable.
    box->setEnabled(enabled);
    // The colour comes from the application palette, not the box's own, so a box that was disabled
    // earlier still gets the true window colour back.
    const QColor colour = QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colour);
    // A drop-down list that accepts only its items paints its face with the button role.
    if (qobject_cast<QComboBox*>(box)) pal.setColor(QPalette::Button, colour);
    box->setPalette(pal);
}

// adjustSize makes the label's width follow its text, which AddCriterion measures.
QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

// The order of calls at the end matters: FormCreate needs the boxes made by AddCriterion, and
// UpdateControls and UpdateReadAsNotes run last so that enabled states and notes follow the
// controls as RestoreState left them.
TfrmVemoParam::TfrmVemoParam(const datapack::TDataPack& pack, QWidget* parent) : QDialog(parent), Pack(pack) {
    setObjectName("frmVemoParam");
    setWindowTitle("Parametric Search");
    ui::SetHelpKeyword(this, "vemopehelp/parametric_search.html");
    // The boxes are laid out in pixels for a small dialog font; a larger one would not fit them.
    QFont small = font();
    // A pixel size, not points, so the text height stays the same whatever the screen resolution.
    small.setPixelSize(11);
    setFont(small);
    setMinimumSize(MinWidth, MinHeight);

    gbStatic = MakeGroup("gbStatic", "Static parameters", 8, 8, 177, 288);
    gbDynamic = MakeGroup("gbDynamic", "Dynamic parameters", 192, 8, 177, 288);
    for (QGroupBox* g : {gbStatic, gbDynamic}) {
        MakeLabel("Match", g, 64, 16);
        MakeLabel("Value", g, 120, 16);
    }
    // Each criterion goes to its group at the row top that matches its slot.
    for (int i = 0; i < paramsearch::QueryCount; ++i)
        AddCriterion(CriterionDefs[i].IsDynamic ? gbDynamic : gbStatic, i,
                     CriterionDefs[i].IsDynamic ? DynamicRows[static_cast<std::size_t>(i) - StaticRows.size()]
                                                : StaticRows[static_cast<std::size_t>(i)]);

    gbPinout = MakeGroup("gbPinout", "Pinout", 376, 8, 177, 120);
    rbPinoutDontcare = new QRadioButton("Dont care", gbPinout);
    rbPinoutDontcare->setObjectName("rbPinoutDontcare");
    rbPinoutDontcare->setGeometry(8, 20, 97, 17);
    rbPinoutDontcare->setChecked(true);
    rbPinoutBasing = new QRadioButton("Basing", gbPinout);
    rbPinoutBasing->setObjectName("rbPinoutBasing");
    rbPinoutBasing->setGeometry(8, 50, 64, 17);
    // Starts empty; FormCreate fills it with the pack's base names.
    comBasing = MakeList("comBasing", gbPinout, {});
    comBasing->setGeometry(72, 48, 97, BoxHeight);
    rbPinoutPinout = new QRadioButton("Pinout", gbPinout);
    rbPinoutPinout->setObjectName("rbPinoutPinout");
    rbPinoutPinout->setGeometry(8, 84, 64, 17);
    comPinout = MakeList("comPinout", gbPinout, {});
    comPinout->setGeometry(72, 82, 97, BoxHeight);

    gbQuery = MakeGroup("gbQuery", "Query", 376, 136, 177, 89);
    MakeLabel("Tolerance", gbQuery, 16, 28);
    QStringList tolerances;
    for (const char* t : ToleranceItems)
        tolerances << t;
    // FormCreate picks the initial item through DefaultToleranceIndex.
    comTolerance = MakeList("comTolerance", gbQuery, tolerances);
    comTolerance->setGeometry(72, 24, 49, BoxHeight);
    MakeLabel("%", gbQuery, 126, 28);
    MakeLabel("Blank OK", gbQuery, 16, 60);
    cbBlanksOK = new QCheckBox(gbQuery);
    cbBlanksOK->setObjectName("cbBlanksOK");
    // No caption of its own; the "Blank OK" label beside it serves as one.
    cbBlanksOK->setGeometry(72, 58, 17, 17);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // btnFindClick sets its maximum to the designator count and the Progress hook moves it;
    // FormResize gives it the group width.
    ProgressBar1->setGeometry(376, 248, 176, 13);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    auto makeButton = [this](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(x, ButtonTop, ButtonWidth, ButtonHeight);
        b->setAutoDefault(false); // Enter starts nothing; only Esc has a role (Close)
        return b;
    };
    btnFind = makeButton("btnFind", "Find", 376);
    // Stop lies exactly on Find, raised above it and hidden until a search runs, so the one place
    // shows Find or Stop.
    btnStop = makeButton("btnStop", "Stop", 376);
    btnStop->raise();
    btnStop->hide();
    btnCancel = makeButton("btnCancel", "Close", 456);
    // In the gap above the progress bar, under the Find button; usable once rows are listed.
    btnExport = makeButton("btnExport", "Export...", 376);
    // Only 18 pixels high so that it fits between the query group and the progress bar.
    btnExport->setGeometry(376, 228, ButtonWidth, 18);
    btnExport->setEnabled(false);
    btnExport->setToolTip("Save the listed tubes as a CSV file for a spreadsheet");
    // The notes on value boxes, in the dynamic group's free space below its three rows.
    labReadAs = new QLabel(gbDynamic);
    labReadAs->setObjectName("labReadAs");
    labReadAs->setGeometry(8, 112, 161, 168);
    labReadAs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labReadAs->setWordWrap(true);

    // The height here is design size only; FormResize sets it from the client height.
    gbResults = MakeGroup("gbResults", "Results", 8, ResultsTop, 545, 176);
    lvwResults = new QTreeWidget(gbResults);
    lvwResults->setObjectName("lvwResults");
    // Below the group's title, which this toolkit draws above the frame, not in it.
    lvwResults->setGeometry(7, 16, 505, 121);
    lvwResults->setRootIsDecorated(false);
    lvwResults->setUniformRowHeights(true);
    lvwResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwResults->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwResults->setAllColumnsShowFocus(true);
    lvwResults->header()->setStretchLastSection(false);
    lvwResults->header()->setMinimumSectionSize(0); // width 0 hides a column, caption included
    lvwResults->header()->setSectionsMovable(false);
    lvwResults->header()->setSectionsClickable(true);
    for (QWidget* w :
         {static_cast<QWidget*>(lvwResults), lvwResults->viewport(), static_cast<QWidget*>(lvwResults->header())})
        w->setToolTip("Click on column headings to sort");
    browser::EnableRowCopy(lvwResults);
    // Enter shows the current row's tube, as selecting it does.
    browser::OnEnter(lvwResults, [this] { lvwResultsSelectItem(lvwResults->currentItem(), true); });

    // The help context numbers of the design (Stop and Close share one). F1 itself goes by the
    // form's help keyword, which every control inherits.
    for (auto [w, context] : {std::pair<QWidget*, int>{gbStatic, 41},
                              {gbDynamic, 42},
                              {gbPinout, 43},
                              {gbQuery, 44},
                              {btnStop, 45},
                              {btnCancel, 45},
                              {gbResults, 46}})
        w->setProperty("helpContext", context);

    // A change of match style can enable or disable the value box beside it.
    for (int i = 0; i < paramsearch::QueryCount; ++i)
        connect(QueryParms[static_cast<std::size_t>(i)].StyleBox, &QComboBox::currentIndexChanged, this,
                [this] { UpdateControls(); });
    for (QRadioButton* rb : {rbPinoutDontcare, rbPinoutBasing, rbPinoutPinout})
        connect(rb, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(comBasing, &QComboBox::activated, this, [this] { comBasingClick(); });
    connect(comPinout, &QComboBox::activated, this, [this] { comPinoutClick(); });
    connect(btnFind, &QPushButton::clicked, this, [this] { ui::RunHandler(this, [this] { btnFindClick(); }); });
    connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    // Close only rejects; hideEvent then saves the state and asks a running search to stop.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExport, &QPushButton::clicked, this, [this] { ui::RunHandler(this, [this] { btnExportClick(); }); });
    for (int i = 0; i < paramsearch::QueryCount; ++i)
        connect(QueryParms[static_cast<std::size_t>(i)].ValueBox, &QLineEdit::textChanged, this,
                [this] { UpdateReadAsNotes(); });
    connect(lvwResults->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ui::RunHandler(this, [&] { lvwResultsColumnClick(column); }); });
    // Each row in the change calls lvwResultsSelectItem, which ignores whether the row was
    // selected or deselected.
    connect(lvwResults->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (Rearranging) return;
                ui::RunHandler(this, [&] {
                    // Deselected rows go first, so the last tube asked for is the newly selected
                    // one.
                    for (const auto& [selection, isSelected] : {std::pair{&deselected, false}, {&selected, true}})
                        for (const QItemSelectionRange& range : *selection)
                            for (int row = range.top(); row <= range.bottom(); ++row)
                                lvwResultsSelectItem(lvwResults->topLevelItem(row), isSelected);
                });
            });

    FormCreate();
    AddHints();
    // The resize reaches FormResize, which places the boxes for this size.
    resize(ClientWidth, ClientHeight);
    RestoreState();
    UpdateControls();
    UpdateReadAsNotes();
}

QGroupBox* TfrmVemoParam::MakeGroup(const char* name, const QString& title, int x, int y, int w, int h) {
    auto* g = new QGroupBox(title, this);
    g->setObjectName(name);
    g->setGeometry(x, y, w, h);
    return g;
}

QComboBox* TfrmVemoParam::MakeList(const char* name, QWidget* parent, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // A non-editable combo box paints its face with the Button role, which EnableBox sets for
    // combo boxes.
    c->setEditable(false);
    c->addItems(items);
    return c;
}

void TfrmVemoParam::AddCriterion(QGroupBox* group, int slot, int y) {
    const TCriterionDef& def = CriterionDefs[static_cast<std::size_t>(slot)];
    // Four pixels lower than the boxes so the label text lines up with theirs; the boxes at x 64
    // and 120 sit under the Match and Value headings.
    QLabel* label = MakeLabel(def.Label, group, 16, y + 4);
    // The design leaves 48 pixels before the style box; a wide system font gets narrowed to fit.
    if (label->width() > 46) {
        QFont narrow = label->font();
        narrow.setStretch(QFont::Condensed);
        label->setFont(narrow);
        label->adjustSize();
    }
    QStringList styles;
    for (const char* s : MatchStyleItems)
        styles << s;
    TQueryParm& parm = QueryParms[static_cast<std::size_t>(slot)];
    // The boxes are named after the result column they test: comVhStyle and edtVh.
    const std::string heading = def.Heading;
    parm.StyleBox = MakeList(("com" + heading + "Style").c_str(), group, styles);
    parm.StyleBox->setGeometry(64, y, 39, BoxHeight);
    // The value box starts with "0".
    parm.ValueBox = new QLineEdit("0", group);
    parm.ValueBox->setObjectName(Q("edt" + heading));
    parm.ValueBox->setGeometry(120, y, 40, BoxHeight);
}

void TfrmVemoParam::FormCreate() {
    // comBasing lists base names, while comPinout has one item per basing index k, so its item
    // index equals the basing index.
    comBasing->clear();
    for (const std::string& base : Pack.Basings.BaseNames.Items())
        comBasing->addItem(Q(base));
    comPinout->clear();
    for (int k = 0; k < Pack.Basings.Count; ++k)
        comPinout->addItem(Q(Pack.Basings.Name(k)));
    comTolerance->setCurrentIndex(DefaultToleranceIndex);
    // An empty pack leaves both lists at index -1, with nothing shown.
    comBasing->setCurrentIndex(comBasing->count() > 0 ? 0 : -1);
    comPinout->setCurrentIndex(comPinout->count() > 0 ? 0 : -1);

    // The boxes were made by AddCriterion; the slots past QueryCount stay empty.
    for (int i = 0; i < paramsearch::QueryCount; ++i) {
        QueryParms[static_cast<std::size_t>(i)].IsDynamic = CriterionDefs[static_cast<std::size_t>(i)].IsDynamic;
        QueryParms[static_cast<std::size_t>(i)].Heading = CriterionDefs[static_cast<std::size_t>(i)].Heading;
    }
    // UpdateControls and CurrentQuery loop over this member copy, so FormCreate must run before
    // them.
    QueryCount = paramsearch::QueryCount;

    // The column count follows the captions, and the Found hook reads that many cells from each
    // result row.
    Captions = ResultCaptions(Pack);
    QStringList headers;
    for (const std::string& c : Captions)
        headers << Q(c);
    lvwResults->setColumnCount(static_cast<int>(headers.size()));
    lvwResults->setHeaderLabels(headers);
    browser::SetColumnTips(lvwResults);
    InitColumnWidths();
}

void TfrmVemoParam::InitColumnWidths() {
    // Clearing under Rearranging keeps the selection handler from reacting to the rows that
    // disappear.
    Rearranging = true;
    lvwResults->clear();
    Rearranging = false;
    const QFontMetrics fm(lvwResults->font());
    for (int c = 0; c < lvwResults->columnCount(); ++c)
        lvwResults->setColumnWidth(c, fm.horizontalAdvance(lvwResults->headerItem()->text(c)) + browser::ColumnMargin);
}

// A value box is enabled only while its style box shows non-empty text; each pinout list only
// while its radio button is checked.
void TfrmVemoParam::UpdateControls() {
    for (int i = 0; i < QueryCount; ++i) {
        const TQueryParm& parm = QueryParms[static_cast<std::size_t>(i)];
        EnableBox(parm.ValueBox, !parm.StyleBox->currentText().isEmpty());
    }
    EnableBox(comBasing, rbPinoutBasing->isChecked());
    EnableBox(comPinout, rbPinoutPinout->isChecked());
    UpdateReadAsNotes();
}

// Picking from a list also chooses the restriction it belongs to, which in turn enables that list
// through UpdateControls.
void TfrmVemoParam::comBasingClick() { rbPinoutBasing->setChecked(true); }

void TfrmVemoParam::comPinoutClick() { rbPinoutPinout->setChecked(true); }

// Example at width 566 with 75-pixel buttons: GroupWidth (566 - 35) / 3 = 177, DynamicLeft 192,
// PinoutLeft 376, buttons 75 + 8 + 75 = 158, FindLeft 376 + (177 - 158) / 2 = 385, CancelLeft 385
// + 75 + 8 = 468.
void TfrmVemoParam::FormResize() {
    const TParamLayout l =
        ParamFormLayout(width(), height(), gbResults->y(), btnFind->width(), btnStop->width(), btnCancel->width());
    for (QWidget* w :
         {static_cast<QWidget*>(gbStatic), static_cast<QWidget*>(gbDynamic), static_cast<QWidget*>(gbPinout),
          static_cast<QWidget*>(gbQuery), static_cast<QWidget*>(ProgressBar1)})
        w->resize(l.GroupWidth, w->height());
    gbResults->resize(l.ResultsWidth, gbResults->height());
    gbDynamic->move(l.DynamicLeft, gbDynamic->y());
    gbPinout->move(l.PinoutLeft, gbPinout->y());
    gbQuery->move(l.PinoutLeft, gbQuery->y());
    ProgressBar1->move(l.PinoutLeft, ProgressBar1->y());
    btnStop->move(l.FindLeft, btnStop->y());
    btnFind->move(l.FindLeft, btnFind->y());
    btnCancel->move(l.CancelLeft, btnCancel->y());
    btnExport->move(l.FindLeft, btnExport->y());
    // Eight pixels of margin on each side within the dynamic group.
    labReadAs->resize(l.GroupWidth - 16, labReadAs->height());
    gbResults->resize(gbResults->width(), l.ResultsHeight);
    lvwResults->resize(l.ListWidth, l.ListHeight);
}

void TfrmVemoParam::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// Centres the form on the primary screen the first time it is shown, unless a place is already
// set.
void TfrmVemoParam::showEvent(QShowEvent* event) {
    // A place kept from an earlier run (RestoreState) counts as placed.
    if (!Placed) {
        Placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfrmVemoParam::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each activation refreshes the enabled states and, when rows are listed, the column widths.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ui::RunHandler(this, [this] { FormActivate(); });
}

void TfrmVemoParam::hideEvent(QHideEvent* event) {
    // Closing the form while a search runs ends the search too; its rows so far stay listed.
    if (Running) StopRequested = true;
    SaveState();
    QDialog::hideEvent(event);
}

void TfrmVemoParam::FormActivate() {
    UpdateControls();
    // A running search fits the columns itself when it ends.
    if (lvwResults->topLevelItemCount() > 0 && !Running) FitResultColumns();
}

// Every setting is passed as the text the control shows, the tolerance included; the restriction
// comes from whichever radio button is checked.
TQuery TfrmVemoParam::CurrentQuery() const {
    TQuery q;
    for (int i = 0; i < QueryCount; ++i) {
        const TQueryParm& parm = QueryParms[static_cast<std::size_t>(i)];
        q.Criteria[static_cast<std::size_t>(i)] = {S(parm.StyleBox->currentText()), S(parm.ValueBox->text())};
    }
    q.BlankOK = cbBlanksOK->isChecked();
    q.Restriction = rbPinoutBasing->isChecked()   ? TRestriction::Basing
                    : rbPinoutPinout->isChecked() ? TRestriction::Pinout
                                                  : TRestriction::DontCare;
    q.BasingText = S(comBasing->currentText());
    q.PinoutText = S(comPinout->currentText());
    q.ToleranceText = S(comTolerance->currentText());
    return q;
}

// Rows are added in batches, one call per flush, rather than one item at a time.
void TfrmVemoParam::FlushRows() {
    if (PendingRows.isEmpty()) return;
    lvwResults->addTopLevelItems(PendingRows);
    PendingRows.clear();
}

void TfrmVemoParam::btnFindClick() {
    // The search lets the user act every 100 designators; Stop covers Find then, and this
    // keeps a second search from starting inside the first by any other way.
    if (Running) return;
    const TQuery query = CurrentQuery();
    if (!query.HasFilters()) {
        ui::ShowWarning(this, NoFiltersWarning);
        return;
    }

    // Destroyed after the guards below, so the cursor comes back only once the form is restored.
    ui::TBusyCursor busy;
    btnStop->show();
    btnStop->raise();
    ProgressBar1->show();
    StopRequested = false;
    // Lets Stop and the progress bar appear before the search takes over.
    QApplication::processEvents();

    // However the search ends, the form is usable again; rows found so far stay listed.
    struct TGuard {
        TfrmVemoParam* Form;
        ~TGuard() {
            Form->FlushRows();
            Form->lvwResults->setUpdatesEnabled(true);
            Form->ProgressBar1->hide();
            Form->btnStop->hide();
            Form->Running = false;
        }
    } guard{this};
    Running = true;
    // The list does not repaint while rows arrive; the guard or the normal end turns updates back
    // on.
    lvwResults->setUpdatesEnabled(false);
    Rearranging = true;
    lvwResults->clear();
    Rearranging = false;
    btnExport->setEnabled(false);
    gbResults->setTitle("Results");
    // The Progress hook gets a designator position on this scale.
    ProgressBar1->setMaximum(Pack.Designators.Count);

    const int columns = static_cast<int>(Captions.size());
    // Rows listed so far and matches past RowLimit that were only counted.
    int64_t listed = 0, leftOut = 0;
    TSearchHooks hooks;
    hooks.Found = [&](const TQueryResult& row) {
        // Past the limit a match is only counted: a pack that names one tube a million
        // times would otherwise hold a million rows of 40 cells.
        if (static_cast<std::size_t>(listed) >= RowLimit) {
            ++leftOut;
            return;
        }
        ++listed;
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells << Q(row.Cells[static_cast<std::size_t>(c)]);
        PendingRows.append(new QTreeWidgetItem(cells));
    };
    // Gives the user a chance to act, and with the StopRequested check ends the search after a
    // click on Stop or after the form is hidden.
    hooks.Yield = [this](int, TQuery& current) {
        FlushRows();
        QApplication::processEvents();
        current = CurrentQuery(); // the user may have changed the criteria meanwhile
        return !StopRequested;
    };
    hooks.Progress = [this](int d) { ProgressBar1->setValue(d); };
    // Said also when the search throws or is stopped: the rows so far stay listed.
    struct TLeftOut {
        QGroupBox* Group;
        const int64_t& Count;
        ~TLeftOut() {
            if (Count > 0) Group->setTitle(QString("Results (%1)").arg(Q(ResultsLeftOutText(Count))));
        }
    } said{gbResults, leftOut};
    RunSearch(Pack, query, hooks);

    // Only a search that returns gets here; after a throw the guard still lists the rows, but the
    // columns keep their widths and Export stays disabled.
    FlushRows();
    lvwResults->setUpdatesEnabled(true);
    FitResultColumns();
}

// Column 1 holds the designator, so that column's texts are the listed tubes sent to listeners.
void TfrmVemoParam::FitResultColumns() {
    ui::TBusyCursor busy;
    const int rows = lvwResults->topLevelItemCount();
    QStringList designators;
    designators.reserve(rows);
    for (int r = 0; r < rows; ++r)
        designators << lvwResults->topLevelItem(r)->text(1);
    emit filterItemsChanged(designators);
    btnExport->setEnabled(rows > 0);

    // Many cells repeat (base names, heater voltages); measure each text once.
    const QFontMetrics fm(lvwResults->font());
    QHash<QString, int> widths;
    auto measure = [&](const QString& text) {
        auto it = widths.constFind(text);
        if (it == widths.constEnd()) it = widths.insert(text, fm.horizontalAdvance(text));
        return *it;
    };
    // The header is not repainted for each of the width changes below.
    lvwResults->header()->setUpdatesEnabled(false);
    for (int c = 0; c < lvwResults->columnCount(); ++c) {
        // Each fitter starts from the heading width and hears, for each cell, whether it is empty
        // and how wide its text is.
        browser::TColumnFitter fitter(measure(lvwResults->headerItem()->text(c)));
        for (int r = 0; r < rows; ++r) {
            const QString text = lvwResults->topLevelItem(r)->text(c);
            fitter.AddCell(text.isEmpty(), text.isEmpty() ? 0 : measure(text));
        }
        lvwResults->setColumnWidth(c, fitter.Width());
    }
    lvwResults->header()->setUpdatesEnabled(true);
}

// The flag is ignored, so any row passed here asks for its tube to be shown.
void TfrmVemoParam::lvwResultsSelectItem(QTreeWidgetItem* item, bool /*selected*/) {
    if (item) emit showTubeRequested(item->text(1));
}

void TfrmVemoParam::lvwResultsColumnClick(int column) {
    if (column < 0 || column >= lvwResults->columnCount()) throw std::runtime_error("Error: column not found");
    // ClassOfColumn picks how texts compare from the column and its caption; Sort.Descending, read
    // after Sort.Click, gives the direction.
    const TColumnClass cls = ClassOfColumn(column, Captions[static_cast<std::size_t>(column)]);
    Sort.Click(column);

    QTreeWidgetItem* current = lvwResults->currentItem();
    const QList<QTreeWidgetItem*> selected = lvwResults->selectedItems();
    Rearranging = true;
    // takeChildren removes the rows without deleting them, so the same items return in the new
    // order and the current and selected pointers stay valid.
    const QList<QTreeWidgetItem*> items = lvwResults->invisibleRootItem()->takeChildren();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(items.size()));
    for (const QTreeWidgetItem* item : items)
        texts.push_back(S(item->text(column)));
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(items.size());
    // SortOrder returns positions in texts, which match positions in items.
    for (const int i : SortOrder(texts, cls, Sort.Descending))
        sorted << items[i];
    lvwResults->addTopLevelItems(sorted);
    // The same row stays selected; it was not the user who changed the selection.
    if (current) lvwResults->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    Rearranging = false;
}
