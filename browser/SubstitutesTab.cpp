#include "SubstitutesTab.h"

#include "ListViews.h"
#include "Texts.h"
#include "TubeDisplay.h"

#include <QTreeWidget>

TSubstitutesTab::TSubstitutesTab(QWidget* parent) : QWidget(parent) {
    setObjectName("tabSubs");
    lvwSubs = browser::MakeListView("lvwSubs", this);
    lvwSubs->setHeaderLabels(Captions());
    for (int c = 0; c < ColumnCount; ++c)
        lvwSubs->setColumnWidth(c, 120);
    connect(lvwSubs, &QTreeWidget::itemClicked, this, [this] {
        const QList<QTreeWidgetItem*> selected = lvwSubs->selectedItems();
        if (!selected.isEmpty()) emit substituteClicked(selected.first()->text(ColSubstitute));
    });
    browser::OnEnter(lvwSubs, [this] {
        if (const QTreeWidgetItem* current = lvwSubs->currentItem())
            emit substituteClicked(current->text(ColSubstitute));
    });
}

QStringList TSubstitutesTab::Captions() {
    static_assert(ColumnCount == query::SubstituteCaptions.size());
    QStringList captions;
    for (const char* c : query::SubstituteCaptions)
        captions << c;
    return captions;
}

std::vector<std::string> TSubstitutesTab::Cells(const query::TSubstituteLine& line) {
    return {line.Designator, line.CategoryText};
}

bool TSubstitutesTab::Show(const std::vector<query::TSubstituteLine>& substitutes) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(substitutes.size());
    for (const auto& s : substitutes)
        rows.push_back(Cells(s));
    browser::FillListView(lvwSubs, rows, false, 120);
    return !rows.empty();
}
