// The compare window as a user drives it: designators typed with completion, the table with
// its highlighted cells, Copy checked on the clipboard, an unknown designator, and the window
// opened from the main window with Ctrl+K while the main window stays usable, F1 to its page.

#include "GuiFixtures.h"
#include "Loader.h"
#include "StartedMain.h"
#include "UiSeam.h"
#include "fCompare.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace guitest;

namespace {

QStringList PopupItems(const QLineEdit* edit) {
    QStringList out;
    const QAbstractItemModel* model = edit->completer()->completionModel();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

QStringList HeaderTexts(const QTableWidget* table, Qt::Orientation o) {
    QStringList out;
    const int n = o == Qt::Horizontal ? table->columnCount() : table->rowCount();
    for (int i = 0; i < n; ++i) {
        const QTableWidgetItem* item =
            o == Qt::Horizontal ? table->horizontalHeaderItem(i) : table->verticalHeaderItem(i);
        out << (item ? item->text() : QString());
    }
    return out;
}

int RowOf(const QTableWidget* table, const QString& field) {
    return static_cast<int>(HeaderTexts(table, Qt::Vertical).indexOf(field));
}

bool Highlighted(const QTableWidget* table, int row, int column) {
    return table->item(row, column)->background().style() != Qt::NoBrush;
}

// Types `text` into the focused field and picks the popup's entry at `index` with the arrow keys and Enter.
void TypeAndPick(QLineEdit* edit, const QString& text, int index) {
    QVERIFY(edit->hasFocus());
    QTest::keyClicks(edit, text);
    QAbstractItemView* popup = edit->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    for (int i = 0; i <= index; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
}

} // namespace

class TestCompareWindow : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;
    std::unique_ptr<datapack::TDataPack> Pack;

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        QGuiApplication::setQuitOnLastWindowClosed(false);
        Pack = LoadBrowserPack();
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() { Seam.Clear(); }

    void typedWithCompletionAndCompared() {
        TfrmCompare form(*Pack);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* first = form.findChild<QLineEdit*>("edtTube1");
        auto* second = form.findChild<QLineEdit*>("edtTube2");
        auto* table = form.findChild<QTableWidget*>("tblCompare");

        // The program's designator search: "6sn7gt" finds 6SN7-GT, "ecc8" the three ECC8x.
        // Esc closes the list, not the window.
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClicks(first, "6sn7gt");
        QTRY_COMPARE(PopupItems(first), QStringList({"6SN7-GT"}));
        QTest::keyClick(first->completer()->popup(), Qt::Key_Escape);
        first->clear();
        QTest::keyClicks(first, "ecc8");
        QTRY_COMPARE(PopupItems(first), QStringList({"ECC81", "ECC82", "ECC83"}));
        QTest::keyClick(first->completer()->popup(), Qt::Key_Escape);
        first->clear();

        TypeAndPick(first, "ecc8", 2);
        QCOMPARE(first->text(), QString("ECC83"));
        QCOMPARE(table->columnCount(), 0); // one tube: nothing compared yet
        // Enter with one tube typed goes on to the next field, without a complaint. (The offscreen
        // platform leaves the window inactive after a popup, so the window's focus is checked.)
        QCOMPARE(form.focusWidget(), second);
        QVERIFY(!form.findChild<QLabel*>("labMessage")->isVisible());
        QTest::keyClicks(second, "12ax");
        QTRY_COMPARE(PopupItems(second), QStringList({"12AX7"}));
        QTest::keyClicks(second, "7");
        QTest::keyClick(second, Qt::Key_Return);

        QTRY_COMPARE(HeaderTexts(table, Qt::Horizontal), QStringList({"ECC83", "12AX7"}));
        const int basing = RowOf(table, "Basing"), heater = RowOf(table, "Heater 1"), check = RowOf(table, "Check");
        QVERIFY(basing >= 0 && heater >= 0 && check >= 0);
        QCOMPARE(table->item(basing, 1)->text(), QString("9A"));
        QVERIFY(!Highlighted(table, basing, 0));
        QVERIFY(!Highlighted(table, basing, 1));
        // The sample pack has no ratings for ECC83: 12AX7's heater differs from its empty cell,
        // and the check is unknown.
        QCOMPARE(table->item(heater, 0)->text(), QString());
        QCOMPARE(table->item(heater, 1)->text(), QString("6.3 V, 0.3 A"));
        QVERIFY(Highlighted(table, heater, 1));
        QCOMPARE(table->item(check, 1)->text(), QString("unknown"));
        QVERIFY(Highlighted(table, check, 1));
        QVERIFY(table->item(check, 1)->toolTip().contains("No heater rating for ECC83"));
        QVERIFY(form.findChild<QPlainTextEdit*>("memNotes")->toPlainText().startsWith("12AX7 for ECC83: unknown\n"));

        // Both basing diagrams side by side.
        for (const char* name : {"imgDiagram1", "imgDiagram2"}) {
            const auto* img = form.findChild<QLabel*>(name);
            QVERIFY(img->isVisible());
            QCOMPARE(img->pixmap().size(), QSize(200, 180));
        }
        QVERIFY(!form.findChild<QLabel*>("imgDiagram3")->isVisible());
        QVERIFY(form.isVisible());
        QVERIFY(Seam.Messages.isEmpty());
    }

    void copyPutsTheTableOnTheClipboard() {
        TfrmCompare form(*Pack);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* copy = form.findChild<QPushButton*>("btnCopy");
        QVERIFY(!copy->isEnabled());
        QTest::keyClicks(form.findChild<QLineEdit*>("edtTube1"), "12AU7");
        QTest::keyClicks(form.findChild<QLineEdit*>("edtTube2"), "6SN7-GT");
        QTest::keyClicks(form.findChild<QLineEdit*>("edtTube3"), "ecc82");
        QTest::mouseClick(form.findChild<QPushButton*>("btnCompare"), Qt::LeftButton);
        // A typed "ecc82" is taken as the designator it means.
        QCOMPARE(form.findChild<QLineEdit*>("edtTube3")->text(), QString("ECC82"));
        const auto* table = form.findChild<QTableWidget*>("tblCompare");
        QCOMPARE(HeaderTexts(table, Qt::Horizontal), QStringList({"12AU7", "6SN7-GT", "ECC82"}));
        QVERIFY(Highlighted(table, RowOf(table, "Base"), 1)); // octal against noval
        QCOMPARE(table->item(RowOf(table, "Check"), 1)->text(), QString("different-socket"));

        QApplication::clipboard()->setText("before");
        QVERIFY(copy->isEnabled());
        QTest::mouseClick(copy, Qt::LeftButton);
        const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QString("Field\t12AU7\t6SN7-GT\tECC82"));
        QCOMPARE(lines.size(), table->rowCount() + 1);
        QVERIFY(lines.contains("Basing\t9A\t8BD\t9A"));
        QVERIFY(lines.contains("Base\tNoval\tOctal\tNoval"));
        QCOMPARE(lines.last(), QString("Check\t\tdifferent-socket\tunknown"));
    }

    void unknownDesignatorIsNamed() {
        TfrmCompare form(*Pack);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* message = form.findChild<QLabel*>("labMessage");
        QTest::mouseClick(form.findChild<QPushButton*>("btnCompare"), Qt::LeftButton);
        QCOMPARE(message->text(), QString("Type two to four designators"));
        QTest::keyClicks(form.findChild<QLineEdit*>("edtTube1"), "12AX7");
        QTest::keyClicks(form.findChild<QLineEdit*>("edtTube2"), "6XX9");
        QTest::keyClick(form.findChild<QLineEdit*>("edtTube2"), Qt::Key_Return);
        QCOMPARE(message->text(), QString("Unable to find string 6XX9"));
        QVERIFY(message->isVisible());
        QCOMPARE(form.findChild<QTableWidget*>("tblCompare")->columnCount(), 0);
        QVERIFY(!form.findChild<QPushButton*>("btnCopy")->isEnabled());
        QVERIFY(Seam.Messages.isEmpty());
    }

    // Ctrl+K in the main window opens the window without blocking the main window; F1 there
    // opens the substitute check's help page.
    void openedFromTheMainWindow() {
        const datapack::TBytes bytes = BrowserPackBytes();
        guitest::TStartedMain started(bytes);
        TfrmZezaVo& main = *started.Main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_COMPARE(Items(main.TubeFrame->lbFilter), QStringList({"0A2", "0B2"}));

        auto* action = main.findChild<QAction*>("actSearchCompare");
        QVERIFY(action->isEnabled());
        QCOMPARE(action->text(), QString("Compare tubes..."));
        QTest::keyClick(&main, Qt::Key_K, Qt::ControlModifier);
        TfrmCompare* form = main.findChild<TfrmCompare*>("frmCompare");
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        // It starts with the tube selected in the list and waits for the second.
        QCOMPARE(form->findChild<QLineEdit*>("edtTube1")->text(), QString("0A2"));
        QTRY_VERIFY(form->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), form->findChild<QLineEdit*>("edtTube2"));

        // The main window goes on working with the window open.
        QListWidget* list = main.TubeFrame->lbFilter;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QTRY_COMPARE(main.TubeFrame->findChild<QLabel*>("labType")->text(), QString("0B2"));
        QVERIFY(form->isVisible());

        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        QTest::keyClick(form->findChild<QLineEdit*>("edtTube2"), Qt::Key_F1);
        QCOMPARE(Seam.OpenedUrls.size(), 1);
        QVERIFY2(Seam.OpenedUrls[0].endsWith("/help/html/substitute_check.html"), qPrintable(Seam.OpenedUrls[0]));

        // Ctrl+K again brings back the same window with what it held.
        form->findChild<QLineEdit*>("edtTube2")->setText("0B2");
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(!form->isVisible());
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        QTest::keyClick(&main, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(form->isVisible());
        QCOMPARE(main.findChildren<TfrmCompare*>().size(), 1);
        QCOMPARE(form->TypedTubes(), QStringList({"0A2", "0B2"}));
        QVERIFY(Seam.Messages.isEmpty());
    }
};

QTEST_MAIN(TestCompareWindow)
#include "test_compare_window.moc"
