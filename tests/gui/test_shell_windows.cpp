// The start-up window and the main window on the offscreen platform: the loading stages,
// a failed load and the program's exit status, the first activation's fill, the menu and the
// help keywords.

#include "GuiFixtures.h"
#include "Loader.h"
#include "Program.h"
#include "UiSeam.h"
#include "fFind.h"
#include "fParam.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

namespace {

// Builds the full progress sequence a good load reports: "Initialising", then each name in
// datapack::LoadStages up to its null terminator, then "Loading main application".
// startupShowsEveryStageOnce expects exactly this list, so a stage added to LoadStages needs no
// change here.
QStringList AllStages() {
    QStringList s{"Initialising"};
    for (const char* const* p = datapack::LoadStages; *p; ++p)
        s << *p;
    return s << "Loading main application";
}

} // namespace

// Every case builds real windows on the offscreen platform. The recording seam collects the
// message boxes, opened URLs and busy-cursor counts the windows produce, and the checks read them
// from it.
class TestShellWindows : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;
    QTemporaryDir Settings; // the settings place of this run, never the user's

    // The pack, the start-up window that loaded it, and the stages it showed.
    struct TStarted {
        // Pack is declared before Startup. Members are destroyed in reverse order, so the start-up
        // window, which holds a reference to the pack, is destroyed before the pack.
        std::unique_ptr<datapack::TDataPack> Pack = std::make_unique<datapack::TDataPack>();
        std::unique_ptr<TfrmZezaVoStartup> Startup;
        QStringList Stages;
    };
    // Connects progress before show and FormActivate, so even the first stage is recorded. The
    // checks that follow read Stages as soon as this returns, so the load runs within the direct
    // FormActivate call; no activation event from the window system is needed.
    std::unique_ptr<TStarted> Start(const datapack::TBytes& bytes) {
        auto s = std::make_unique<TStarted>();
        s->Startup = std::make_unique<TfrmZezaVoStartup>(*s->Pack, bytes);
        // The lambda keeps a raw pointer to the TStarted, but the sender is the start-up window
        // owned by that same struct. Destroying the sender ends the connection, so the lambda is
        // never called after the struct is gone.
        connect(s->Startup.get(), &TfrmZezaVoStartup::progress, this,
                [p = s.get()](const QString& t) { p->Stages << t; });
        s->Startup->show();
        s->Startup->FormActivate();
        return s;
    }

private slots:
    void initTestCase() {
        // Test mode moves the standard locations away from the user's own. setPath then points
        // native user-scope settings into the temporary folder, so the geometry saved in
        // mainWindowPlaceComesBack lands there.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(Settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings.path());
        ui::InstallSeam(&Seam);
        // Cases close or hide main windows. With this off, the last visible window going away does
        // not quit the test application.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() {
        Seam.Clear();
        QSettings().clear(); // each case starts from a first run
    }
    // Every busy cursor a case pushes must be popped again by its end. A case that leaves one
    // pushed fails here, whatever it checked itself.
    void cleanup() { QCOMPARE(Seam.CursorDepth, 0); }

    void startupShowsEveryStageOnce() {
        const datapack::TBytes bytes = BrowserPackBytes();
        auto s = Start(bytes);
        QCOMPARE(s->Startup->windowTitle(), QString("Loading..."));
        QCOMPARE(s->Startup->findChild<QLabel*>("labApplication")->text(), QString("VEMO Zerivavi Rozezor 1.1"));
        QCOMPARE(s->Stages, AllStages());
        QCOMPARE(s->Startup->findChild<QStatusBar*>("StatusBar1")->currentMessage(),
                 QString("Loading main application"));
        QVERIFY(!s->Startup->LoadFailed());
        QCOMPARE(s->Pack->Designators.Count, 12);
        QVERIFY(Seam.Messages.isEmpty());

        // Activated again (or called again), it does not load a second time over the tables in use.
        s->Startup->activateWindow();
        // Waits for a real activation, so any activation handling has run. The explicit call after
        // it then proves that a second FormActivate adds no stage.
        QVERIFY(QTest::qWaitForWindowActive(s->Startup.get()));
        s->Startup->FormActivate();
        QCOMPARE(s->Stages, AllStages());
    }

    // A pack that fails its integrity check: one error box, the program ends, no tube is shown.
    void failedLoadEndsTheProgram() {
        datapack::TBytes bytes = BrowserPackBytes();
        // Changing the first byte is enough to make the integrity check fail. The stage list below
        // shows the load then skips the remaining table stages and goes straight to the last
        // stage.
        bytes[0] ^= 0x5A;
        auto s = Start(bytes);
        QCOMPARE(s->Stages, QStringList({"Initialising", "Checking database integrity", "Reading header",
                                         "Loading main application"}));
        QVERIFY(s->Startup->LoadFailed());
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Error);
        QCOMPARE(Seam.Messages[0].Text, QString("Database fails integrity check"));

        // The main window is built over a pack whose load failed. On its first activation it must
        // notice LoadFailed and hide itself and the start-up window.
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        main.show();
        // Waits for the first activation first, then for the hide. The fill step is skipped, so
        // the list stays empty and the type label keeps ".".
        QTRY_VERIFY(main.FirstActivationDone());
        QTRY_VERIFY(!main.isVisible());
        QVERIFY(!s->Startup->isVisible());
        QCOMPARE(main.TubeFrame->lbFilter->count(), 0);
        QCOMPARE(main.TubeFrame->findChild<QLabel*>("labType")->text(), QString("."));
        // Still one message: the main window reports nothing of its own about the failure.
        QCOMPARE(Seam.Messages.size(), 1);
    }

    // The program's whole run: a failed load ends it with status 1 after the one error box; a
    // good pack runs until the user closes the main window, then ends with 0.
    void programExitStatus() {
        datapack::TBytes damaged = BrowserPackBytes();
        damaged[0] ^= 0x5A;
        // RunProgram runs the whole program on the given bytes and returns its exit status. The
        // damaged pack must end it with 1, after the single integrity error.
        QCOMPARE(RunProgram(damaged), 1);
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Text, QString("Database fails integrity check"));

        Seam.Clear();
        QGuiApplication::setQuitOnLastWindowClosed(true); // as in the program
        QString shown;
        QTimer user;
        // Every 20 ms this timer acts as the user. Once a visible main window shows a tube,
        // meaning its designator is no longer ".", it records that tube and closes the window.
        // With quit-on-last-window on, closing it ends RunProgram.
        connect(&user, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* main = qobject_cast<TfrmZezaVo*>(w);
                    main && main->isVisible() && main->TubeFrame->ShownDesignator() != ".") {
                    shown = main->TubeFrame->ShownDesignator();
                    main->close();
                }
        });
        user.start(20);
        QTimer guard; // ends a run that would not end
        guard.setSingleShot(true);
        // If the run does not end, the guard makes RunProgram return 99, which fails the status
        // check instead of hanging the test.
        connect(&guard, &QTimer::timeout, this, [] { QApplication::exit(99); });
        guard.start(20000);
        const int status = RunProgram(BrowserPackBytes());
        // Turned off again before the checks, so a failed comparison cannot leave later cases
        // quitting when their windows close.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(status, 0);
        QCOMPARE(shown, QString("0A2"));
        QVERIFY(Seam.Messages.isEmpty());
    }

    // Only the first activation fills the list: later ones must not throw away a list that the
    // basing link or the parametric search has written.
    void firstActivationFillsTheList() {
        const datapack::TBytes bytes = BrowserPackBytes();
        auto s = Start(bytes);
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        QCOMPARE(main.windowTitle(), QString("VEMO Zerivavi Rozezor 1.1"));
        // As without a window manager: showing the window does not activate it by itself.
        main.setAttribute(Qt::WA_ShowWithoutActivating);
        main.show();
        TframeTubedata* frame = main.TubeFrame;
        // The first activation fills the list with the start-up list's two tubes, selects the
        // first row and shows it.
        QTRY_COMPARE(Items(frame->lbFilter), QStringList({"0A2", "0B2"}));
        QCOMPARE(frame->lbFilter->currentRow(), 0);
        QCOMPARE(frame->findChild<QLabel*>("labType")->text(), QString("0A2"));
        QVERIFY(!s->Startup->isVisible());
        QCOMPARE(main.findChild<QLabel*>("labStatus")->text(), QString("Done: found 2 tubes"));

        // The basing link fills the list as well, here with the same two tubes. SetFilterItems
        // then writes a different list, which later activations must leave alone.
        frame->findChild<QLabel*>("labMoreBasing")->setFocus();
        QTest::mouseClick(frame->findChild<QLabel*>("labMoreBasing"), Qt::LeftButton);
        const QStringList basingList = Items(frame->lbFilter);
        QCOMPARE(basingList, QStringList({"0A2", "0B2"}));
        frame->SetFilterItems({"12AX7", "ECC83"});

        // Another window takes the focus and gives it back; a modal dialog opens and closes.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        auto* find = main.findChild<QAction*>("actSearchDesignator");
        QVERIFY(find->isEnabled());
        bool findShown = false;
        // The single-shot runs inside the modal Find dialog's own event loop. Esc in its box
        // closes it without searching, so Ctrl+F below returns only after the dialog has gone.
        QTimer::singleShot(0, frame, [frame, &findShown] {
            findShown = frame->Find()->isVisible();
            QTest::keyClick(frame->Find()->Edit(), Qt::Key_Escape);
        });
        QTest::keyClick(&main, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(findShown);
        main.activateWindow(); // as a window manager does when the dialog goes
        QTRY_VERIFY(main.isActiveWindow());
        // Neither the return of focus nor the dialog's closing refilled the list; it is still the
        // one SetFilterItems wrote.
        QCOMPARE(Items(frame->lbFilter), QStringList({"12AX7", "ECC83"}));
        QVERIFY(Seam.Messages.isEmpty());
    }

    void menuAsTheUserSeesIt() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        QStringList seen;
        // Turns every top menu into text: its title, then each item indented with its shortcut in
        // brackets and its status tip, and "-" for each separator. The loop expects every top
        // action to carry a menu.
        for (QAction* top : main.menuBar()->actions()) {
            seen << top->text();
            for (QAction* a : top->menu()->actions())
                seen << (a->isSeparator() ? QString("-")
                                          : "  " + a->text() + " [" + a->shortcut().toString() + "] " + a->statusTip());
        }
        QCOMPARE(seen,
                 QStringList({"&File", "  &Info [Ctrl+I] Display the database information summary", "-",
                              "  E&xit [Alt+F4] Exit the application", "&Search",
                              "  &Find by designator [Ctrl+F] Find a tube by its designator",
                              "  Parametric &search [Ctrl+S] Parametric search",
                              "  &Anode characteristics [Ctrl+G] Anode characteristics, load line and operating "
                              "point of the shown tube",
                              "  Compare tubes... [Ctrl+K] Compare two to four tubes side by side", "-",
                              "  &Back [Alt+Left] Show the tube shown before this one",
                              "  F&orward [Alt+Right] Show the tube shown after this one", "&Help",
                              "  &Contents [Shift+F1] ", "  &Donate [] ", "  &About... [] About this application"}));
        // The client area under the menu.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // 624 by 456 is the client area without the menu bar; without stored settings the window
        // opens at this size.
        QCOMPARE(main.width(), 624);
        QCOMPARE(main.height() - main.menuBar()->height(), 456);
    }

    // Ctrl+S shows the search form; a finished search's tubes fill the frame's list, nothing
    // selected in it, and a result chosen with the keyboard is shown.
    void parametricSearchReachesTheFrame() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        auto* param = new TfrmVemoParam(*s->Pack, &main);
        main.SetParametricSearch(param);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_COMPARE(Items(main.TubeFrame->lbFilter), QStringList({"0A2", "0B2"}));
        auto* action = main.findChild<QAction*>("actSearchParametric");
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(action->isEnabled());

        bool shown = false;
        QStringList found, listed;
        QString chosen, shownTube;
        // As in the end-to-end test: the scope guard rejects the form if a check returns early, so
        // its modal loop ends and the Ctrl+S click below returns.
        QTimer::singleShot(0, param, [&] {
            const auto closeAnyway = qScopeGuard([&] {
                if (param->isVisible()) param->reject();
            });
            QTRY_VERIFY(param->isVisible());
            shown = param->isModal();
            auto* style = param->findChild<QComboBox*>("comVhStyle");
            style->setFocus();
            QTest::keyClicks(style, "=");
            auto* value = param->findChild<QLineEdit*>("edtVh");
            QTest::mouseClick(value, Qt::LeftButton);
            QTest::keyClicks(value, "6.3");
            QTest::mouseClick(param->findChild<QPushButton*>("btnFind"), Qt::LeftButton);
            auto* results = param->findChild<QTreeWidget*>("lvwResults");
            // More than one result is needed, because the second row is chosen further down.
            QTRY_VERIFY(results->topLevelItemCount() > 1);
            for (int r = 0; r < results->topLevelItemCount(); ++r)
                found << results->topLevelItem(r)->text(1);
            // Read while the form is still open: Find fills the frame's list by itself, in the
            // result order and with no row selected, before the form closes.
            listed = Items(main.TubeFrame->lbFilter);
            QVERIFY(main.TubeFrame->lbFilter->selectedItems().isEmpty());

            // Into the result list, then Home and Down to its second row.
            results->setFocus();
            // Home then Down lands on the second row. The type label is read at once, so moving
            // the current row must show its tube without waiting for the event loop.
            QTest::keyClick(results, Qt::Key_Home);
            QTest::keyClick(results, Qt::Key_Down);
            chosen = results->currentItem()->text(1);
            shownTube = main.TubeFrame->findChild<QLabel*>("labType")->text();
            QTest::keyClick(param, Qt::Key_Escape);
        });
        // Opens the modal form. keyClick returns only after the Escape above has closed it, so
        // every value set in the lambda is ready here.
        QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(shown);
        QVERIFY(!param->isVisible());
        QCOMPARE(listed, found);
        QCOMPARE(found, QStringList({"12AU7", "12AX7"}));
        QCOMPARE(chosen, QString("12AX7"));
        QCOMPARE(shownTube, chosen);
        QVERIFY(Seam.Messages.isEmpty());
    }

    void helpKeywords_data() {
        // widget holds an object name: an action to trigger, or a widget in the main window or the
        // Find dialog to press F1 on. An empty name stands for Shift+F1 on the main window.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("page");
        QTest::newRow("filter list") << "lbFilter"
                                     << "filter_window.html";
        QTest::newRow("pin descriptions") << "memPinout"
                                          << "pin_descriptions.html";
        QTest::newRow("ratings") << "lvwRatings"
                                 << "ratings_column_headings.html";
        QTest::newRow("short data") << "lvwShort"
                                    << "short_data_column_headings.html";
        QTest::newRow("data side") << "lvwSheets"
                                   << "data_window.html";
        QTest::newRow("substitutes") << "lvwSubs"
                                     << "substitute_check.html";
        QTest::newRow("Find dialog") << "edtFind"
                                     << "search_by_designator.html";
        QTest::newRow("Shift+F1") << ""
                                  << "index.html";
        QTest::newRow("Donate") << "actHelpDonate"
                                << "donations.html";
    }
    void helpKeywords() {
        QFETCH(QString, widget);
        QFETCH(QString, page);
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        main.TubeFrame->Find(); // the Find dialog exists from the start
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Cleared after start-up, so only what the help request itself records is counted.
        Seam.Clear();
        if (widget.isEmpty())
            QTest::keyClick(&main, Qt::Key_F1, Qt::ShiftModifier);
        else if (auto* action = main.findChild<QAction*>(widget)) {
            QVERIFY(action->isEnabled());
            action->trigger();
        } else {
            QWidget* target = main.findChild<QWidget*>(widget);
            if (!target) target = main.TubeFrame->Find()->findChild<QWidget*>(widget);
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key_F1);
        }
        // One request opens exactly one URL: a local file URL ending in the keyword's page under
        // help/html.
        QCOMPARE(Seam.OpenedUrls.size(), 1);
        QVERIFY2(Seam.OpenedUrls[0].startsWith("file:///"), qPrintable(Seam.OpenedUrls[0]));
        QVERIFY2(Seam.OpenedUrls[0].endsWith("/help/html/" + page), qPrintable(Seam.OpenedUrls[0]));
    }

    // The main window comes back where it was, at its size; the start-up and first tube stay.
    void mainWindowPlaceComesBack() {
        QRect geometry;
        {
            auto s = Start(BrowserPackBytes());
            TfrmZezaVo main(*s->Pack, s->Startup.get());
            main.show();
            QTRY_COMPARE(Items(main.TubeFrame->lbFilter), QStringList({"0A2", "0B2"}));
            // The window is moved and resized, then left through File Exit. The block's end
            // destroys this window and its start-up window, so only the saved settings can carry
            // the geometry to the next pair.
            main.setGeometry(QRect(QPoint(30, 40), QSize(800, 600)));
            geometry = main.geometry();
            auto* exit = main.findChild<QAction*>("actFileExit");
            QVERIFY(exit->isEnabled());
            exit->trigger();
            QTRY_VERIFY(!main.isVisible());
        }
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        // The stored size is applied at construction, before show, and is kept through the first
        // activation's fill.
        QCOMPARE(main.size(), geometry.size());
        main.show();
        QTRY_COMPARE(Items(main.TubeFrame->lbFilter), QStringList({"0A2", "0B2"}));
        QCOMPARE(main.TubeFrame->findChild<QLabel*>("labType")->text(), QString("0A2"));
        QVERIFY(!s->Startup->isVisible());
        QCOMPARE(main.size(), geometry.size());

        // Stored data that is no window geometry: the window starts at its designed size.
        main.close();
        // Writes two contents over the settings file in turn: a geometry entry holding bytes that
        // are not a window geometry, then bytes that are not settings text at all. Each time a new
        // window without a start-up window must fall back to the designed 624 by 456.
        for (const QByteArray& junk :
             {QByteArray("[MainWindow]\ngeometry=@ByteArray(\x01\x02\x03)\n"), QByteArray("\xff\xfe\x00[[[", 7)}) {
            QFile file(QSettings().fileName());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(junk);
            file.close();
            TfrmZezaVo fresh(*s->Pack, nullptr);
            QCOMPARE(fresh.width(), 624);
            // The window is never shown here, so the menu bar's size hint gives the height it
            // would take.
            QCOMPARE(fresh.height() - fresh.menuBar()->sizeHint().height(), 456);
        }
        QVERIFY(Seam.Messages.isEmpty());
    }

    // The permanent status label tells how many tubes each fill listed, once; menu hints leave it
    // alone.
    void statusLabelTellsTheTruth() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        auto* param = new TfrmVemoParam(*s->Pack, &main);
        main.SetParametricSearch(param);
        main.show();
        auto* label = main.findChild<QLabel*>("labStatus");
        auto* bar = main.findChild<QStatusBar*>("StatusBar1");
        QVERIFY(label);
        QTRY_COMPARE(label->text(), QString("Done: found 2 tubes"));

        // Ctrl+S, Vh = 6.3, Find, Close: the search's count, not the first fill's.
        auto search = [&](const QString& vh) {
            QTimer::singleShot(0, param, [param, vh] {
                auto* style = param->findChild<QComboBox*>("comVhStyle");
                style->setCurrentIndex(style->findText("="));
                auto* value = param->findChild<QLineEdit*>("edtVh");
                value->selectAll();
                QTest::keyClicks(value, vh);
                QTest::mouseClick(param->findChild<QPushButton*>("btnFind"), Qt::LeftButton);
                QTest::mouseClick(param->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
            });
            auto* action = main.findChild<QAction*>("actSearchParametric");
            QVERIFY(action->isEnabled());
            action->trigger();
        };
        search("6.3");
        QCOMPARE(Items(main.TubeFrame->lbFilter), QStringList({"12AU7", "12AX7"}));
        QCOMPARE(label->text(), QString("Done: found 2 tubes"));
        // Shown once: the bar's own message area does not repeat the label.
        QCOMPARE(bar->currentMessage(), QString());

        // A menu hint takes the bar's message, not the label.
        auto* info = main.findChild<QAction*>("actFileInfo");
        // The File menu is opened as a popup and the pointer hovers Info. Its status tip must go
        // to the bar's temporary message while the permanent label keeps its count and stays
        // visible.
        auto* fileMenu = main.findChild<QMenu*>("miFile");
        fileMenu->popup(main.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(fileMenu->isVisible());
        QTest::mouseMove(fileMenu, fileMenu->actionGeometry(info).center());
        QTRY_COMPARE(fileMenu->activeAction(), info);
        QCOMPARE(bar->currentMessage(), QString("Display the database information summary"));
        QCOMPARE(label->text(), QString("Done: found 2 tubes"));
        QVERIFY(label->isVisible());
        fileMenu->hide();

        // A heater voltage of 99 matches no tube. The label then gives the zero count together
        // with why the list is empty.
        search("99");
        QCOMPARE(main.TubeFrame->lbFilter->count(), 0);
        QCOMPARE(label->text(), QString("Done: found 0 tubes: no tube matches, so the filter list is empty"));

        // Find by designator: its fill is reported the same way, also when it finds nothing.
        auto find = [&](const QString& text) {
            TframeTubedata* frame = main.TubeFrame;
            // The single-shot types into the Find dialog's box and presses Enter, which searches
            // the text as typed and closes the dialog.
            QTimer::singleShot(0, frame, [frame, text] {
                QTest::keyClicks(frame->Find()->Edit(), text);
                QTest::keyClick(frame->Find()->Edit(), Qt::Key_Return);
            });
            auto* action = main.findChild<QAction*>("actSearchDesignator");
            QVERIFY(action->isEnabled());
            action->trigger();
        };
        find("12a");
        QCOMPARE(label->text(), QString("Done: found %1 tubes").arg(main.TubeFrame->lbFilter->count()));
        // The count is taken from the list itself; "12a" matches at least 12AU7 and 12AX7.
        QVERIFY(main.TubeFrame->lbFilter->count() >= 2);
        find("zzz");
        QCOMPARE(label->text(), QString("Done: found 0 tubes: no tube matches, so the filter list is empty"));
        QVERIFY(Seam.Messages.isEmpty());
    }

    // No browser for a help page: the same warning the data sheet links give.
    void helpWithoutABrowserWarns() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        Seam.Clear();
        // With BrowserStarts off, the seam reports that the browser did not start. Both help
        // requests, Contents from the menu and F1 on the filter list, then take the warning path;
        // the flag is set back before the checks.
        Seam.BrowserStarts = false;
        auto* contents = main.findChild<QAction*>("actHelpContents");
        QVERIFY(contents->isEnabled());
        contents->trigger();
        QTest::keyClick(main.TubeFrame->lbFilter, Qt::Key_F1);
        Seam.BrowserStarts = true;
        // Each request still opens its URL, gives one warning and pushes the busy cursor once.
        // cleanup then confirms that both pushes were popped.
        QCOMPARE(Seam.OpenedUrls.size(), 2);
        QCOMPARE(Seam.Messages.size(), 2);
        for (const auto& m : Seam.Messages) {
            QCOMPARE(m.Kind, ui::EMessageKind::Warning);
            QCOMPARE(m.Text, QString("VEMO Zerivavi Rozezor was not able to start up your web browser.  Please ensure "
                                     "the web browser is installed correctly."));
        }
        QCOMPARE(Seam.CursorPushes, 2);
    }

    // Back and Forward through what was shown, whatever showed it: keys, mouse buttons, menu.
    void backAndForwardThroughTheTubesShown() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        TframeTubedata* frame = main.TubeFrame;
        auto* type = frame->findChild<QLabel*>("labType");
        QTRY_COMPARE(type->text(), QString("0A2"));
        auto* back = main.findChild<QAction*>("actSearchBack");
        auto* forward = main.findChild<QAction*>("actSearchForward");
        // Nothing to go back or forward to yet: the first tube shown starts the history.
        QVERIFY(!back->isEnabled() && !forward->isEnabled());

        // A list click, then a substitute click.
        frame->SetFilterItems({"12AX7", "ECC83"});
        auto* list = frame->lbFilter;
        // SetFilterItems above added nothing to the history. This click shows 12AX7, then the
        // first substitute on the second tab shows 12AT7, so the history is 0A2, 12AX7, 12AT7.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(type->text(), QString("12AX7"));
        frame->findChild<QTabWidget*>("pgeData")->setCurrentIndex(1);
        auto* subs = frame->findChild<QTreeWidget*>("lvwSubs");
        QTest::mouseClick(subs->viewport(), Qt::LeftButton, {}, subs->visualItemRect(subs->topLevelItem(0)).center());
        QTRY_COMPARE(type->text(), QString("12AT7"));

        QVERIFY(back->isEnabled());
        // Alt+Left, then the mouse Back button on the right panel, step back twice to 0A2, where
        // Back turns off. The Forward button then returns to 12AX7.
        QTest::keyClick(&main, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(type->text(), QString("12AX7"));
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(frame->findChild<QWidget*>("pnlRight"), Qt::BackButton);
        QTRY_COMPARE(type->text(), QString("0A2"));
        QVERIFY(!back->isEnabled());
        QTest::mouseClick(frame->findChild<QWidget*>("pnlRight"), Qt::ForwardButton);
        QTRY_COMPARE(type->text(), QString("12AX7"));
        QVERIFY(forward->isEnabled());
        // The menu action moves to 12AT7 before trigger returns, so this check needs no retry. The
        // end of the history turns Forward off.
        forward->trigger();
        QCOMPARE(type->text(), QString("12AT7"));
        QVERIFY(!forward->isEnabled());
        QVERIFY(Seam.Messages.isEmpty());
    }
};

QTEST_MAIN(TestShellWindows)
#include "test_shell_windows.moc"
