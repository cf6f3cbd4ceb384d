#include "fFind.h"

#include "TextFuncs.h"
#include "Texts.h"
#include "TubeQueries.h"
#include "UiSeam.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>

#include <algorithm>

TfrmZezaVoFind::TfrmZezaVoFind(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmZezaVoFind");
    setWindowTitle("Find...");
    ui::SetHelpKeyword(this, "vemopehelp/search_by_designator.html");

    Label1 = new QLabel("Filter criteria", this);
    Label1->setObjectName("Label1");
    edtFind = new QLineEdit(this);
    edtFind->setObjectName("edtFind");
    Label1->setBuddy(edtFind);
    labMatches = new QLabel(this);
    labMatches->setObjectName("labMatches");
    labMatches->setToolTip("How many tubes the search will list");
    Label2 = new QLabel("Note that you can type in the first few characters of the tube instead of the whole "
                        "designator, e.g. EL",
                        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    btnOK = new QPushButton("Find", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

    // Laid out rather than placed, so that a larger desktop font grows the dialog instead of
    // cutting its texts; at the usual font it keeps its design size.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtFind, 0, 1);
    grid->addWidget(labMatches, 1, 0); // under the caption: the drop-down opens under the box
    grid->addWidget(Label2, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    // A box wide enough for a long designator at any font, as the design's 118 pixels are at
    // the usual one.
    edtFind->setMinimumWidth(edtFind->fontMetrics().averageCharWidth() * 16);
    // The dialog's border has no sizing frame: a fixed size, the design's unless the font
    // needs more (the wrapped note then takes the height its lines need at that width).
    const int width = std::max(218, grid->totalMinimumSize().width());
    setFixedSize(width, std::max(143, grid->totalHeightForWidth(width)));

    // The drop-down shows the list as the search makes it; the completer's own prefix filter
    // would compare raw text ("ecc-8") with designators and miss.
    Completions = new QStringListModel(this);
    Completer = new QCompleter(Completions, this);
    Completer->setObjectName("cmpFind");
    Completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    Completer->setMaxVisibleItems(12);
    Completer->setWidget(edtFind);
    edtFind->setCompleter(Completer);

    connect(edtFind, &QLineEdit::textChanged, this, [this](const QString& text) { UpdateMatches(text, false); });
    connect(edtFind, &QLineEdit::textEdited, this, [this](const QString& text) { UpdateMatches(text, true); });
    // With the drop-down open, Enter goes to the box alone (the completer keeps it from the
    // dialog): the designator chosen in the list is already in the box, and Enter searches.
    connect(edtFind, &QLineEdit::returnPressed, this, [this] {
        if (!Completer->popup()->isVisible()) return; // the default button takes Enter
        Completer->popup()->hide();
        accept();
    });
    // A click on a designator in the drop-down searches for it.
    connect(Completer, qOverload<const QString&>(&QCompleter::activated), this, [this] {
        if (isVisible()) accept();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc and the close box reject too
}

QString TfrmZezaVoFind::Text() const { return edtFind->text(); }

void TfrmZezaVoFind::CompleteFrom(const datapack::TDataPack& pack) {
    Pack = &pack;
    Matched = false;
    UpdateMatches(edtFind->text(), false);
}

void TfrmZezaVoFind::UpdateMatches(const QString& text, bool typed) {
    if (!Pack || text.isEmpty()) {
        // An empty box is refused, not searched: there is no count to give.
        labMatches->clear();
        Completions->setStringList({});
        Completer->popup()->hide();
        return;
    }
    const std::string key = datapack::SearchKey(text.toStdString());
    // A keystroke changes the text and then reports the edit: one pass over the table for both.
    if (!Matched || key != MatchedKey) {
        Matches = datapack::MatchDesignators(*Pack, key, datapack::MaxCompletions);
        MatchedKey = key;
        Matched = true;
    }
    const datapack::TDesignatorMatches& matches = Matches;
    labMatches->setText(QString::fromStdString(query::MatchCountText(matches.Count)));
    if (!typed) return; // a designator taken from the drop-down, or the previous search offered again
    QStringList items;
    // A text without a letter or digit lists every tube: too many to offer.
    if (!key.empty())
        for (const std::string& d : matches.First)
            items << QString::fromStdString(d);
    Completions->setStringList(items);
    if (items.isEmpty())
        Completer->popup()->hide();
    else
        Completer->complete();
}

void TfrmZezaVoFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmZezaVoFind::FormActivate() {
    if (!edtFind->text().isEmpty()) edtFind->selectAll();
    edtFind->setFocus(Qt::ActiveWindowFocusReason);
}
