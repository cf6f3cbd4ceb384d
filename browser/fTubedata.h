#pragma once
// The tube browser frame: the filter list of designators on the left, and on the right
// everything the data pack holds about the shown tube, with its five lamps and tabs. The
// Pinout, Substitutes and Data sheet links tabs are widgets of their own.

#include "ClickLabel.h"
#include "ShowHistory.h"
#include "TubeModel.h"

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
struct TTable;
}

class QFrame;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class TfrmZezaVoFind;
class TPinoutTab;
class TSheetsTab;
class TSubstitutesTab;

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

    // Back and Forward through the tubes shown this session, whatever showed them; false
    // when there is nowhere to go.
    bool GoBack();
    bool GoForward();
    bool CanGoBack() const { return History.CanGoBack(); }
    bool CanGoForward() const { return History.CanGoForward(); }
    // The designator last given to ShowTube ("." before the first).
    QString ShownDesignator() const { return labType->text(); }
    // The models that decide whether the Short data tab links to the anode characteristics;
    // without any it shows no link.
    void SetModels(const tubemodel::TModelSet* models) { Models = models; }

    // The Find dialog to use, completing from this frame's pack; without one the frame makes
    // its own on first use.
    void SetFindDialog(TfrmZezaVoFind* dialog);
    TfrmZezaVoFind* Find();

    QListWidget* lbFilter = nullptr;

signals:
    void statusMessage(const QString& text);
    // A fill of the filter list (Find, the basing link) has listed `count` tubes; after its last status text.
    void filled(int count);
    // A tube was shown or the history stepped: Back and Forward may have changed.
    void historyChanged();
    // The Short data tab's "Anode characteristics..." link was followed.
    void curvesRequested();
    // "Compare with X" on the Substitutes tab: the shown tube and X.
    void compareRequested(const QStringList& designators);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildLeft(QSplitter* splitter);
    void BuildRight(QSplitter* splitter);
    void FillRatings(const query::TTable& ratings);
    void FillShort(const query::TTable& shortData);
    void SetLamp(QLabel* lamp, bool lit);
    void PlaceLamps();
    void ReportFill(int count);
    // Fills the list with what `names` finds, reporting progress in the status bar.
    void FillList(const std::function<std::vector<std::string>()>& names);

    const datapack::TDataPack& Pack;
    query::TShowHistory History;
    TfrmZezaVoFind* FindDialog = nullptr;
    const tubemodel::TModelSet* Models = nullptr;
    std::array<QPixmap, 2> ilsLeds; // unlit, lit
    bool HasSubs = false, HasRatings = false, HasShort = false, HasSheets = false;

    TClickLabel* pnlLeftTop = nullptr;
    QWidget* pnlRight = nullptr;
    QFrame* pnlLed = nullptr;
    QLabel *imgLedPinout = nullptr, *imgLedSubs = nullptr, *imgLedRatings = nullptr, *imgLedShort = nullptr,
           *imgLedSheets = nullptr;
    QLabel* labType = nullptr;
    QTabWidget* pgeData = nullptr;
    TPinoutTab* tabPinout = nullptr;
    TSubstitutesTab* tabSubs = nullptr;
    QTreeWidget *lvwRatings = nullptr, *lvwShort = nullptr;
    QLabel* labCurves = nullptr; // the link under the short data
    TSheetsTab* TabSheet3 = nullptr;
};
