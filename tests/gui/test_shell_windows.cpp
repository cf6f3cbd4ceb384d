// The start-up window and the main window on the offscreen platform: the loading stages,
// a failed load, the first activation's fill, the menu and the help keywords.

#include "GuiFixtures.h"
#include "Loader.h"
#include "UiSeam.h"
#include "fFind.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"
#ifdef ZEZAVO_HAVE_PARAMSEARCH
#include "fParam.h"
#endif

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

namespace {

QStringList AllStages() {
    QStringList s{"Initialising"};
    for (const char* const* p = datapack::LoadStages; *p; ++p)
        s << *p;
    return s << "Loading main application";
}

} // namespace

class TestShellWindows : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;

    // The pack, the start-up window that loaded it, and the stages it showed.
    struct TStarted {
        std::unique_ptr<datapack::TDataPack> Pack = std::make_unique<datapack::TDataPack>();
        std::unique_ptr<TfrmZezaVoStartup> Startup;
        QStringList Stages;
    };
    std::unique_ptr<TStarted> Start(const datapack::TBytes& bytes) {
        auto s = std::make_unique<TStarted>();
        s->Startup = std::make_unique<TfrmZezaVoStartup>(*s->Pack, bytes);
        connect(s->Startup.get(), &TfrmZezaVoStartup::progress, this, [p = s.get()](const QString& t) { p->Stages << t; });
        s->Startup->show();
        s->Startup->FormActivate();
        return s;
    }

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() { Seam.Clear(); }
    void cleanup() { QCOMPARE(Seam.CursorDepth, 0); }

    void startupShowsEveryStageOnce() {
        const datapack::TBytes bytes = BrowserPackBytes();
        auto s = Start(bytes);
        QCOMPARE(s->Startup->windowTitle(), QString("Loading..."));
        QCOMPARE(s->Startup->findChild<QLabel*>("labApplication")->text(), QString("VEMO Zerivavi Rozezor 1.1"));
        QCOMPARE(s->Stages, AllStages());
        QCOMPARE(s->Startup->findChild<QStatusBar*>("StatusBar1")->currentMessage(), QString("Loading main application"));
        QVERIFY(!s->Startup->LoadFailed());
        QCOMPARE(s->Pack->Designators.Count, 12);
        QVERIFY(Seam.Messages.isEmpty());

        // Activated again (or called again), it does not load a second time over the tables in use.
        s->Startup->activateWindow();
        QTest::qWait(20);
        s->Startup->FormActivate();
        QCOMPARE(s->Stages, AllStages());
    }

    // A pack that fails its integrity check: one error box, the program ends, no tube is shown.
    void failedLoadEndsTheProgram() {
        datapack::TBytes bytes = BrowserPackBytes();
        bytes[0] ^= 0x5A;
        auto s = Start(bytes);
        QCOMPARE(s->Stages, QStringList({"Initialising", "Checking database integrity", "Reading header",
                                         "Loading main application"}));
        QVERIFY(s->Startup->LoadFailed());
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Error);
        QCOMPARE(Seam.Messages[0].Text, QString("Database fails integrity check"));

        TfrmZezaVo main(*s->Pack, s->Startup.get());
        main.show();
        QTRY_VERIFY(main.FirstActivationDone());
        QTRY_VERIFY(!main.isVisible());
        QVERIFY(!s->Startup->isVisible());
        QCOMPARE(main.TubeFrame->lbFilter->count(), 0);
        QCOMPARE(main.TubeFrame->findChild<QLabel*>("labType")->text(), QString("."));
        QCOMPARE(Seam.Messages.size(), 1);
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
        QTRY_COMPARE(Items(frame->lbFilter), QStringList({"0A2", "0B2"}));
        QCOMPARE(frame->lbFilter->currentRow(), 0);
        QCOMPARE(frame->findChild<QLabel*>("labType")->text(), QString("0A2"));
        QVERIFY(!s->Startup->isVisible());
        QCOMPARE(main.findChild<QStatusBar*>("StatusBar1")->currentMessage(), QString("Done: found 2 tubes"));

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
        QTimer::singleShot(0, frame, [frame] { QTest::keyClick(frame->Find()->Edit(), Qt::Key_Escape); });
        main.findChild<QAction*>("actSearchDesignator")->trigger();
        main.FormActivate();
        QTest::qWait(20);
        QCOMPARE(Items(frame->lbFilter), QStringList({"12AX7", "ECC83"}));
        QVERIFY(Seam.Messages.isEmpty());
    }

    void menuAsTheUserSeesIt() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        QStringList seen;
        for (QAction* top : main.menuBar()->actions()) {
            seen << top->text();
            for (QAction* a : top->menu()->actions())
                seen << (a->isSeparator() ? QString("-")
                                          : "  " + a->text() + " [" + a->shortcut().toString() + "] " + a->statusTip());
        }
        QCOMPARE(seen, QStringList({"&File", "  &Info [Ctrl+I] Display the database information summary", "-",
                                    "  E&xit [Alt+F4] Exit the application", "&Search",
                                    "  &Find by designator [Ctrl+F] Find a tube by its designator",
                                    "  Parametric &search [Ctrl+S] Parametric search",
                                    "  &Anode characteristics [Ctrl+G] Anode characteristics, load line and operating "
                                    "point of the shown tube",
                                    "  Compare tubes... [Ctrl+K] Compare two to four tubes side by side", "&Help",
                                    "  &Contents [Shift+F1] ", "  &Donate [] ", "  &About... [] About this application"}));
        // The client area under the menu.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.width(), 624);
        QCOMPARE(main.height() - main.menuBar()->height(), 456);
    }

#ifdef ZEZAVO_HAVE_PARAMSEARCH
    // Ctrl+S shows the search form; its results reach the tube frame.
    void parametricSearchReachesTheFrame() {
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        auto* param = new TfrmVemoParam(*s->Pack, &main);
        main.SetParametricSearch(param);
        auto* action = main.findChild<QAction*>("actSearchParametric");
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        bool shown = false;
        QTimer::singleShot(0, param, [&] {
            shown = param->isVisible() && param->isModal();
            param->reject();
        });
        action->trigger();
        QVERIFY(shown);

        emit param->filterItemsChanged({"12AU7", "ECC82"});
        QCOMPARE(Items(main.TubeFrame->lbFilter), QStringList({"12AU7", "ECC82"}));
        QVERIFY(main.TubeFrame->lbFilter->selectedItems().isEmpty());
        emit param->showTubeRequested("ECC82");
        QCOMPARE(main.TubeFrame->findChild<QLabel*>("labType")->text(), QString("ECC82"));
        QVERIFY(Seam.Messages.isEmpty());
    }
#endif

    void helpKeywords_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("page");
        QTest::newRow("filter list") << "lbFilter" << "filter_window.html";
        QTest::newRow("pin descriptions") << "memPinout" << "pin_descriptions.html";
        QTest::newRow("ratings") << "lvwRatings" << "ratings_column_headings.html";
        QTest::newRow("short data") << "lvwShort" << "short_data_column_headings.html";
        QTest::newRow("data side") << "lvwSheets" << "data_window.html";
        QTest::newRow("substitutes") << "lvwSubs" << "substitute_check.html";
        QTest::newRow("Find dialog") << "edtFind" << "search_by_designator.html";
        QTest::newRow("Shift+F1") << "" << "index.html";
        QTest::newRow("Donate") << "actHelpDonate" << "donations.html";
    }
    void helpKeywords() {
        QFETCH(QString, widget);
        QFETCH(QString, page);
        auto s = Start(BrowserPackBytes());
        TfrmZezaVo main(*s->Pack, s->Startup.get());
        main.TubeFrame->Find(); // the Find dialog exists from the start
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        Seam.Clear();
        if (widget.isEmpty())
            QTest::keyClick(&main, Qt::Key_F1, Qt::ShiftModifier);
        else if (auto* action = main.findChild<QAction*>(widget))
            action->trigger();
        else {
            QWidget* target = main.findChild<QWidget*>(widget);
            if (!target) target = main.TubeFrame->Find()->findChild<QWidget*>(widget);
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key_F1);
        }
        QCOMPARE(Seam.OpenedUrls.size(), 1);
        QVERIFY2(Seam.OpenedUrls[0].startsWith("file:///"), qPrintable(Seam.OpenedUrls[0]));
        QVERIFY2(Seam.OpenedUrls[0].endsWith("/help/html/" + page), qPrintable(Seam.OpenedUrls[0]));
    }
};

QTEST_MAIN(TestShellWindows)
#include "test_shell_windows.moc"
