/*
 * Lists substitute lines in a sortable list and turns clicks, Enter and the context menu into
 * signals. Show keeps a copy of the lines, and Fill builds an order of indexes into them: the
 * given order, or SubstituteOrder's once a heading has been clicked. Fill writes the rows in that
 * order and stores each row's index into Lines in the substitute column's user data. The popup
 * reads that index into MenuRow, which "Compare with" uses to find the line's check.
 */
#include "SubstitutesTab.h"

#include "ListViews.h"
#include "Texts.h"
#include "UiSeam.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

using browser::Q;

TSubstitutesTab::TSubstitutesTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabSubs");
    lvwSubs = browser::MakeListView("lvwSubs", this);
    lvwSubs->setHeaderLabels(Captions());
    // Every column starts 120 pixels wide.
    for (int c = 0; c < ColumnCount; ++c)
        lvwSubs->setColumnWidth(c, 120);
    ui::SetHelpKeyword(lvwSubs, "vemopehelp/substitute_check.html");
    // Makes heading clicks emit sectionClicked, which drives SortBy.
    lvwSubs->header()->setSectionsClickable(true);
    lvwSubs->setContextMenuPolicy(Qt::CustomContextMenu);

    popSubs = new QMenu(this);
    popSubs->setObjectName("popSubs");
    actCompareWith = popSubs->addAction("Compare with");
    actCompareWith->setObjectName("actCompareWith");

    // The designator comes from the first selected item, which the click has just made the
    // selection.
    connect(lvwSubs, &QTreeWidget::itemClicked, this, [this] {
        const QList<QTreeWidgetItem*> selected = lvwSubs->selectedItems();
        if (!selected.isEmpty()) emit substituteClicked(selected.first()->text(ColSubstitute));
    });
    // Enter uses the current item, so it works even if the selection is empty.
    browser::OnEnter(lvwSubs, [this] {
        if (const QTreeWidgetItem* current = lvwSubs->currentItem())
            emit substituteClicked(current->text(ColSubstitute));
    });
    connect(lvwSubs->header(), &QHeaderView::sectionClicked, this, &TSubstitutesTab::SortBy);
    connect(lvwSubs, &QWidget::customContextMenuRequested, this, &TSubstitutesTab::popSubsPopup);
    connect(actCompareWith, &QAction::triggered, this, [this] {
        // Guards against MenuRow being -1, set when the menu opened over no row, and against an
        // index left over after Show gave fewer lines.
        if (MenuRow < 0 || MenuRow >= static_cast<int>(Lines.size())) return;
        const datapack::TComparison& check = Lines[static_cast<std::size_t>(MenuRow)].Check;
        // The check's two tubes, A and B, are sent as the shown tube and the substitute.
        emit compareRequested(Q(check.A), Q(check.B));
    });
}

QStringList TSubstitutesTab::Captions() {
    // Stops the build if a column is added to the enum without a caption, or the reverse.
    static_assert(ColumnCount == query::SubstituteCaptions.size());
    QStringList captions;
    for (const char* c : query::SubstituteCaptions)
        captions << c;
    return captions;
}

std::vector<std::string> TSubstitutesTab::Cells(const query::TSubstituteLine& line) {
    // Cells passes the line's cells through unchanged, so the tab's check column must sit at the
    // same position as the query's.
    static_assert(ColCheck == static_cast<int>(query::ESubstituteColumn::Check));
    return line.Cells();
}

bool TSubstitutesTab::Show(const std::vector<query::TSubstituteLine>& substitutes) {
    // The copy lets a later SortBy re-sort and refill without Show being called again.
    Lines = substitutes;
    Fill();
    return !Lines.empty();
}

void TSubstitutesTab::SortBy(int column) {
    // A column outside the enum's range leaves the sort and the list as they were.
    if (column < 0 || column >= ColumnCount) return;
    Sort.Click(column);
    lvwSubs->header()->setSortIndicatorShown(true);
    // Set after Sort.Click, so the arrow shows the direction that click chose.
    lvwSubs->header()->setSortIndicator(column, Sort.Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Fill();
}

void TSubstitutesTab::Fill() {
    // Starts from the given order, 0, 1, 2 and so on, which stays in force while Sort.Column is
    // negative, that is, before any heading click.
    std::vector<std::size_t> order(Lines.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (Sort.Column >= 0)
        order = query::SubstituteOrder(Lines, static_cast<query::ESubstituteColumn>(Sort.Column), Sort.Descending);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(order.size());
    for (const std::size_t i : order)
        rows.push_back(Cells(Lines[i]));
    browser::FillListView(lvwSubs, rows, false, 120);
    for (int r = 0; r < lvwSubs->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = lvwSubs->topLevelItem(r);
        // Maps list row r back to its line; if sorting puts Lines[2] first, row 0 stores 2, which
        // the popup later reads as MenuRow.
        const std::size_t line = order[static_cast<std::size_t>(r)];
        item->setData(ColSubstitute, Qt::UserRole, static_cast<int>(line));
        // The notes behind the verdict, wherever the pointer rests on the row.
        const QString notes = Q(datapack::NotesText(Lines[line].Check));
        // A line with no notes gets no tooltip rather than an empty one.
        if (!notes.isEmpty())
            for (int c = 0; c < ColumnCount; ++c)
                item->setToolTip(c, notes);
    }
}

void TSubstitutesTab::popSubsPopup(const QPoint& pos) {
    const QTreeWidgetItem* item = lvwSubs->itemAt(pos);
    // A right-click over empty space falls back to the first selected row; with none, MenuRow
    // becomes -1 and the action is disabled.
    if (!item && !lvwSubs->selectedItems().isEmpty()) item = lvwSubs->selectedItems().first();
    MenuRow = item ? item->data(ColSubstitute, Qt::UserRole).toInt() : -1;
    actCompareWith->setEnabled(item != nullptr);
    // The action's caption names the substitute it will compare.
    actCompareWith->setText(item ? "Compare with " + item->text(ColSubstitute) : QString("Compare with"));
    popSubs->popup(lvwSubs->viewport()->mapToGlobal(pos));
}
