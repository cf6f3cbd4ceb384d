#pragma once
// The Substitutes tab of the tube display: the tubes that can replace the shown one, with
// how closely, sorted by designator. A click on one shows that tube.

#include <QString>
#include <QWidget>

#include <vector>

class QTreeWidget;

namespace query {
struct TSubstituteLine;
}

class TSubstitutesTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSubstitutesTab)
public:
    // The list's columns; a new column gets its number here, its caption in Captions() and
    // its cell in Cells().
    enum TColumn { ColSubstitute, ColCategory, ColumnCount };

    explicit TSubstitutesTab(QWidget* parent = nullptr);

    // Lists the substitutes in the order given; true when there is one, which lights the lamp.
    bool Show(const std::vector<query::TSubstituteLine>& substitutes);

signals:
    // A substitute was clicked; its designator in display form.
    void substituteClicked(const QString& designator);

private:
    static QStringList Captions();
    static std::vector<std::string> Cells(const query::TSubstituteLine& line);

    QTreeWidget* lvwSubs = nullptr;
};
