/*
 * Builds the data sheet list and its context menu, and turns the selected row into an opened link,
 * an opened web site or a copied address. Show fills one row per sheet row and tags it with that
 * row's site index in column 0's user data, which VisitWebSite reads back. Column 4 holds the link
 * address, which the double-click, Enter, "Open data sheet" and "Copy address" paths all use. Each
 * action works on the first selected item and does nothing when none is selected.
 */
#include "SheetsTab.h"

#include "ListViews.h"
#include "Loader.h"
#include "Texts.h"
#include "TubeDisplay.h"
#include "UiSeam.h"
#include "ViewRules.h"
#include "fTubedata.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTreeWidget>

using browser::Q;

TSheetsTab::TSheetsTab(const datapack::TDataPack& pack, QWidget* parent) : QWidget(parent), Pack(pack) {
    setObjectName("TabSheet3");
    lvwSheets = browser::MakeListView("lvwSheets", this);
    QStringList captions;
    for (const char* c : query::SheetCaptions)
        captions << c;
    lvwSheets->setHeaderLabels(captions);
    lvwSheets->setToolTip("Right click for menu");
    lvwSheets->setContextMenuPolicy(Qt::CustomContextMenu);

    popSheets = new QMenu(this);
    popSheets->setObjectName("popSheets");
    Opendatasheet1 = popSheets->addAction("&Open data sheet");
    Opendatasheet1->setObjectName("Opendatasheet1");
    Visitwebsite1 = popSheets->addAction("Visit &web site");
    Visitwebsite1->setObjectName("Visitwebsite1");
    Copyaddress1 = popSheets->addAction("&Copy address");
    Copyaddress1->setObjectName("Copyaddress1");

    // The item and column passed by the signal are dropped: lvwSheetsDblClick works from the
    // selection, which the double-click has already set.
    connect(lvwSheets, &QTreeWidget::itemDoubleClicked, this, [this] { lvwSheetsDblClick(); });
    connect(lvwSheets, &QWidget::customContextMenuRequested, this, &TSheetsTab::popSheetsPopup);
    connect(Opendatasheet1, &QAction::triggered, this, &TSheetsTab::lvwSheetsDblClick);
    connect(Visitwebsite1, &QAction::triggered, this, &TSheetsTab::VisitWebSite);
    // Copies the first selected row's address text from column 4; with nothing selected the
    // clipboard is left as it was.
    connect(Copyaddress1, &QAction::triggered, this, [this] {
        const QList<QTreeWidgetItem*> selected = lvwSheets->selectedItems();
        if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected.first()->text(4));
    });
    // Enter in the list does what a double-click does.
    browser::OnEnter(lvwSheets, [this] { lvwSheetsDblClick(); });
}

bool TSheetsTab::Show(const std::vector<datapack::TSheetRow>& sheets, int64_t leftOut) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& s : sheets)
        rows.push_back(browser::SheetCells(s));
    browser::FillListView(lvwSheets, rows, false, 0, false); // its own hint, "Right click for menu", stays
    // Item i is matched to sheets[i], so this relies on the list holding one item per sheet row,
    // in the order given.
    for (int i = 0; i < lvwSheets->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwSheets->topLevelItem(i);
        item->setData(0, Qt::UserRole, sheets[static_cast<std::size_t>(i)].SiteIndex);
        item->setToolTip(4, item->text(4)); // long addresses run past the window's edge
    }
    // A zero or negative count says nothing, so an earlier status text is not replaced.
    if (leftOut > 0) emit statusMessage(Q(query::SheetsLeftOutText(leftOut)));
    return !rows.empty();
}

void TSheetsTab::lvwSheetsDblClick() {
    const QList<QTreeWidgetItem*> selected = lvwSheets->selectedItems();
    if (selected.isEmpty()) return;
    // The address is the row's column 4 text, as Show wrote it, so what is opened is exactly what
    // the list displays.
    OpenUrlInBrowser(this, selected.first()->text(4));
}

void TSheetsTab::VisitWebSite() {
    const QList<QTreeWidgetItem*> selected = lvwSheets->selectedItems();
    if (selected.isEmpty()) return;
    // The index Show stored in column 0's user data, which selects the site whose address is
    // opened.
    const int site = selected.first()->data(0, Qt::UserRole).toInt();
    // A site number the table lacks gives its error box alone, not also the browser warning.
    ui::RunHandler(this, [&] { OpenUrlInBrowser(this, Q(Pack.Sites.SiteUrl(site))); });
}

void TSheetsTab::popSheetsPopup(const QPoint& pos) {
    // The menu still pops up with nothing selected, but with all three actions disabled.
    const bool any = !lvwSheets->selectedItems().isEmpty();
    Opendatasheet1->setEnabled(any);
    Visitwebsite1->setEnabled(any);
    Copyaddress1->setEnabled(any);
    // The signal's position is relative to the list's viewport, so it is mapped from there to
    // screen coordinates.
    popSheets->popup(lvwSheets->viewport()->mapToGlobal(pos));
}
