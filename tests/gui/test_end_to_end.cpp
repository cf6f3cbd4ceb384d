// The program as a user meets it: the main window after start-up, Ctrl+S, a criterion typed
// into the search form, Find, a click on a result row, and that tube in the main window.
// Every step is a key press or a click on the real windows (Qt Test, offscreen).

#include "GuiFixtures.h"
#include "StartedMain.h"
#include "UiSeam.h"
#include "fParam.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

class TestEndToEnd : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }

    void searchFormResultShowsItsTubeInTheMainWindow() {
        const datapack::TBytes bytes = BrowserPackBytes(); // the start-up window reads it in place
        guitest::TStartedMain started(bytes);
        TfrmZezaVo& main = *started.Main;
        auto* param = new TfrmVemoParam(started.Pack, &main);
        main.SetParametricSearch(param);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const QLabel* labType = main.TubeFrame->findChild<QLabel*>("labType");
        QTRY_COMPARE(labType->text(), QString("0A2")); // the first tube of the start-up list
        QTRY_VERIFY(!started.Startup.isVisible());

        auto* action = main.findChild<QAction*>("actSearchParametric");
        QVERIFY(action->isEnabled());

        // The form is modal: what the user does in it runs from the event loop it opens.
        QString clicked;
        bool formWasModal = false;
        QTimer::singleShot(0, param, [&] {
            const auto closeAnyway = qScopeGuard([&] {
                if (param->isVisible()) param->reject();
            });
            QTRY_VERIFY(param->isVisible());
            formWasModal = param->isModal();

            auto* style = param->findChild<QComboBox*>("comVhStyle");
            auto* value = param->findChild<QLineEdit*>("edtVh");
            QVERIFY(style && value);
            style->setFocus();
            QTest::keyClicks(style, "=");
            QCOMPARE(style->currentText(), QString("="));
            QTest::mouseClick(value, Qt::LeftButton);
            QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(value, "6.3");
            QCOMPARE(value->text(), QString("6.3"));

            QTest::mouseClick(param->findChild<QPushButton*>("btnFind"), Qt::LeftButton);
            auto* results = param->findChild<QTreeWidget*>("lvwResults");
            QTRY_VERIFY(results->topLevelItemCount() > 0);
            // The last row, so that the tube shown changes whatever the list order.
            QTreeWidgetItem* row = results->topLevelItem(results->topLevelItemCount() - 1);
            clicked = row->text(1);
            results->scrollToItem(row);
            QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(row).center());
            QTRY_COMPARE(labType->text(), clicked);

            QTest::mouseClick(param->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        });
        QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);

        QVERIFY(formWasModal);
        QVERIFY(!param->isVisible());
        QVERIFY(!clicked.isEmpty());
        QVERIFY(clicked != "0A2");
        // Closing the form leaves the chosen tube on show, and its search's tubes in the list.
        QCOMPARE(labType->text(), clicked);
        QVERIFY(Items(main.TubeFrame->lbFilter).contains(clicked));
        QVERIFY(Seam.Messages.isEmpty());
    }
};

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
