#pragma once
// The parametric search form: thirteen criteria, the basing or pinout restriction, the
// tolerance and "Blank OK"; "Find" lists every tube that matches, and the result list
// hands its tubes to the main window. Created once, it keeps its state between showings.

#include "ParamMatch.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace datapack {
struct TDataPack;
}

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// One criterion of the form: the two boxes that set it (the form owns them), the group it
// belongs to and the result column that holds a tube's value for it.
struct TQueryParm {
    QComboBox* StyleBox = nullptr;
    QLineEdit* ValueBox = nullptr;
    bool IsDynamic = false;
    std::string Heading;
};

class TfrmVemoParam final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVemoParam)
public:
    // Reads the loaded basing table and column names; `pack` must outlive the form.
    TfrmVemoParam(const datapack::TDataPack& pack, QWidget* parent = nullptr);

    // Enables each value box whose criterion is on, and the basing and pinout lists whose
    // radio button is checked; enabled boxes get the window colour, disabled ones the button face.
    void UpdateControls();
    // Places the group boxes, buttons and result list for the current client size.
    void FormResize();
    // Runs on every activation: the enabling rules, and the column fit while rows are listed.
    void FormActivate();
    // The search: warns when nothing is set, else lists every tube that passes.
    void btnFindClick();
    // Asks a running search to stop at its next hand-over.
    void btnStopClick() { StopRequested = true; }
    // Fits every result column to its widest text (hiding empty ones) and hands the listed
    // designators, in the list's order, to the filter list.
    void FitResultColumns();
    // Shows the row's tube in the main window, whether it became selected or unselected.
    void lvwResultsSelectItem(QTreeWidgetItem* item, bool selected);
    // Sorts by the column, as text or by value; the same column again reverses the order.
    void lvwResultsColumnClick(int column);

    // Writes the result rows as shown (visible columns, list order) to a CSV file the user
    // picks; a failed write is reported and leaves an existing file as it was.
    void btnExportClick();
    // Criteria, tolerance, Blank OK and the form's place, kept between runs of the program.
    // Anything unreadable in the stored state is passed over, leaving the form's own default.
    void SaveState() const;
    void RestoreState();

    // What the controls hold now, as the matching reads it.
    paramsearch::TQuery CurrentQuery() const;
    bool Searching() const { return Running; }

    // The most rows a search lists; the rest are counted and the Results title says how many.
    // Tests lower it to show that on a small pack.
    std::size_t RowLimit = paramsearch::MaxResultRows;

    std::array<TQueryParm, paramsearch::MaxQueryParms> QueryParms;
    int QueryCount = 0;

signals:
    void showTubeRequested(const QString& designator);
    void filterItemsChanged(const QStringList& designators);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void InitColumnWidths();
    QGroupBox* MakeGroup(const char* name, const QString& title, int x, int y, int w, int h);
    QComboBox* MakeList(const char* name, QWidget* parent, const QStringList& items);
    void AddCriterion(QGroupBox* group, int slot, int y);
    void comBasingClick();
    void comPinoutClick();
    void FlushRows();
    // Tooltips of the criteria and the restriction lists; the Pinout list's descriptions.
    void AddHints();
    // Each value box that will be read as another number than typed says so (tooltip and labReadAs).
    void UpdateReadAsNotes();

    const datapack::TDataPack& Pack;
    std::vector<std::string> Captions; // of the result columns, in order
    paramsearch::TSortState Sort;
    bool StopRequested = false;
    bool Running = false;
    bool Placed = false;      // centred on the screen at the first showing
    bool Rearranging = false; // rows are being cleared or sorted: selection changes are not the user's
    QList<QTreeWidgetItem*> PendingRows;

    QGroupBox *gbStatic = nullptr, *gbDynamic = nullptr, *gbPinout = nullptr, *gbQuery = nullptr, *gbResults = nullptr;
    QRadioButton *rbPinoutDontcare = nullptr, *rbPinoutBasing = nullptr, *rbPinoutPinout = nullptr;
    QComboBox *comBasing = nullptr, *comPinout = nullptr, *comTolerance = nullptr;
    QCheckBox* cbBlanksOK = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton *btnFind = nullptr, *btnStop = nullptr, *btnCancel = nullptr, *btnExport = nullptr;
    QLabel* labReadAs = nullptr;
    QTreeWidget* lvwResults = nullptr;
};
