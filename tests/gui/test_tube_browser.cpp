// The tube browser frame on the offscreen platform: the filter list and its fills, the Find
// dialog, every tab of the tube display with its lamps, the basing link and the data sheet links.
// One file, one frame: the cases share its set-up on the sample pack.

#include "GuiFixtures.h"
#include "UiSeam.h"
#include "ViewRules.h"
#include "fFind.h"
#include "fTubedata.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

namespace {

// Tests the tube browser frame against the sample pack, building a fresh frame for each case. init
// makes a TframeTubedata on the shared Pack, sets up its columns, shows it at 760x520 and records
// each statusMessage into Status; cleanup checks that the cursor depth is back to zero before the
// frame is dropped. The seam installed for the run records message boxes, busy-cursor pushes and
// opened URLs, so cases check its Messages, OpenedUrls and cursor counters instead of real
// dialogs. LampNames follows the order of the five tabs, so each digit of a Lamps string stands
// for one tab.
const QStringList LampNames{"imgLedPinout", "imgLedSubs", "imgLedRatings", "imgLedShort", "imgLedSheets"};

// Which of the five lamps are lit, as "11010".
QString Lamps(const QWidget* frame) {
    // Builds one digit per lamp in LampNames order, so "11001" means the pinout, substitutes and
    // data sheet lamps are lit and the ratings and short data lamps are not.
    QString s;
    for (const QString& name : LampNames)
        s += Lit(frame, name.toLatin1().constData()) ? '1' : '0';
    return s;
}

// The narrowest width at which a column still shows its whole caption: the caption's text width in
// the view's font plus browser::ColumnMargin. Cases use it only as a lower bound on real column
// widths.
int CaptionWidth(const QTreeWidget* view, int column) {
    return QFontMetrics(view->font()).horizontalAdvance(view->headerItem()->text(column)) + browser::ColumnMargin;
}

} // namespace

// Each private slot is a QtTest case. Pack and Seam live for the whole run, while Frame is rebuilt
// for each case, so no filter, selection or palette carries over between cases.
class TestTubeBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<datapack::TDataPack> Pack;
    // Created in init and reset in cleanup; cases that need another pack build their own local
    // frame instead.
    std::unique_ptr<TframeTubedata> Frame;
    // Shared by every case, so state changed on it, such as BrowserStarts, must be put back within
    // the case; init clears its records before each case.
    ui::TRecordingSeam Seam;
    // Every status text the current frame emitted, in order, filled by the connection made in
    // init.
    QStringList Status;

    // A missing child aborts the whole run with qFatal rather than failing one check, because
    // every later step would dereference the null pointer.
    template <typename T> T* Child(const char* name) {
        T* w = Frame->findChild<T*>(name);
        if (!w) qFatal("no child %s", name);
        return w;
    }
    QTreeWidget* View(const char* name) { return Child<QTreeWidget>(name); }

private slots:
    void initTestCase() {
        // Loaded once; each init builds its frame from *Pack, so the pack stays alive until the
        // run ends.
        Pack = LoadBrowserPack();
        // Installed before any frame exists, so the first message box or browser start already
        // goes to Seam.
        ui::InstallSeam(&Seam);
    }
    // Uninstalled so nothing after the run reaches a seam whose owner is being destroyed.
    void cleanupTestCase() { ui::InstallSeam(nullptr); }

    void init() {
        Seam.Clear();
        Status.clear();
        // SetupColumns is called right after construction, as every case here that builds its own
        // frame also does, before any ShowTube.
        Frame = std::make_unique<TframeTubedata>(*Pack);
        Frame->SetupColumns();
        // Shown at a fixed size and waited for, so the item rectangles and column widths that
        // mouse clicks and width checks use are real.
        Frame->resize(760, 520);
        Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(Frame.get()));
        // Connected last in init, so only messages caused by the case itself are recorded.
        connect(Frame.get(), &TframeTubedata::statusMessage, this, [this](const QString& t) { Status << t; });
    }
    void cleanup() {
        QCOMPARE(Seam.CursorDepth, 0); // every slow path gave the cursor back
        Frame.reset();
    }

    // The frame before any ShowTube: the design's placeholder texts, the five tab captions in lamp
    // order, and the column counts of ratings (12) and short data (18, with Mu last at index 17).
    void designState() {
        QCOMPARE(Child<QLabel>("labPinout")->text(), QString("."));
        QCOMPARE(Child<QPlainTextEdit>("memPinout")->toPlainText(), QString("Pinout details"));
        auto* tabs = Child<QTabWidget>("pgeData");
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, QStringList({"Pinout", "Substitutes", "Ratings", "Short data", "Data sheet links"}));
        QCOMPARE(View("lvwRatings")->columnCount(), 12);
        QCOMPARE(View("lvwShort")->columnCount(), 18);
        QCOMPARE(View("lvwShort")->headerItem()->text(17), QString("Mu"));
    }

    // A tube with every kind of data: lamps, sorted rows, hidden columns, Mu, row orders.
    void showTubeWithAllData() {
        // 12AX7 has data on every tab, so all five lamps light. A CursorPushes count above zero
        // shows the lookup used the busy cursor, and cleanup checks that it was also popped.
        Frame->ShowTube("12AX7");
        QCOMPARE(Child<QLabel>("labType")->text(), QString("12AX7"));
        QCOMPARE(Lamps(Frame.get()), QString("11111"));
        QVERIFY(Seam.CursorPushes > 0);

        // Sorted by designator; table order is ECC83, 7025, 12AT7. The sample pack has no heater
        // rating for any of the three, so none can be checked.
        QCOMPARE(Rows(View("lvwSubs")),
                 QStringList({"12AT7|Different ratings or performance|Unknown", "7025|Identical or close|Unknown",
                              "ECC83|Identical or close|Unknown"}));

        // Columns without a value for this tube are hidden, caption included; the rest fit caption and cells.
        auto* ratings = View("lvwRatings");
        // Two rating rows. Columns 3, 6, 7 and 11 have no value in either row and are collapsed to
        // width 0; every other column is at least as wide as its caption.
        QCOMPARE(ratings->topLevelItemCount(), 2);
        const QList<int> w = ColumnWidths(ratings);
        for (int c : {3, 6, 7, 11})
            QCOMPARE(w[c], 0);
        for (int c : {0, 1, 2, 4, 5, 8, 9, 10})
            QVERIFY2(w[c] >= CaptionWidth(ratings, c), qPrintable(QString::number(c)));

        auto* shortData = View("lvwShort");
        QCOMPARE(Rows(shortData),
                 QStringList({"A|250||-2|1.2||62500|1.6||||||||||100", "A|100||-1|0.5||80000|1.25||||||||||100"}));
        // Only the columns with a value in some row keep a width: 0, 1, 3, 4, 6, 7 and Mu at 17.
        // These match the non-empty cells of the two rows above, whose columns 2, 5 and 8 to 16
        // are empty.
        const QList<int> sw = ColumnWidths(shortData);
        for (int c = 0; c < 18; ++c)
            QCOMPARE(sw[c] > 0, QList<int>({0, 1, 3, 4, 6, 7, 17}).contains(c));

        // The tube's own sheets come first, then the substitutes' sheets, each row naming its
        // relation and designator.
        QCOMPARE(Rows(View("lvwSheets")),
                 QStringList({"This tube|12AX7|frank.pocnet.net|PDF|https://frank.pocnet.net/sheets/127/1/12AX7.pdf",
                              "Substitute|ECC83|frank.pocnet.net|PDF|https://frank.pocnet.net/sheets/030/e/ECC83.pdf",
                              "Substitute|ECC83|r-type.org|PDF|http://www.r-type.org/pdfs/ecc83.pdf"}));

        // The next tube brings back the columns it has values in, and its ratings come sorted
        // (its table order is 6.3 V first).
        Frame->ShowTube("12AU7");
        // 12AU7's table lists 6.3 V first, so 12.6 in the top row shows that the rows were sorted
        // rather than kept in table order.
        QCOMPARE(ratings->topLevelItem(0)->text(0), QString("12.6"));
        QCOMPARE(ratings->topLevelItem(1)->text(0), QString("6.3"));
        // Columns 7 and 11, hidden for 12AX7, come back because 12AU7 has values in them; column 3
        // stays hidden because no row of 12AU7 fills it.
        QVERIFY(ratings->columnWidth(7) > 0);
        QVERIFY(ratings->columnWidth(11) > 0);
        QCOMPARE(ratings->columnWidth(3), 0);
        QCOMPARE(shortData->topLevelItem(0)->text(17), QString("16.94"));
        QCOMPARE(Lamps(Frame.get()), QString("11111"));

        // A rectifier: short data without Mu hides the Mu column.
        Frame->ShowTube("5Y3-GT");
        // 5Y3-GT has a single short-data row with a value in column 12 but none for Mu, so column
        // 17 is the one hidden.
        QCOMPARE(shortData->topLevelItemCount(), 1);
        QCOMPARE(shortData->columnWidth(17), 0);
        QVERIFY(shortData->columnWidth(12) > 0);
    }

    void showTubeWithoutData() {
        // 12AX7 is shown first so the checks below prove that OA2 clears what a fully filled tube
        // left behind, not just the design state.
        Frame->ShowTube("12AX7");
        Frame->ShowTube("OA2");
        QCOMPARE(Lamps(Frame.get()), QString("00000"));
        QCOMPARE(Child<QLabel>("labPinout")->text(), QString("No basing data available"));
        QVERIFY(Child<QLabel>("imgPinout")->isHidden());
        QVERIFY(Child<QLabel>("imgSchematic")->isHidden());
        QVERIFY(Child<QLabel>("labMoreBasing")->isHidden());
        QCOMPARE(Child<QLabel>("labDesc")->text(), QString());
        QCOMPARE(Child<QPlainTextEdit>("memPinout")->toPlainText(), QString());

        // The substitutes, ratings, short data and data sheet lists are all empty for OA2.
        for (const char* name : {"lvwSubs", "lvwRatings", "lvwShort", "lvwSheets"})
            QVERIFY2(View(name)->topLevelItemCount() == 0, name);
        // Substitutes and data sheet links keep their headings; ratings and short data lose every column.
        for (const char* name : {"lvwSubs", "lvwSheets"}) {
            // The two lists that keep their headings stay at least caption-wide, so the headings
            // can still be read over an empty list.
            const QTreeWidget* v = View(name);
            for (int c = 0; c < v->columnCount(); ++c)
                QVERIFY2(v->columnWidth(c) >= CaptionWidth(v, c), name);
        }
        // The empty substitutes list keeps its first column at exactly 120.
        QCOMPARE(View("lvwSubs")->columnWidth(0), 120);
        // Every column of ratings and short data has width 0, so an empty tube shows no headings
        // there at all.
        for (const char* name : {"lvwRatings", "lvwShort"})
            QVERIFY2(ColumnWidths(View(name)) == QList<int>(View(name)->columnCount(), 0), name);

        // Back to a tube with a basing: pictures and link return.
        Frame->ShowTube("12AX7");
        QVERIFY(Child<QLabel>("imgPinout")->isVisible());
        QVERIFY(Child<QLabel>("imgSchematic")->isVisible());
        QVERIFY(Child<QLabel>("labMoreBasing")->isVisible());
    }

    // Self-substitutes and duplicate pairs: rows on the Substitutes tab, and the tube's own
    // sheets again under the substitute relation, once for each side of the pair.
    void selfAndDuplicateSubstitutes() {
        // 0A2 lists itself as a substitute and has two pairs with 0B2. The self row comes first;
        // the two 0B2 rows are compared only after sorting, because their order is not fixed.
        Frame->ShowTube("0A2");
        QStringList subs = Rows(View("lvwSubs"));
        QCOMPARE(subs.size(), 3);
        QCOMPARE(subs[0], QString("0A2|Identical or close|Unknown"));
        subs.sort(); // the list sorts by designator only; the two 0B2 rows may come either way
        QCOMPARE(subs, QStringList({"0A2|Identical or close|Unknown", "0B2|Different heater voltage|Unknown",
                                    "0B2|Different ratings or performance|Unknown"}));
        const QString url = "0A2|r-type.org|PDF|http://www.r-type.org/pdfs/0a2.pdf";
        // 0A2's one sheet appears three times: once as this tube, then once for each side of the
        // self pair as a substitute.
        QCOMPARE(Rows(View("lvwSheets")), QStringList({"This tube|" + url, "Substitute|" + url, "Substitute|" + url}));
        // Category 1 brings its sheets under its own relation; category 3 brings none.
        Frame->ShowTube("0B2");
        // From 0B2 the sheet comes only through the category 1 pair, captioned with that relation.
        // 0B2 has no ratings or short data, hence the lamps 11001.
        QCOMPARE(Rows(View("lvwSheets")), QStringList({"Different rating/performance|" + url}));
        QCOMPARE(Lamps(Frame.get()), QString("11001"));
    }

    void pinoutTab() {
        Frame->ShowTube("12AX7");
        // 12AX7's basing is 9A, described as a double triode. Its pin list has one line per pin in
        // pin order, with the primes marking the two triode sections.
        QCOMPARE(Child<QLabel>("labPinout")->text(), QString("9A"));
        QCOMPARE(Child<QLabel>("labDesc")->text(), QString("Double triode"));
        QCOMPARE(Child<QPlainTextEdit>("memPinout")->toPlainText(),
                 QString(" 1 = a''\n 2 = g''\n 3 = k''\n 4 = h\n 5 = h\n 6 = a'\n 7 = g'\n 8 = k'\n 9 = hct"));

        // Both pictures black on white, the diagram centred in its panel.
        const QImage base = Child<QLabel>("imgPinout")->pixmap().toImage();
        // The base picture is 40x40. Under the default palette, pixel (38, 20) near the right edge
        // is part of a line and is black, while the centre pixel is background and is white.
        QCOMPARE(base.size(), QSize(40, 40));
        QCOMPARE(base.pixelColor(38, 20), QColor(Qt::black));
        QCOMPARE(base.pixelColor(20, 20), QColor(Qt::white));
        auto* schematic = Child<QLabel>("imgSchematic");
        QCOMPARE(schematic->pixmap().size(), QSize(200, 180));
        const QWidget* panel = Child<QWidget>("pnlPinoutRight");
        // The 200x180 schematic sits at the centred offset of the panel on both axes, as computed
        // by browser::CentredOffset.
        QCOMPARE(schematic->pos(),
                 QPoint(browser::CentredOffset(panel->width(), 200), browser::CentredOffset(panel->height(), 180)));

        // A basing whose pictures the store lacks: the previous base picture stays, the diagram is
        // empty but shown, and the pin lines run from the top cap to pin 12 without gaps.
        Frame->ShowTube("0A2");
        // The store has no pictures for 0A2's basing, so the base picture is still 12AX7's,
        // compared pixel for pixel.
        QCOMPARE(Child<QLabel>("imgPinout")->pixmap().toImage(), base);
        QVERIFY(schematic->isVisible());
        QVERIFY(schematic->pixmap().isNull());
        // The pin lines start with the top cap TC1, then list only the pins that are present, in
        // order up to pin 12.
        QCOMPARE(Child<QPlainTextEdit>("memPinout")->toPlainText(),
                 QString(" TC1 = cap\n 1 = a\n 2 = k\n 5 = a\n 7 = k\n 12 = j12"));
        // The pinout lamp is lit from the pin details alone, even though neither picture is
        // present.
        QVERIFY(Lit(Frame.get(), "imgLedPinout"));

        // A basing without description.
        Frame->ShowTube("5Y3-GT");
        QCOMPARE(Child<QLabel>("labPinout")->text(), QString("5T"));
        QCOMPARE(Child<QLabel>("labDesc")->text(), QString());
        // 5T has no description, so labDesc is emptied rather than left at 9A's text, and its base
        // picture is 48x48.
        QCOMPARE(Child<QLabel>("imgPinout")->pixmap().size(), QSize(48, 48));
    }

    // Clicking the basing link fills the filter list with the tubes the link lists for 12AX7's
    // basing, in the order shown. It selects none of them and keeps 12AX7 on display.
    void basingLink() {
        Frame->FillFilter("ECC83");
        Frame->ShowTube("12AX7");
        // Cleared after the set-up calls, so only the status messages caused by the link's search
        // are compared.
        Status.clear();
        QTest::mouseClick(Child<QLabel>("labMoreBasing"), Qt::LeftButton);
        QCOMPARE(Items(Frame->lbFilter), QStringList({"12AT7", "12AU7", "12AX7", "7025", "ECC81", "ECC82", "ECC83"}));
        QVERIFY(Frame->lbFilter->selectedItems().isEmpty());
        QCOMPARE(Child<QLabel>("labType")->text(), QString("12AX7"));
        QCOMPARE(Status, QStringList({"Searching...", "Done: found 7 tubes"}));

        // Clicking an item of that list shows it.
        QListWidget* list = Frame->lbFilter;
        // Item 4 of the list the link produced is ECC81, and a plain click on it is enough to show
        // it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
        QCOMPARE(Child<QLabel>("labType")->text(), QString("ECC81"));
    }

    void substituteClickShowsIt() {
        Frame->FillFilter("12A");
        QListWidget* list = Frame->lbFilter;
        // With the filter "12A", item 2 is 12AX7.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(Child<QLabel>("labType")->text(), QString("12AX7"));
        Child<QTabWidget>("pgeData")->setCurrentIndex(1);
        auto* subs = View("lvwSubs");
        // Substitute row 2 is ECC83 in the sorted list. QTRY_COMPARE allows the switch to happen
        // after the click returns.
        QTest::mouseClick(subs->viewport(), Qt::LeftButton, {}, subs->visualItemRect(subs->topLevelItem(2)).center());
        QTRY_COMPARE(Child<QLabel>("labType")->text(), QString("ECC83"));
        QCOMPARE(Rows(subs), QStringList({"12AX7|Identical or close|Unknown"}));
        // Showing a substitute leaves the filter list alone: its row 2 stays current.
        QCOMPARE(Frame->lbFilter->currentRow(), 2);
    }

    // Cases around 50 matches. From 50 on, the fill reports an interim "Searching: found 50 tubes"
    // before "Done"; at 49 it goes straight to "Done". The first item found is shown; when nothing
    // is found, Y7 stays shown.
    void fillFilter_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("status");
        QTest::addColumn<QString>("shown");
        QStringList all, x, y;
        for (int i = 1; i <= 49; ++i)
            x << "X" + QString::number(i);
        for (int i = 1; i <= 50; ++i)
            y << "Y" + QString::number(i);
        all = x + y;
        QTest::newRow("49 matches") << "X" << x << QStringList({"Searching...", "Done: found 49 tubes"}) << "X1";
        QTest::newRow("50 matches") << "Y" << y
                                    << QStringList(
                                           {"Searching...", "Searching: found 50 tubes", "Done: found 50 tubes"})
                                    << "Y1";
        // An empty key matches all 99 tubes, with the X tubes before the Y tubes, and still
        // reports the interim count once at 50.
        QTest::newRow("empty key lists all")
            << "" << all << QStringList({"Searching...", "Searching: found 50 tubes", "Done: found 99 tubes"}) << "X1";
        QTest::newRow("key longer than any")
            << "Y500" << QStringList() << QStringList({"Searching...", "Done: found 0 tubes"}) << "Y7";
    }
    void fillFilter() {
        QFETCH(QString, key);
        QFETCH(QStringList, items);
        QFETCH(QStringList, status);
        QFETCH(QString, shown);
        datapack::TPackContent content;
        // A pack of 49 X tubes and 50 Y tubes built for this case alone; the shared Pack has too
        // few tubes to reach the 50 threshold.
        AddNumberedTubes(content, "X", 49);
        AddNumberedTubes(content, "Y", 50);
        const auto pack = fixtures::Load(datapack::WritePack(content));
        TframeTubedata frame(*pack);
        frame.SetupColumns();
        QStringList seen;
        connect(&frame, &TframeTubedata::statusMessage, this, [&](const QString& t) { seen << t; });
        // Y7 is shown first, so the case can see that a fill which finds nothing leaves the shown
        // tube alone.
        frame.ShowTube("Y7");
        frame.FillFilter(key);
        QCOMPARE(Items(frame.lbFilter), items);
        QCOMPARE(seen, status);
        QCOMPARE(frame.findChild<QLabel*>("labType")->text(), shown);
        // The first row is current after a fill that found anything; with no rows, currentRow is
        // -1.
        QCOMPARE(frame.lbFilter->currentRow(), items.isEmpty() ? -1 : 0);
    }

    // The dialog is driven from a timer while it runs modally.
    void findDialog() {
        // Find gives the frame's dialog, and FindByDesignator runs it modally. answer therefore
        // queues a zero-time timer that fires inside the modal loop: it reads the selected text
        // the edit offered, types the text, then presses the key, or closes the window for
        // Key_unknown.
        TfrmZezaVoFind* dialog = Frame->Find();
        QCOMPARE(dialog->windowTitle(), QString("Find..."));
        QCOMPARE(dialog->size(), QSize(218, 143));
        QString offered;
        auto answer = [&](const QString& text, Qt::Key key) {
            // text and key are copied because the lambda outlives the call that queued it; dialog
            // and offered are captured by reference, since the lambda writes its result into
            // offered.
            QTimer::singleShot(0, dialog, [&, text, key] {
                QVERIFY(dialog->isVisible());
                offered = dialog->Edit()->selectedText();
                // A null text leaves the edit as it was, so the key acts on whatever the dialog
                // offered.
                if (!text.isNull()) dialog->Edit()->setText(text);
                if (key == Qt::Key_unknown)
                    dialog->close();
                else
                    QTest::keyClick(dialog->Edit(), key);
            });
            Frame->FindByDesignator();
        };

        // Return accepts the search: the three ECC8 tubes are listed and the first of them is
        // shown.
        answer("ecc8", Qt::Key_Return);
        QCOMPARE(Items(Frame->lbFilter), QStringList({"ECC81", "ECC82", "ECC83"}));
        QCOMPARE(Child<QLabel>("labType")->text(), QString("ECC81"));

        // Cancel, or closing the window, changes nothing whatever was typed.
        answer("12", Qt::Key_Escape);
        QCOMPARE(offered, QString("ecc8")); // the previous search, wholly selected
        // Closing the window instead of pressing Escape also leaves the earlier result in place.
        answer("12", Qt::Key_unknown);
        QCOMPARE(Items(Frame->lbFilter), QStringList({"ECC81", "ECC82", "ECC83"}));

        // Hyphens and case do not matter; a lone hyphen lists everything.
        answer("5y3-gt", Qt::Key_Return);
        QCOMPARE(Items(Frame->lbFilter), QStringList({"5Y3-GT"}));
        // A lone hyphen matches all 12 tubes of the sample pack, and none of these searches raised
        // a message.
        answer("-", Qt::Key_Return);
        QCOMPARE(Frame->lbFilter->count(), 12);
        QVERIFY(Seam.Messages.isEmpty());

        // An empty search gives exactly one information message and leaves the 12 listed tubes
        // untouched.
        answer("", Qt::Key_Return);
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Information);
        QCOMPARE(Seam.Messages[0].Text, QString("To find by designator, you must type in at least one character"));
        QCOMPARE(Frame->lbFilter->count(), 12);
    }

    void sheetLinks() {
        // ECC83 has two sheets of its own and one that comes through its substitute 12AX7.
        Frame->ShowTube("ECC83");
        Child<QTabWidget>("pgeData")->setCurrentIndex(4);
        auto* sheets = View("lvwSheets");
        QCOMPARE(
            Rows(sheets),
            QStringList({"This tube|ECC83|frank.pocnet.net|PDF|https://frank.pocnet.net/sheets/030/e/ECC83.pdf",
                         "This tube|ECC83|r-type.org|PDF|http://www.r-type.org/pdfs/ecc83.pdf",
                         "Substitute|12AX7|frank.pocnet.net|PDF|https://frank.pocnet.net/sheets/127/1/12AX7.pdf"}));
        QCOMPARE(sheets->toolTip(), QString("Right click for menu"));

        // Nothing selected: Enter opens nothing and the menu's items are disabled.
        QVERIFY(sheets->selectedItems().isEmpty());
        // With no row selected, Return opens nothing.
        sheets->setFocus();
        QTest::keyClick(sheets, Qt::Key_Return);
        QVERIFY(Seam.OpenedUrls.isEmpty());
        auto* menu = Frame->findChild<QMenu*>("popSheets");
        auto* open = Frame->findChild<QAction*>("Opendatasheet1");
        auto* visit = Frame->findChild<QAction*>("Visitwebsite1");
        QCOMPARE(open->text(), QString("&Open data sheet"));
        QCOMPARE(visit->text(), QString("Visit &web site"));
        QVERIFY(visit->isVisible());

        // A click and then a double-click on row 1 together open its address exactly once.
        const QRect row = sheets->visualItemRect(sheets->topLevelItem(1));
        QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(sheets->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(Seam.OpenedUrls, QStringList({"http://www.r-type.org/pdfs/ecc83.pdf"}));
        // The menu is opened over the selected row, so both entries are enabled.
        ContextMenuAt(sheets, row.center());
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(open->isEnabled() && visit->isEnabled());
        QTest::keyClick(menu, Qt::Key_W); // Visit &web site
        QTRY_VERIFY(!menu->isVisible());
        // Visit web site opens the site root derived from the sheet's address, not the sheet
        // itself.
        QCOMPARE(Seam.OpenedUrls.last(), QString("http://www.r-type.org/"));
        ContextMenuAt(sheets, row.center());
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_O); // &Open data sheet
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(Seam.OpenedUrls.last(), QString("http://www.r-type.org/pdfs/ecc83.pdf"));
        QVERIFY(Seam.Messages.isEmpty());

        // No browser: one warning, the list and its selection stay.
        Seam.BrowserStarts = false;
        sheets->setFocus();
        QTest::keyClick(sheets, Qt::Key_Return);
        Seam.BrowserStarts = true;
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Warning);
        QCOMPARE(Seam.Messages[0].Text, QString("VEMO Zerivavi Rozezor was not able to start up your web browser.  "
                                                "Please ensure the web browser is installed correctly."));
        // The failure leaves the current row and all three rows in place.
        QCOMPARE(sheets->currentItem(), sheets->topLevelItem(1));
        QCOMPARE(sheets->topLevelItemCount(), 3);

        sheets->clearSelection();
        ContextMenuAt(sheets, sheets->viewport()->rect().bottomLeft() + QPoint(5, -5)); // below the rows
        QTRY_VERIFY(menu->isVisible());
        // Both entries stay in the menu but are disabled when it opens off the rows with nothing
        // selected.
        QVERIFY(!open->isEnabled() && !visit->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }

    // Links from the pack that are not web addresses never reach the desktop; each gives a
    // warning that names it, and the list stays as it was.
    void refusedAddresses() {
        datapack::TPackContent content = BrowserContent();
        // Three links of type HTML for OA2 that are not web addresses, appended to a copy of the
        // browser content so the shared Pack is left unchanged.
        const QStringList hostile{"file:///etc/passwd", "javascript:alert(1)", "-n"};
        for (const QString& url : hostile)
            content.Sheets.push_back({"OA2", 0, "HTML", url.toStdString()});
        const auto pack = fixtures::Load(datapack::WritePack(content));
        TframeTubedata frame(*pack);
        frame.SetupColumns();
        frame.resize(760, 520);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.ShowTube("OA2");
        frame.findChild<QTabWidget*>("pgeData")->setCurrentIndex(4);
        auto* sheets = frame.findChild<QTreeWidget*>("lvwSheets");
        QCOMPARE(sheets->topLevelItemCount(), hostile.size());
        // Each row is clicked and double-clicked in turn, and must add exactly one warning that
        // quotes its own address.
        for (int i = 0; i < hostile.size(); ++i) {
            const QRect row = sheets->visualItemRect(sheets->topLevelItem(i));
            QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(sheets->viewport(), Qt::LeftButton, {}, row.center());
            QCOMPARE(Seam.Messages.size(), i + 1);
            QCOMPARE(Seam.Messages.last().Kind, ui::EMessageKind::Warning);
            QCOMPARE(Seam.Messages.last().Text, "Not a web address, not opened: " + hostile[i]);
        }
        // None of the three reached the opener, and the list still holds all three rows.
        QVERIFY(Seam.OpenedUrls.isEmpty());
        QCOMPARE(sheets->topLevelItemCount(), hostile.size());
    }

    void openUrlWithoutAddressWarns() {
        // An empty address with no parent gives one warning, and the busy cursor is pushed once.
        // Cleanup's depth check shows that this push was popped as well.
        OpenUrlInBrowser(nullptr, "");
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Warning);
        QCOMPARE(Seam.CursorPushes, 1);
    }

    // Enter does what a click or double-click does, on every list that acts on one.
    void enterActivatesTheCurrentRow() {
        Frame->FillFilter("12A");
        // The first tube of the "12A" fill, remembered before another tube is shown.
        const QString first = Frame->lbFilter->item(0)->text();
        Frame->ShowTube("ECC83");
        Frame->lbFilter->setFocus();
        // Return on the filter list shows its current item, even though ECC83 was shown after the
        // fill.
        QTest::keyClick(Frame->lbFilter, Qt::Key_Return);
        QCOMPARE(Child<QLabel>("labType")->text(), first);

        Frame->ShowTube("12AX7");
        auto* tabs = Child<QTabWidget>("pgeData");
        tabs->setCurrentIndex(1);
        auto* subs = View("lvwSubs");
        subs->setFocus();
        // End only moves the current row to the last substitute; the shown tube changes only when
        // Enter is pressed.
        QTest::keyClick(subs, Qt::Key_End);
        QCOMPARE(subs->currentItem()->text(0), QString("ECC83"));
        QCOMPARE(Child<QLabel>("labType")->text(), QString("12AX7")); // moving alone shows nothing
        // Key_Enter from the keypad acts here as Key_Return does on the other lists.
        QTest::keyClick(subs, Qt::Key_Enter);
        QTRY_COMPARE(Child<QLabel>("labType")->text(), QString("ECC83"));

        tabs->setCurrentIndex(4);
        auto* sheets = View("lvwSheets");
        sheets->setFocus();
        QTest::keyClick(sheets, Qt::Key_End);
        QVERIFY(Seam.OpenedUrls.isEmpty());
        // Return opens the last sheet row, the one that comes through 12AX7.
        QTest::keyClick(sheets, Qt::Key_Return);
        QCOMPARE(Seam.OpenedUrls, QStringList({"https://frank.pocnet.net/sheets/127/1/12AX7.pdf"}));
        // A double-click still opens once.
        const QRect row = sheets->visualItemRect(sheets->topLevelItem(1));
        QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(sheets->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(Seam.OpenedUrls.size(), 2);
        QVERIFY(Seam.Messages.isEmpty());
    }

    // Ctrl+C copies the selected rows as tab-separated text; the links' menu copies an address.
    void copyRowsAndAddresses() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        Frame->ShowTube("ECC83");
        Child<QTabWidget>("pgeData")->setCurrentIndex(4);
        auto* sheets = View("lvwSheets");
        sheets->setFocus();
        QTest::keyClick(sheets, Qt::Key_End);
        // Cleared first, so a text left on the clipboard from earlier cannot pass the check.
        clipboard->clear();
        // End made the last row current and selected, so Ctrl+C copies just that row, ending with
        // a newline.
        QTest::keyClick(sheets, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(
            clipboard->text(),
            QString("Substitute\t12AX7\tfrank.pocnet.net\tPDF\thttps://frank.pocnet.net/sheets/127/1/12AX7.pdf\n"));

        // Home moves to the first row, ECC83's own sheet, which the copy-address entry then uses.
        QTest::keyClick(sheets, Qt::Key_Home);
        auto* copyAddress = Frame->findChild<QAction*>("Copyaddress1");
        QVERIFY(copyAddress);
        QCOMPARE(copyAddress->text(), QString("&Copy address"));
        auto* menu = Frame->findChild<QMenu*>("popSheets");
        ContextMenuAt(sheets, sheets->visualItemRect(sheets->topLevelItem(0)).center());
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(copyAddress->isEnabled());
        QTest::keyClick(menu, Qt::Key_C); // &Copy address
        QTRY_VERIFY(!menu->isVisible());
        // Copy address puts only the address on the clipboard and opens nothing.
        QCOMPARE(clipboard->text(), QString("https://frank.pocnet.net/sheets/030/e/ECC83.pdf"));
        QVERIFY(Seam.OpenedUrls.isEmpty());

        // Hidden columns stay out of the copy: 12AX7's ratings without their empty columns.
        Frame->ShowTube("12AX7");
        Child<QTabWidget>("pgeData")->setCurrentIndex(2);
        auto* ratings = View("lvwRatings");
        // A click selects the first rating row. The expected copy is built from the columns with a
        // non-zero width, joined by tabs and ended with a newline.
        QTest::mouseClick(ratings->viewport(), Qt::LeftButton, {},
                          ratings->visualItemRect(ratings->topLevelItem(0)).center());
        QTest::keyClick(ratings, Qt::Key_C, Qt::ControlModifier);
        QStringList shown;
        for (int c = 0; c < ratings->columnCount(); ++c)
            if (ratings->columnWidth(c) > 0) shown << ratings->topLevelItem(0)->text(c);
        QCOMPARE(clipboard->text(), shown.join('\t') + '\n');

        Frame->FillFilter("12A");
        Frame->lbFilter->setFocus();
        // On the filter list Ctrl+C copies the current item's text as a single line.
        QTest::keyClick(Frame->lbFilter, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), Frame->lbFilter->item(0)->text() + '\n');
    }

    // Column captions keep their text and tell meaning and unit.
    void columnCaptionsTellTheirUnits() {
        auto* ratings = View("lvwRatings");
        // Vh is found by its caption rather than by a fixed index, so the check holds if the
        // columns are reordered.
        int vh = -1;
        for (int c = 0; c < ratings->columnCount(); ++c)
            if (ratings->headerItem()->text(c) == "Vh") vh = c;
        QVERIFY(vh >= 0);
        QCOMPARE(ratings->headerItem()->toolTip(vh), QString("heater (filament) voltage, in V"));
        auto* shortData = View("lvwShort");
        // Mu is the last short-data column, as designState checks.
        const int mu = shortData->columnCount() - 1;
        QCOMPARE(shortData->headerItem()->text(mu), QString("Mu"));
        QVERIFY(!shortData->headerItem()->toolTip(mu).isEmpty());
    }

    // The basing link is reached with Tab and opened with Enter or Space, as a click opens it.
    void basingLinkByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void basingLinkByKeyboard() {
        QFETCH(int, key);
        Frame->ShowTube("12AX7");
        Child<QTabWidget>("pgeData")->setCurrentIndex(0);
        // A filter list with a single item gives the Tab chain a known start. Up to 30 Tab presses
        // bound the search, so a link outside the chain fails the check instead of looping
        // forever.
        Frame->SetFilterItems({"ECC83"});
        // Keyboard focus needs an active window, so the frame is activated and the case waits for
        // it.
        Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame.get()));
        auto* link = Child<QLabel>("labMoreBasing");
        Frame->lbFilter->setFocus();
        for (int i = 0; i < 30 && !link->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(link->hasFocus());
        QTest::keyClick(link, Qt::Key(key));
        // The key gives the same list as a click on the link, and 12AX7 stays shown.
        QCOMPARE(Items(Frame->lbFilter), QStringList({"12AT7", "12AU7", "12AX7", "7025", "ECC81", "ECC82", "ECC83"}));
        QCOMPARE(Child<QLabel>("labType")->text(), QString("12AX7"));
    }

    // The 1-bit pictures take the palette's text and base colours: light lines on a dark theme.
    void picturesFollowThePalette() {
        // Only Base and Text are changed. The 1-bit base picture must then consist of exactly
        // those two colours, with no trace of black or white.
        QPalette dark = Frame->palette();
        dark.setColor(QPalette::Base, QColor(30, 32, 36));
        dark.setColor(QPalette::Text, QColor(230, 228, 220));
        Frame->setPalette(dark);
        Frame->ShowTube("12AX7");
        const QImage picture = Child<QLabel>("imgPinout")->pixmap().toImage();
        QVERIFY(!picture.isNull());
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y));
        QCOMPARE(colours, QSet<QRgb>({QColor(30, 32, 36).rgb(), QColor(230, 228, 220).rgb()}));
    }
};

// Creates the application object and runs each private slot, with init and cleanup around each
// test function.
QTEST_MAIN(TestTubeBrowser)
#include "test_tube_browser.moc"
