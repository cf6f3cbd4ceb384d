#include "ListViews.h"

#include "ViewRules.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace browser {

QTreeWidget* MakeListView(const char* name, QWidget* page) {
    auto* view = new QTreeWidget(page);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
    view->header()->setMinimumSectionSize(0); // width 0 hides a column, caption included
    view->header()->setSectionsMovable(false);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(view);
    return view;
}

void FillListView(QTreeWidget* view, const std::vector<std::vector<std::string>>& rows, bool hideEmpty, int minimum,
                  bool cellTips) {
    std::vector<std::string> captions;
    for (int c = 0; c < view->columnCount(); ++c)
        captions.push_back(S(view->headerItem()->text(c)));
    view->setUpdatesEnabled(false);
    view->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t c = 0; c < row.size() && static_cast<int>(c) < view->columnCount(); ++c) {
            item->setText(static_cast<int>(c), Q(row[c]));
            // Long notes run past the window's edge; hovering shows them whole.
            if (cellTips && !row[c].empty()) item->setToolTip(static_cast<int>(c), item->text(static_cast<int>(c)));
        }
        items << item;
    }
    view->addTopLevelItems(items);
    const QFontMetrics fm(view->font());
    const auto widths =
        ColumnWidths(captions, rows, [&](const std::string& t) { return fm.horizontalAdvance(Q(t)); }, hideEmpty, minimum);
    for (std::size_t c = 0; c < widths.size(); ++c)
        view->setColumnWidth(static_cast<int>(c), widths[c]);
    view->setUpdatesEnabled(true);
}

} // namespace browser
