#include "ListViews.h"

#include "CsvExport.h"
#include "Units.h"
#include "ViewRules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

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
    EnableRowCopy(view);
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
    const auto widths = ColumnWidths(
        captions, rows, [&](const std::string& t) { return fm.horizontalAdvance(Q(t)); }, hideEmpty, minimum);
    for (std::size_t c = 0; c < widths.size(); ++c)
        view->setColumnWidth(static_cast<int>(c), widths[c]);
    view->setUpdatesEnabled(true);
}

void SetColumnTips(QTreeWidget* view) {
    for (int c = 0; c < view->columnCount(); ++c) {
        const std::string tip = query::ColumnTip(S(view->headerItem()->text(c)));
        if (!tip.empty()) view->headerItem()->setToolTip(c, Q(tip));
    }
}

namespace {

// Puts the selected rows of `view` on the clipboard as tab-separated text, shown columns only.
void CopyRows(const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    const auto* tree = qobject_cast<const QTreeView*>(view);
    QModelIndexList selected = view->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::vector<std::string>> rows;
    for (const QModelIndex& index : selected) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!tree || (!tree->isColumnHidden(c) && tree->columnWidth(c) > 0))
                row.push_back(S(model->index(index.row(), c).data().toString()));
    }
    if (!rows.empty()) QGuiApplication::clipboard()->setText(Q(query::TabText(rows)));
}

// Keys that a list itself handles. A filter on the view rather than a shortcut: only the key
// the list receives counts, never one meant for a dialog opened over it.
class TListKeys final : public QObject {
public:
    explicit TListKeys(QAbstractItemView* view) : QObject(view), View(view) {
        setObjectName(Name);
        view->installEventFilter(this);
    }
    static constexpr char Name[] = "listKeys";
    std::function<void()> Activate;
    bool Copy = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != View || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (Copy && key->matches(QKeySequence::Copy)) {
            CopyRows(View);
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (Activate && enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            View->currentIndex().isValid()) {
            Activate();
            return true;
        }
        return false;
    }

private:
    QAbstractItemView* View;
};

TListKeys* KeysOf(QAbstractItemView* view) {
    // The class has no meta-object of its own, so it is found by name.
    QObject* keys = view->findChild<QObject*>(TListKeys::Name, Qt::FindDirectChildrenOnly);
    return keys ? static_cast<TListKeys*>(keys) : new TListKeys(view);
}

} // namespace

void EnableRowCopy(QAbstractItemView* view) {
    // Every list that can be copied from can take the focus: a frame in the highlight colour
    // says which one has it, as the style's own dotted row frame is easy to miss.
    view->setStyleSheet(
        QString("%1:focus { border: 2px solid palette(highlight); }").arg(view->metaObject()->className()));
    KeysOf(view)->Copy = true;
}

void OnEnter(QAbstractItemView* view, const std::function<void()>& activate) { KeysOf(view)->Activate = activate; }

} // namespace browser
