#pragma once
// The main window: menu, actions with their shortcuts and hints, the tube browser frame,
// a status bar for the frame's progress texts, and the help set-up.

#include <QMainWindow>

namespace datapack {
struct TDataPack;
}

class QAction;
class QDialog;
class QLabel;
class QStatusBar;
class TfrmCompare;
class TframeTubedata;
class TfrmZezaVoStartup;

class TfrmZezaVo final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZezaVo)
public:
    // `startup` is hidden on the first activation; its LoadFailed ends the program then.
    TfrmZezaVo(const datapack::TDataPack& pack, TfrmZezaVoStartup* startup, QWidget* parent = nullptr);
    ~TfrmZezaVo() override;

    TframeTubedata* TubeFrame = nullptr;

    // The parametric search form that Ctrl+S shows modally; the action is disabled without one.
    void SetParametricSearch(QDialog* form);

    // First activation only: hide the start-up window, end after a failed load, else fill
    // the filter list with the tubes whose key begins with "0" and show the first.
    void FormActivate();
    bool FirstActivationDone() const { return Activated; }

    // Opens the page of a help keyword in the default browser; keywords without a page are ignored.
    void OpenHelp(const QString& keyword);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(const char* name, const QString& caption, const char* category, const QKeySequence& shortcut,
                        const QString& hint);
    void actFileInfoExecute();
    void actHelpAboutExecute();
    // The permanent status label's report of a fill of the filter list with `count` tubes.
    void ReportFill(int count);
    void actSearchCompareExecute();
    // Shows the compare window; with designators it compares them, replacing what it held.
    void OpenCompare(const QStringList& designators);

    const datapack::TDataPack& Pack;
    TfrmZezaVoStartup* Startup;
    QDialog* ParamForm = nullptr;
    TfrmCompare* CompareForm = nullptr; // made on first use, then shown again with its tubes
    bool Activated = false;
    QStatusBar* StatusBar1;
    // Progress and the last fill's count; menu hints, which use the bar's message, leave it alone.
    QLabel* labStatus;
    QAction *actFileInfo, *actFileExit, *actSearchDesignator, *actSearchParametric, *actSearchCompare, *actSearchBack,
        *actSearchForward, *actHelpContents, *actHelpDonate, *actHelpAbout;
};
