#include "fZezaVo.h"

#include "ElideLabel.h"
#include "EmbeddedModels.h"
#include "HelpFiles.h"
#include "Pictures.h"
#include "Texts.h"
#include "UiSeam.h"
#include "fCompare.h"
#include "fCurves.h"
#include "fStartup.h"
#include "fTubedata.h"

#include "fAbout.h"
#include "fInfo.h"
#include "fParam.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace {
const QString Title = "VEMO Zerivavi Rozezor 1.1";
const QString FillText = "Done: found %1 tubes";
const QString GeometryKey = "MainWindow/geometry";
} // namespace

TfrmZezaVo::TfrmZezaVo(const datapack::TDataPack& pack, TfrmZezaVoStartup* startup, QWidget* parent)
    : QMainWindow(parent), Pack(pack), Startup(startup) {
    setObjectName("frmZezaVo");

    // FormCreate
    TubeFrame = new TframeTubedata(Pack, this);
    TubeFrame->findChild<QTabWidget*>("pgeData")->setCurrentIndex(0);
    setCentralWidget(TubeFrame);
    setWindowTitle(Title);
    TubeFrame->SetupColumns();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    setStatusBar(StatusBar1);
    // Long reports end in "..." on a narrow window or at a large font, the whole text one hover away.
    labStatus = new TElideLabel(StatusBar1);
    labStatus->setObjectName("labStatus");
    StatusBar1->addPermanentWidget(labStatus);
    // The label alone shows the fill's progress: a temporary message as well would show each
    // text twice, and the bar's message area stays free for menu hints.
    connect(TubeFrame, &TframeTubedata::statusMessage, labStatus, &QLabel::setText);
    connect(TubeFrame, &TframeTubedata::filled, this, &TfrmZezaVo::ReportFill);

    actFileInfo = MakeAction("actFileInfo", "&Info", "File", QKeySequence(Qt::CTRL | Qt::Key_I),
                             "Display the database information summary");
    actFileExit =
        MakeAction("actFileExit", "E&xit", "File", QKeySequence(Qt::ALT | Qt::Key_F4), "Exit the application");
    actSearchDesignator = MakeAction("actSearchDesignator", "&Find by designator", "Search",
                                     QKeySequence(Qt::CTRL | Qt::Key_F), "Find a tube by its designator");
    actSearchParametric = MakeAction("actSearchParametric", "Parametric &search", "Search",
                                     QKeySequence(Qt::CTRL | Qt::Key_S), "Parametric search");
    QAction* actSearchCurves =
        MakeAction("actSearchCurves", "&Anode characteristics", "Search", QKeySequence(Qt::CTRL | Qt::Key_G),
                   "Anode characteristics, load line and operating point of the shown tube");
    actSearchCompare = MakeAction("actSearchCompare", "Compare tubes...", "Search", QKeySequence(Qt::CTRL | Qt::Key_K),
                                  "Compare two to four tubes side by side");
    actSearchBack = MakeAction("actSearchBack", "&Back", "Search", QKeySequence(Qt::ALT | Qt::Key_Left),
                               "Show the tube shown before this one");
    actSearchForward = MakeAction("actSearchForward", "F&orward", "Search", QKeySequence(Qt::ALT | Qt::Key_Right),
                                  "Show the tube shown after this one");
    actSearchBack->setEnabled(false);
    actSearchForward->setEnabled(false);
    connect(actSearchBack, &QAction::triggered, this,
            [this] { ui::RunHandler(this, [this] { TubeFrame->GoBack(); }); });
    connect(actSearchForward, &QAction::triggered, this,
            [this] { ui::RunHandler(this, [this] { TubeFrame->GoForward(); }); });
    connect(TubeFrame, &TframeTubedata::historyChanged, this, [this] {
        actSearchBack->setEnabled(TubeFrame->CanGoBack());
        actSearchForward->setEnabled(TubeFrame->CanGoForward());
    });
    actHelpContents = MakeAction("actHelpContents", "&Contents", "Help", QKeySequence(Qt::SHIFT | Qt::Key_F1), {});
    actHelpDonate = MakeAction("actHelpDonate", "&Donate", "Help", {}, {});
    actHelpAbout = MakeAction("actHelpAbout", "&About...", "Help", {}, "About this application");

    QMenu* miFile = menuBar()->addMenu("&File");
    miFile->setObjectName("miFile");
    miFile->addAction(actFileInfo);
    miFile->addSeparator();
    miFile->addAction(actFileExit);
    QMenu* miSearch = menuBar()->addMenu("&Search");
    miSearch->setObjectName("miSearch");
    miSearch->addAction(actSearchDesignator);
    miSearch->addAction(actSearchParametric);
    miSearch->addAction(actSearchCurves);
    miSearch->addAction(actSearchCompare);
    miSearch->addSeparator();
    miSearch->addAction(actSearchBack);
    miSearch->addAction(actSearchForward);
    QMenu* miHelp = menuBar()->addMenu("&Help");
    miHelp->setObjectName("miHelp");
    miHelp->addAction(actHelpContents);
    miHelp->addAction(actHelpDonate);
    miHelp->addAction(actHelpAbout);

    connect(actFileInfo, &QAction::triggered, this, &TfrmZezaVo::actFileInfoExecute);
    connect(actFileExit, &QAction::triggered, this, &QWidget::close);
    connect(actSearchDesignator, &QAction::triggered, this,
            [this] { ui::RunHandler(this, [this] { TubeFrame->FindByDesignator(); }); });
    connect(actSearchParametric, &QAction::triggered, this, [this] {
        if (ParamForm) ui::RunHandler(this, [this] { ParamForm->exec(); });
    });
    connect(actSearchCurves, &QAction::triggered, this, [this] {
        ui::RunHandler(this, [this] {
            // One window, kept between uses, showing the tube the frame shows.
            auto* curves = findChild<TfrmCurves*>();
            if (!curves) curves = new TfrmCurves(Pack, CarriedModels(), this);
            curves->ShowTube(TubeFrame->ShownDesignator());
            curves->show();
            curves->raise();
            curves->activateWindow();
        });
    });
    // The Short data tab's link opens the same window. Models that cannot be read (a broken
    // build) leave the link out; Ctrl+G then reports the fault.
    try {
        TubeFrame->SetModels(&CarriedModels());
    } catch (const std::exception&) {
    }
    connect(TubeFrame, &TframeTubedata::curvesRequested, actSearchCurves, &QAction::trigger);
    connect(actSearchCompare, &QAction::triggered, this, &TfrmZezaVo::actSearchCompareExecute);
    connect(TubeFrame, &TframeTubedata::compareRequested, this, &TfrmZezaVo::OpenCompare);
    connect(actHelpContents, &QAction::triggered, this, [this] { OpenHelp("vemopehelp/index.html"); });
    connect(actHelpDonate, &QAction::triggered, this, [this] { OpenHelp("vemopehelp/donations.html"); });
    connect(actHelpAbout, &QAction::triggered, this, &TfrmZezaVo::actHelpAboutExecute);
    actSearchParametric->setEnabled(false);

    // F1 anywhere in the program asks for the focused control's help page.
    qApp->installEventFilter(this);

    const int menuHeight = menuBar()->sizeHint().height();
    // The design's 624 pixels, or what a larger font needs to show every tab.
    const int width = std::max(624, minimumSizeHint().width());
    resize(width, 456 + menuHeight);
    setMinimumWidth(width);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The size and place the window had when the program last ended; stored data that does
    // not read as a window geometry is passed over.
    const QSettings settings;
    if (settings.status() != QSettings::FormatError) restoreGeometry(settings.value(GeometryKey).toByteArray());
}

TfrmZezaVo::~TfrmZezaVo() { qApp->removeEventFilter(this); }

QAction* TfrmZezaVo::MakeAction(const char* name, const QString& caption, const char* category,
                                const QKeySequence& shortcut, const QString& hint) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setProperty("category", category);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setStatusTip(hint);
    a->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
    addAction(a);
    return a;
}

void TfrmZezaVo::SetParametricSearch(QDialog* form) {
    ParamForm = form;
    actSearchParametric->setEnabled(form != nullptr);
    // A selected result shows its tube here; a finished search hands its tubes to the filter list.
    if (auto* param = qobject_cast<TfrmVemoParam*>(form)) {
        TframeTubedata* frame = TubeFrame;
        connect(param, &TfrmVemoParam::showTubeRequested, frame,
                [frame](const QString& designator) { ui::RunHandler(frame, [&] { frame->ShowTube(designator); }); });
        connect(param, &TfrmVemoParam::filterItemsChanged, frame, [this, frame](const QStringList& designators) {
            frame->SetFilterItems(designators);
            ReportFill(static_cast<int>(designators.size()));
        });
    }
}

void TfrmZezaVo::closeEvent(QCloseEvent* event) {
    QSettings().setValue(GeometryKey, saveGeometry());
    QMainWindow::closeEvent(event);
}

void TfrmZezaVo::ReportFill(int count) {
    labStatus->setText(count > 0 ? FillText.arg(count)
                                 : FillText.arg(0) + ": no tube matches, so the filter list is empty");
}

void TfrmZezaVo::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !Activated)
        ui::RunHandler(this, [this] { FormActivate(); });
}

void TfrmZezaVo::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (Activated || event->spontaneous()) return;
    // Without a window manager the window may never be activated; ask for it, and run the
    // first activation's work once the window is on screen in any case.
    activateWindow();
    QTimer::singleShot(0, this, [this] {
        if (!Activated && isVisible()) ui::RunHandler(this, [this] { FormActivate(); });
    });
}

void TfrmZezaVo::FormActivate() {
    // Later activations (after a dialog, or coming back from another program) leave the list
    // alone: a list written by the basing link or the parametric search must survive them.
    if (Activated) return;
    Activated = true;
    // Pending paints first, then a short pause with the finished start-up window still on
    // screen, so its last stage is seen before it goes rather than flashing past.
    QApplication::processEvents();
    QThread::msleep(100);
    if (Startup) Startup->hide();
    if (Startup && Startup->LoadFailed()) {
        // The error box has been shown; the tables are not fit to show a tube.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    TubeFrame->FillFilter("0");
    if (TubeFrame->lbFilter->count() > 0) {
        TubeFrame->lbFilter->setCurrentRow(0);
        TubeFrame->lbFilterClick();
    }
}

bool TfrmZezaVo::eventFilter(QObject* watched, QEvent* event) {
    // The mouse's back and forward buttons anywhere over the main window step the history.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->window() == this &&
            (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton)) {
            QAction* step = mouse->button() == Qt::BackButton ? actSearchBack : actSearchForward;
            if (step->isEnabled()) step->trigger();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // The key goes to the focused control first; its keyword, or its parents', names the page.
            const QWidget* focus = qobject_cast<const QWidget*>(watched);
            if (!focus) focus = QApplication::focusWidget();
            if (!focus) focus = QApplication::activeWindow();
            const QString keyword = ui::HelpKeywordOf(focus);
            if (!keyword.isEmpty()) OpenHelp(keyword);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmZezaVo::OpenHelp(const QString& keyword) {
    const auto file = shell::HelpFileFor(keyword.toStdString(), QApplication::applicationDirPath().toStdString(),
                                         [](const std::filesystem::path& p) {
                                             std::error_code ec;
                                             return std::filesystem::is_regular_file(p, ec);
                                         });
    if (!file) return;
    // The page goes to the browser as a file address; the browser reports a missing page.
    bool started = false;
    {
        ui::TBusyCursor busy;
        started = ui::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file->string())).toString());
    }
    // Without a browser the user is told, as the data sheet links tell it.
    if (!started) ui::ShowWarning(this, query::BrowserWarning);
}

void TfrmZezaVo::actSearchCompareExecute() { OpenCompare({}); }

void TfrmZezaVo::OpenCompare(const QStringList& designators) {
    // Modeless: shown beside the main window, which stays usable; the first time it starts
    // with the tube selected in the filter list.
    if (!CompareForm) {
        CompareForm = new TfrmCompare(Pack, this);
        if (const QListWidgetItem* item = TubeFrame->lbFilter->currentItem(); item && designators.isEmpty())
            CompareForm->SetTubes({item->text()});
    }
    if (!designators.isEmpty()) CompareForm->SetTubes(designators);
    CompareForm->show();
    CompareForm->raise();
    CompareForm->activateWindow();
}

void TfrmZezaVo::actFileInfoExecute() {
    ui::RunHandler(this, [this] {
        TfrmZezaVoInfo dialog(Pack, nullptr);
        dialog.exec();
    });
}

void TfrmZezaVo::actHelpAboutExecute() {
    ui::RunHandler(this, [] {
        TfrmZezaVoAbout dialog(pictures::StartupPicture(), nullptr);
        dialog.exec();
    });
}
