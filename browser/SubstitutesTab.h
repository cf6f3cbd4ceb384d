#pragma once
// The Substitutes tab of the tube display: the tubes that can replace the shown one, with
// how closely and the check of each in the shown tube's socket, sorted by designator until a
// heading is clicked. A click on one shows that tube; its context menu compares the two.

#include "ParamMatch.h"
#include "TubeDisplay.h"

#include <QString>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QTreeWidget;

class TSubstitutesTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSubstitutesTab)
public:
    // The list's columns; a new column gets its number here, its caption in Captions() and
    // its cell in Cells().
    enum TColumn { ColSubstitute, ColCategory, ColCheck, ColumnCount };

    explicit TSubstitutesTab(QWidget* parent = nullptr);

    // Lists the substitutes, in the order of the heading last clicked (by designator before any
    // click); true when there is one, which lights the lamp.
    bool Show(const std::vector<query::TSubstituteLine>& substitutes);
    // Sorts by a column as a click on its heading does: a new column ascending, the same again reversed.
    void SortBy(int column);

signals:
    // A substitute was clicked; its designator in display form.
    void substituteClicked(const QString& designator);
    // "Compare with X" was chosen: the shown tube and the substitute X.
    void compareRequested(const QString& shown, const QString& substitute);

private:
    static QStringList Captions();
    static std::vector<std::string> Cells(const query::TSubstituteLine& line);
    void Fill();
    void popSubsPopup(const QPoint& pos);

    QTreeWidget* lvwSubs = nullptr;
    QMenu* popSubs = nullptr;
    QAction* actCompareWith = nullptr;
    std::vector<query::TSubstituteLine> Lines; // in the order the display gave them
    paramsearch::TSortState Sort;
    int MenuRow = -1; // the line whose context menu is open, in Lines
};
