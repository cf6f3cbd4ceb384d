#pragma once
// The tube browser frame: the filter list of designators on the left, and on the right
// everything the data pack holds about the shown tube, with its five lamps and tabs.

#include "Bitmaps.h"

#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datapack {
struct TDataPack;
struct TSheetRow;
} // namespace datapack
namespace query {
struct TPinoutPart;
struct TSubstituteLine;
struct TTable;
} // namespace query

class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class TfrmZezaVoFind;

// A label that reports a click, for the "Filter" header and the basing link.
class TClickLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClickLabel)
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Opens `url` in the default browser under the hour-glass cursor; warns when no browser started.
// An address that query::MayOpenAddress refuses is not opened; a warning names it instead.
void OpenUrlInBrowser(QWidget* parent, const QString& url);

class TframeTubedata final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TframeTubedata)
public:
    TframeTubedata(const datapack::TDataPack& pack, QWidget* parent = nullptr);

    // One column per ratings and short data column name, and "Mu" last on the short data list.
    void SetupColumns();

    // Rebuilds the whole data side for a display-form designator from query::TubeDisplay.
    // Throws the designator table's error for a designator that the pack does not hold, and
    // the error of a part that could not be gathered once the parts before it are shown.
    void ShowTube(const QString& designator);
    // Lists every designator whose search key begins with `key`, then shows the first.
    void FillFilter(const QString& key);
    // Replaces the list's items; none is selected and the shown tube stays.
    void SetFilterItems(const QStringList& designators);
    // Asks for a designator through the Find dialog and fills the list with its matches.
    void FindByDesignator();
    // Shows the tube of the selected list item, if there is one.
    void lbFilterClick();
    // Lists every tube with the shown basing, selecting none.
    void labMoreBasingClick();
    // Opens the selected data sheet row's link.
    void lvwSheetsDblClick();
    // Opens the web site that holds the selected data sheet row.
    void VisitWebSite();
    // Progress text of the fills; the main window shows it in its status bar.
    void ShowStatus(const QString& text);

    // The Find dialog to use; without one the frame makes its own on first use.
    void SetFindDialog(TfrmZezaVoFind* dialog) { FindDialog = dialog; }
    TfrmZezaVoFind* Find();

    QListWidget* lbFilter = nullptr;

signals:
    void statusMessage(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildLeft(QSplitter* splitter);
    void BuildRight(QSplitter* splitter);
    QWidget* BuildPinoutTab();
    QTreeWidget* MakeListView(const char* name, QWidget* page);
    void FillPinout(const query::TPinoutPart& pinout);
    void FillSubs(const std::vector<query::TSubstituteLine>& substitutes);
    void FillRatings(const query::TTable& ratings);
    void FillShort(const query::TTable& shortData);
    void FillSheets(const std::vector<datapack::TSheetRow>& sheets, int64_t leftOut);
    void SetLamp(QLabel* lamp, bool lit);
    void PlaceLamps();
    void ReportFill(int count);
    // Fills the list with what `names` finds, reporting progress in the status bar.
    void FillList(const std::function<std::vector<std::string>()>& names);
    void popSheetsPopup(const QPoint& pos);
    void lvwSubsClick();

    const datapack::TDataPack& Pack;
    TfrmZezaVoFind* FindDialog = nullptr;
    std::array<QPixmap, 2> ilsLeds; // unlit, lit
    datapack::TMonoBitmap PinoutPicture, SchematicPicture;
    bool HasSubs = false, HasRatings = false, HasShort = false, HasSheets = false;

    TClickLabel* pnlLeftTop = nullptr;
    QWidget* pnlRight = nullptr;
    QFrame* pnlLed = nullptr;
    QLabel *imgLedPinout = nullptr, *imgLedSubs = nullptr, *imgLedRatings = nullptr, *imgLedShort = nullptr,
           *imgLedSheets = nullptr;
    QLabel* labType = nullptr;
    QTabWidget* pgeData = nullptr;
    QLabel* imgPinout = nullptr;
    QLabel* labPinout = nullptr;
    QLabel* labDesc = nullptr;
    TClickLabel* labMoreBasing = nullptr;
    QPlainTextEdit* memPinout = nullptr;
    QFrame* pnlPinoutRight = nullptr;
    QLabel* imgSchematic = nullptr;
    QTreeWidget *lvwSubs = nullptr, *lvwRatings = nullptr, *lvwShort = nullptr, *lvwSheets = nullptr;
    QMenu* popSheets = nullptr;
    QAction *Opendatasheet1 = nullptr, *Visitwebsite1 = nullptr;
};
