#include "fZezaVo.h"

#include "EmbeddedModels.h"
#include "HelpFiles.h"
#include "Pictures.h"
#include "UiSeam.h"
#include "fCurves.h"
#include "fCompare.h"
#include "fStartup.h"
#include "fTubedata.h"

#ifdef ZEZAVO_HAVE_SHELLDIALOGS
#include "fAbout.h"
#include "fInfo.h"
#endif
#ifdef ZEZAVO_HAVE_PARAMSEARCH
#include "fParam.h"
#endif

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {
const QString Title = "VEMO Zerivavi Rozezor 1.1";
}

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
    connect(TubeFrame, &TframeTubedata::statusMessage, StatusBar1, [this](const QString& text) {
        StatusBar1->showMessage(text);
    });

    actFileInfo = MakeAction("actFileInfo", "&Info", "File", QKeySequence(Qt::CTRL | Qt::Key_I),
                             "Display the database information summary");
    actFileExit = MakeAction("actFileExit", "E&xit", "File", QKeySequence(Qt::ALT | Qt::Key_F4), "Exit the application");
    actSearchDesignator = MakeAction("actSearchDesignator", "&Find by designator", "Search",
                                     QKeySequence(Qt::CTRL | Qt::Key_F), "Find a tube by its designator");
    actSearchParametric = MakeAction("actSearchParametric", "Parametric &search", "Search",
                                     QKeySequence(Qt::CTRL | Qt::Key_S), "Parametric search");
    QAction* actSearchCurves =
        MakeAction("actSearchCurves", "&Anode characteristics", "Search", QKeySequence(Qt::CTRL | Qt::Key_G),
                   "Anode characteristics, load line and operating point of the shown tube");
    actSearchCompare = MakeAction("actSearchCompare", "Compare tubes...", "Search", QKeySequence(Qt::CTRL | Qt::Key_K),
                                  "Compare two to four tubes side by side");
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
            curves->ShowTube(TubeFrame->findChild<QLabel*>("labType")->text());
            curves->show();
            curves->raise();
            curves->activateWindow();
        });
    });
    connect(actSearchCompare, &QAction::triggered, this, &TfrmZezaVo::actSearchCompareExecute);
    connect(TubeFrame, &TframeTubedata::compareRequested, this, &TfrmZezaVo::OpenCompare);
    connect(actHelpContents, &QAction::triggered, this, [this] { OpenHelp("vemopehelp/index.html"); });
    connect(actHelpDonate, &QAction::triggered, this, [this] { OpenHelp("vemopehelp/donations.html"); });
    connect(actHelpAbout, &QAction::triggered, this, &TfrmZezaVo::actHelpAboutExecute);
#ifndef ZEZAVO_HAVE_SHELLDIALOGS
    actFileInfo->setEnabled(false);
    actHelpAbout->setEnabled(false);
#endif
    actSearchParametric->setEnabled(false);

    // F1 anywhere in the program asks for the focused control's help page.
    qApp->installEventFilter(this);

    const int menuHeight = menuBar()->sizeHint().height();
    resize(624, 456 + menuHeight);
    setMinimumWidth(624);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
#ifdef ZEZAVO_HAVE_PARAMSEARCH
    // A selected result shows its tube here; a finished search hands its tubes to the filter list.
    if (auto* param = qobject_cast<TfrmVemoParam*>(form)) {
        TframeTubedata* frame = TubeFrame;
        connect(param, &TfrmVemoParam::showTubeRequested, frame, [frame](const QString& designator) {
            ui::RunHandler(frame, [&] { frame->ShowTube(designator); });
        });
        connect(param, &TfrmVemoParam::filterItemsChanged, frame, &TframeTubedata::SetFilterItems);
    }
#endif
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
    ui::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file->string())).toString());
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
#ifdef ZEZAVO_HAVE_SHELLDIALOGS
    ui::RunHandler(this, [this] {
        TfrmZezaVoInfo dialog(Pack, nullptr);
        dialog.exec();
    });
#endif
}

void TfrmZezaVo::actHelpAboutExecute() {
#ifdef ZEZAVO_HAVE_SHELLDIALOGS
    ui::RunHandler(this, [] {
        TfrmZezaVoAbout dialog(pictures::StartupPicture(), nullptr);
        dialog.exec();
    });
#endif
}
