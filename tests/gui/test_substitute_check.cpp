// The Substitutes tab's check on the shipped database, as a user meets it in the main window:
// the "Check" column of a real pair with its notes, sorting by a click on a heading, and
// "Compare with X" from the list's context menu opening the compare window with both tubes.

#include "Compare.h"
#include "StartedMain.h"
#include "UiSeam.h"
#include "fCompare.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

QStringList Column(const QTreeWidget* view, int column) {
    QStringList out;
    for (int r = 0; r < view->topLevelItemCount(); ++r)
        out << view->topLevelItem(r)->text(column);
    return out;
}

// The severity of a "Check" cell: the verdict whose caption it is.
int Severity(const QString& caption) {
    for (int v = 0; v < datapack::VerdictCount; ++v)
        if (caption == datapack::VerdictCaption(static_cast<datapack::EVerdict>(v))) return v;
    return -1;
}

void ClickHeading(QTreeWidget* view, int column) {
    QHeaderView* header = view->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestSubstituteCheck : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }

    void checkColumnSortingAndCompareWith() {
        QFile file(SHIPPED_PACK_FILE);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        const std::vector<uint8_t> bytes(raw.begin(), raw.end());
        guitest::TStartedMain started(bytes);
        TfrmZezaVo& main = *started.Main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.TubeFrame->ShowTube("6DJ8");
        auto* tabs = main.findChild<QTabWidget*>("pgeData");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QTRY_COMPARE(tabs->currentIndex(), 1);
        auto* subs = main.findChild<QTreeWidget*>("lvwSubs");
        QTRY_VERIFY(subs->isVisible());
        QCOMPARE(subs->headerItem()->text(2), QString("Check"));

        // 6922 draws 0.3 A against the 6DJ8's 0.365 A at the same 6.3 V: fine in parallel, not in a string.
        const int row6922 = static_cast<int>(Column(subs, 0).indexOf("6922"));
        QVERIFY(row6922 >= 0);
        const QTreeWidgetItem* item = subs->topLevelItem(row6922);
        QCOMPARE(item->text(2), QString("Series heater"));
        for (int c = 0; c < subs->columnCount(); ++c)
            QVERIFY2(item->toolTip(c).contains("series string: no"), qPrintable(item->toolTip(c)));
        QVERIFY(subs->columnWidth(2) > 0);

        // A click on a heading sorts by that column, a second one reverses it; the shown tube stays.
        const QStringList byDesignator = Column(subs, 0);
        QVERIFY(byDesignator.size() >= 3);
        ClickHeading(subs, 2);
        QList<int> severities;
        for (const QString& c : Column(subs, 2))
            severities << Severity(c);
        QVERIFY(!severities.contains(-1));
        QVERIFY2(std::is_sorted(severities.begin(), severities.end()), qPrintable(Column(subs, 2).join(",")));
        QVERIFY2(severities.front() < severities.back(), "the pairs of 6DJ8 must reach more than one verdict");
        ClickHeading(subs, 2);
        severities.clear();
        for (const QString& c : Column(subs, 2))
            severities << Severity(c);
        QVERIFY(std::is_sorted(severities.rbegin(), severities.rend()));
        ClickHeading(subs, 0);
        QStringList sorted = byDesignator;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(Column(subs, 0), sorted);
        ClickHeading(subs, 0);
        std::reverse(sorted.begin(), sorted.end());
        QCOMPARE(Column(subs, 0), sorted);
        QCOMPARE(main.findChild<QLabel*>("labType")->text(), QString("6DJ8"));

        // Right-click on the 6922 row: "Compare with 6922" opens the compare window with both tubes.
        const int at = static_cast<int>(Column(subs, 0).indexOf("6922"));
        const QPoint pos = subs->visualItemRect(subs->topLevelItem(at)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, subs->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(subs->viewport(), &event);
        auto* menu = main.findChild<QMenu*>("popSubs");
        QTRY_VERIFY(menu->isVisible());
        auto* compareWith = main.findChild<QAction*>("actCompareWith");
        QCOMPARE(compareWith->text(), QString("Compare with 6922"));
        QVERIFY(compareWith->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(compareWith).center());
        TfrmCompare* form = nullptr;
        QTRY_VERIFY((form = main.findChild<TfrmCompare*>("frmCompare")) && form->isVisible());
        QCOMPARE(form->TypedTubes(), QStringList({"6DJ8", "6922"}));
        QVERIFY(form->Shown().has_value());
        QCOMPARE(form->Shown()->Pairs.size(), std::size_t{1});
        QCOMPARE(form->Shown()->Pairs[0].Verdict, datapack::EVerdict::SeriesHeater);
        QCOMPARE(main.findChild<QLabel*>("labType")->text(), QString("6DJ8"));
        QVERIFY(Seam.Messages.isEmpty());

        // Off the rows, with nothing selected, the entry is there but disabled.
        subs->clearSelection();
        const QPoint below(5, subs->viewport()->height() - 2);
        QVERIFY(!subs->itemAt(below));
        QContextMenuEvent outside(QContextMenuEvent::Mouse, below, subs->viewport()->mapToGlobal(below));
        QApplication::sendEvent(subs->viewport(), &outside);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!compareWith->isEnabled());
        menu->close();
    }
};

QTEST_MAIN(TestSubstituteCheck)
#include "test_substitute_check.moc"
