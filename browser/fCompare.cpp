/*
 * A stand-alone, non-modal window that compares a few tubes side by side. Each field completes
 * from the pack's designator search, and Enter, a chosen completion or the Compare button lead to
 * CompareTyped. CompareTyped resolves the typed designators, asks CompareTable for a table and
 * refills the grid, the basing diagrams and the notes from it. It clears Table first, so a failed
 * compare leaves those views empty and only the red message shows. Copy is enabled only while a
 * table exists.
 */
#include "fCompare.h"

#include "Loader.h"
#include "MonoImage.h"
#include "TextFuncs.h"
#include "TubeQueries.h"
#include "UiSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pale amber: readable under black text on every style, and unlike the selection colour.
const QColor DifferBackground(255, 222, 160);
const QColor DifferText(Qt::black);

// Converts the pack's std::string text for the widgets.
QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TfrmCompare::TfrmCompare(const datapack::TDataPack& pack, QWidget* parent) : QWidget(parent, Qt::Window), Pack(pack) {
    setObjectName("frmCompare");
    setWindowTitle("Compare tubes");
    setWindowModality(Qt::NonModal);
    ui::SetHelpKeyword(this, "vemopehelp/substitute_check.html");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    BuildFields(top);
    layout->addWidget(top);

    labMessage = new QLabel(this);
    labMessage->setObjectName("labMessage");
    // Dark red text for errors and prompts.
    labMessage->setStyleSheet("color: #b00000;");
    // Hidden until ShowMessage gets non-empty text.
    labMessage->hide();
    layout->addWidget(labMessage);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    tblCompare = new QTableWidget(splitter);
    tblCompare->setObjectName("tblCompare");
    tblCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblCompare->setWordWrap(true);
    tblCompare->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblCompare->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // Diagrams (at most 300 pixels wide each) across the whole width, the notes below them.
    auto* scroll = new QScrollArea(splitter);
    scroll->setObjectName("scrDiagrams");
    scroll->setWidgetResizable(true);
    auto* diagrams = new QWidget(scroll);
    auto* diagramLayout = new QHBoxLayout(diagrams);
    diagramLayout->setContentsMargins(2, 2, 2, 2);
    diagramLayout->setSpacing(4);
    for (std::size_t i = 0; i < imgDiagram.size(); ++i) {
        auto* column = new QVBoxLayout;
        labDiagram[i] = new QLabel(diagrams);
        labDiagram[i]->setObjectName(QString("labDiagram%1").arg(i + 1));
        imgDiagram[i] = new QLabel(diagrams);
        imgDiagram[i]->setObjectName(QString("imgDiagram%1").arg(i + 1));
        imgDiagram[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(labDiagram[i]);
        column->addWidget(imgDiagram[i], 1);
        diagramLayout->addLayout(column);
    }
    diagramLayout->addStretch(1);
    scroll->setWidget(diagrams);
    memNotes = new QPlainTextEdit(splitter);
    memNotes->setObjectName("memNotes");
    memNotes->setReadOnly(true);
    // The splitter holds the table, the diagrams and the notes; extra height goes mostly to the
    // table, some to the notes and none to the diagrams.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 0);
    splitter->setStretchFactor(2, 1);
    splitter->setSizes({340, 320, 140});
    layout->addWidget(splitter, 1);

    // With no table yet, this hides every diagram slot.
    FillDiagrams();
    resize(1256, 860);
}

void TfrmCompare::keyPressEvent(QKeyEvent* event) {
    // Not a shortcut: Esc in an open completion list must close the list, not the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmCompare::BuildFields(QWidget* top) {
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel("&Tubes:", top);
    row->addWidget(caption);
    for (std::size_t i = 0; i < edtTube.size(); ++i) {
        auto* edit = new QLineEdit(top);
        edit->setObjectName(QString("edtTube%1").arg(i + 1));
        // The first MinCompareTubes fields are the required ones.
        edit->setPlaceholderText(i < datapack::MinCompareTubes ? "Designator" : "(optional)");
        // Completion follows the program's designator search: letters and digits from the start.
        Completions[i] = new QStringListModel(edit);
        auto* completer = new QCompleter(Completions[i], edit);
        // The popup shows the model's list as it is, since Complete has already filtered it.
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(12);
        edit->setCompleter(completer);
        connect(edit, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { Complete(static_cast<int>(i), text); });
        connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this] {
            // A chosen completion compares at once when enough fields are filled, with any
            // exception shown in an error box.
            if (TypedTubes().size() >= datapack::MinCompareTubes) ui::RunHandler(this, [this] { CompareTyped(); });
        });
        // Enter compares once two tubes are typed; before that it goes on to the next field.
        connect(edit, &QLineEdit::returnPressed, this, [this, i] {
            if (TypedTubes().size() >= datapack::MinCompareTubes)
                ui::RunHandler(this, [this] { CompareTyped(); });
            else if (i + 1 < edtTube.size())
                edtTube[i + 1]->setFocus();
        });
        edtTube[i] = edit;
        row->addWidget(edit);
    }
    // The "&Tubes:" mnemonic moves focus to the first field.
    caption->setBuddy(edtTube[0]);
    btnCompare = new QPushButton("C&ompare", top);
    btnCompare->setObjectName("btnCompare");
    btnCopy = new QPushButton("&Copy", top);
    btnCopy->setObjectName("btnCopy");
    btnCopy->setToolTip("Copy the table as tab-separated text");
    // Disabled until a compare gives a table.
    btnCopy->setEnabled(false);
    btnClose = new QPushButton("Close", top);
    btnClose->setObjectName("btnClose");
    row->addWidget(btnCompare);
    row->addWidget(btnCopy);
    row->addWidget(btnClose);
    connect(btnCompare, &QPushButton::clicked, this, [this] { ui::RunHandler(this, [this] { CompareTyped(); }); });
    connect(btnCopy, &QPushButton::clicked, this, &TfrmCompare::CopyTable);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmCompare::Complete(int field, const QString& text) {
    QStringList items;
    const std::string key = datapack::SearchKey(text.toStdString());
    // An empty key lists nothing, so the popup is hidden below.
    if (!key.empty())
        for (const std::string& d : datapack::MatchDesignators(Pack, key, datapack::MaxCompletions).First)
            items << Q(d);
    const auto i = static_cast<std::size_t>(field);
    Completions[i]->setStringList(items);
    QCompleter* completer = edtTube[i]->completer();
    // complete() shows the popup for the new list; an empty list must hide it explicitly or the
    // old one would stay.
    if (items.isEmpty())
        completer->popup()->hide();
    else
        completer->complete();
}

void TfrmCompare::SetTubes(const QStringList& designators) {
    for (std::size_t i = 0; i < edtTube.size(); ++i)
        edtTube[i]->setText(static_cast<qsizetype>(i) < designators.size() ? designators[static_cast<qsizetype>(i)]
                                                                           : QString());
    // Counts the given designators, empty ones included; CompareTyped then counts only the
    // non-empty fields.
    if (designators.size() >= datapack::MinCompareTubes) {
        CompareTyped();
        return;
    }
    // Fewer than two: the user goes on typing in the first empty field.
    for (QLineEdit* edit : edtTube)
        if (edit->text().isEmpty()) {
            edit->setFocus();
            break;
        }
}

QStringList TfrmCompare::TypedTubes() const {
    QStringList out;
    for (const QLineEdit* edit : edtTube)
        if (const QString t = edit->text().trimmed(); !t.isEmpty()) out << t;
    return out;
}

std::optional<std::string> TfrmCompare::Resolve(const QString& typed) const {
    const std::string text = typed.toStdString();
    // A designator the pack knows is returned unchanged; otherwise the first filtered designator
    // with the same search key is used.
    if (datapack::DesignatorCode(Pack, text)) return text;
    const std::string key = datapack::SearchKey(text);
    for (const std::string& d : datapack::FilterDesignators(Pack, key))
        if (datapack::SearchKey(d) == key) return d;
    // CompareTyped then passes the typed text on as it is, leaving CompareTable to report it.
    return std::nullopt;
}

void TfrmCompare::ShowMessage(const QString& text) {
    labMessage->setText(text);
    labMessage->setVisible(!text.isEmpty());
}

void TfrmCompare::CompareTyped() {
    const QStringList typed = TypedTubes();
    // Cleared first so every failure path below leaves no table.
    Table.reset();
    if (typed.size() < datapack::MinCompareTubes) {
        ShowMessage("Type two to four designators");
    } else {
        std::vector<std::string> designators;
        for (const QString& t : typed)
            designators.push_back(Resolve(t).value_or(t.toStdString()));
        try {
            Table = datapack::CompareTable(Pack, designators);
            ShowMessage({});
            for (std::size_t i = 0; i < designators.size(); ++i)
                edtTube[i]->setText(Q(designators[i]));
        } catch (const datapack::EDataPackError& e) {
            // The designator table's own message, as the command line gives it.
            ShowMessage(e.what());
        }
    }
    // Only EDataPackError is caught here; other exceptions reach RunHandler when CompareTyped is
    // called through it.
    btnCopy->setEnabled(Table.has_value());
    for (QLineEdit* edit : edtTube)
        edit->completer()->popup()->hide();
    FillTable();
    FillDiagrams();
    FillNotes();
}

void TfrmCompare::FillTable() {
    // Removes the items and the header labels, so a missing table leaves the grid empty.
    tblCompare->clear();
    tblCompare->setRowCount(0);
    tblCompare->setColumnCount(0);
    if (!Table) return;
    const auto& rows = Table->Rows;
    tblCompare->setColumnCount(static_cast<int>(Table->Tubes.size()));
    tblCompare->setRowCount(static_cast<int>(rows.size()));
    QStringList tubes, fields;
    for (const std::string& t : Table->Tubes)
        tubes << Q(t);
    for (const datapack::TCompareRow& r : rows)
        fields << Q(r.Field);
    tblCompare->setHorizontalHeaderLabels(tubes);
    tblCompare->setVerticalHeaderLabels(fields);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].Cells.size(); ++c) {
            auto* item = new QTableWidgetItem(Q(rows[r].Cells[c]));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Differs is indexed like Cells, one flag per tube.
            if (rows[r].Differs[c]) {
                item->setBackground(DifferBackground);
                item->setForeground(DifferText); // a dark theme's light text would vanish on it
            }
            // A later tube's check cell carries the notes behind its verdict.
            if (rows[r].Field == "Check" && c > 0) item->setToolTip(Q(datapack::NotesText(Table->Pairs[c - 1])));
            tblCompare->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
}

void TfrmCompare::FillDiagrams() {
    // Zero with no table, which hides every slot.
    const std::size_t shown = Table ? Table->Tubes.size() : 0;
    for (std::size_t i = 0; i < imgDiagram.size(); ++i) {
        labDiagram[i]->setVisible(i < shown);
        imgDiagram[i]->setVisible(i < shown);
        // Drops the previous picture or text before the slot is reused.
        imgDiagram[i]->clear();
        if (i >= shown) continue;
        const std::string& tube = Table->Tubes[i];
        // The basing comes from the row named "Basing"; a missing row or an empty cell gives the
        // text fallback below.
        const auto basingRow = std::find_if(Table->Rows.begin(), Table->Rows.end(),
                                            [](const datapack::TCompareRow& r) { return r.Field == "Basing"; });
        const std::string basing = basingRow == Table->Rows.end() ? std::string() : basingRow->Cells[i];
        datapack::TMonoBitmap picture;
        // A basing the pack cannot decode gets the same fallback as a missing one.
        if (basing.empty() || !Pack.DecodeBitmap(basing, picture)) {
            labDiagram[i]->setText(Q(tube));
            imgDiagram[i]->setText("No basing data available");
            continue;
        }
        labDiagram[i]->setText(Q(tube + ": " + basing));
        imgDiagram[i]->setPixmap(QPixmap::fromImage(browser::PaletteImage(picture, *imgDiagram[i])));
    }
}

void TfrmCompare::FillNotes() {
    // Surrounding blank lines are trimmed; with no table the notes are emptied.
    memNotes->setPlainText(Table ? Q(datapack::PairNotesText(*Table)).trimmed() : QString());
}

void TfrmCompare::CopyTable() {
    // With no table there is nothing to copy, and the clipboard is left as it was.
    if (!Table) return;
    QApplication::clipboard()->setText(Q(datapack::CompareTableText(*Table)));
}
