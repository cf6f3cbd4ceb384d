// The windows under a dark palette and at a font half again as large as the desktop's usual:
// no text cut, every tab in view, long texts wrapped or ended in "...", and the 1-bit
// pictures drawn in the palette's text and base colours.

#include "ElideLabel.h"
#include "GuiFixtures.h"
#include "StartedMain.h"
#include "UiSeam.h"
#include "fCompare.h"
#include "fFind.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace guitest;

namespace {

QString Plain(QString text) { return text.remove(QRegularExpression("&(?!&)")); }

// The visible labels, buttons and tabs under `root` whose text does not fit the room they
// have, each as "name: text". Labels that end long texts in "..." on purpose are left out.
QStringList CutTexts(const QWidget* root) {
    QStringList cut;
    auto report = [&](const QWidget* w, const QString& text) { cut << w->objectName() + ": " + text; };
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || dynamic_cast<const TElideLabel*>(l) ||
            l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            continue;
        const QFontMetrics fm(l->font());
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height()) report(l, l->text());
        } else if (fm.horizontalAdvance(Plain(l->text())) > l->contentsRect().width() ||
                   fm.height() > l->contentsRect().height()) {
            report(l, l->text());
        }
    }
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty() || !qobject_cast<const QPushButton*>(b)) continue;
        if (QFontMetrics(b->font()).horizontalAdvance(Plain(b->text())) + 8 > b->width()) report(b, b->text());
    }
    for (const QTabBar* bar : root->findChildren<QTabBar*>()) {
        if (!bar->isVisible()) continue;
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            if (r.right() >= bar->width() || r.width() < QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i)))
                report(bar, bar->tabText(i));
        }
    }
    return cut;
}

QPalette Dark() {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Base, QColor(30, 32, 36));
    p.setColor(QPalette::Text, QColor(230, 228, 220));
    return p;
}

QSet<QRgb> Colours(const QImage& image) {
    QSet<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.insert(image.pixel(x, y));
    return out;
}

} // namespace

class TestThemesAndFonts : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;
    QTemporaryDir Settings; // never the user's
    QFont UsualFont;

    // The browser's pack with a basing description far longer than its label.
    static datapack::TBytes LongDescriptionPack() {
        datapack::TPackContent content = BrowserContent();
        for (auto& b : content.Basings)
            if (b.Name == "9A") b.Description = "Double triode with separate cathodes and a centre-tapped heater";
        return datapack::WritePack(content);
    }

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings.path());
        QGuiApplication::setQuitOnLastWindowClosed(false);
        UsualFont = QApplication::font();
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() { QSettings().clear(); }
    void cleanup() { QApplication::setFont(UsualFont); }

    void nothingCut_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("usual font") << 1.0;
        QTest::newRow("150 %") << 1.5;
    }
    // The main window with a tube without basing and one with a long description, and the Find
    // dialog with its count: every text whole, every tab in view.
    void nothingCut() {
        QFETCH(double, scale);
        QFont font = UsualFont;
        font.setPointSizeF(UsualFont.pointSizeF() * scale);
        QApplication::setFont(font);

        const datapack::TBytes bytes = LongDescriptionPack();
        guitest::TStartedMain started(bytes);
        TfrmZezaVo& main = *started.Main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TframeTubedata* frame = main.TubeFrame;
        if (scale == 1.0) QCOMPARE(main.width(), 624); // the design's size at the usual font

        for (const char* tube : {"OA2", "12AX7"}) {
            frame->ShowTube(tube);
            QCoreApplication::processEvents();
            QVERIFY2(CutTexts(&main).isEmpty(), qPrintable(tube + (": " + CutTexts(&main).join(" | "))));
        }
        QCOMPARE(main.findChild<QLabel*>("labDesc")->text(),
                 QString("Double triode with separate cathodes and a centre-tapped heater"));
        // The lamps stay above their tabs, clear of the designator at the right.
        const QLabel* type = main.findChild<QLabel*>("labType");
        const int typeLeft = type->geometry().right() - QFontMetrics(type->font()).horizontalAdvance(type->text());
        QVERIFY(main.findChild<QLabel*>("imgLedSheets")->geometry().right() < typeLeft);

        QStringList dialogCut;
        QSize dialogSize;
        auto* find = frame->Find();
        QTimer::singleShot(0, find, [&] {
            QTest::keyClicks(find->Edit(), "ecc8");
            dialogCut = CutTexts(find);
            dialogSize = find->size();
            find->reject();
        });
        auto* action = main.findChild<QAction*>("actSearchDesignator");
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY2(dialogCut.isEmpty(), qPrintable(dialogCut.join(" | ")));
        if (scale == 1.0)
            QCOMPARE(dialogSize, QSize(218, 143));
        else
            QVERIFY(dialogSize.width() > 218 && dialogSize.height() > 143);

        // The anode characteristics of the shown tube, with its figures beside the chart.
        frame->ShowTube("12AX7");
        auto* curvesAction = main.findChild<QAction*>("actSearchCurves");
        QVERIFY(curvesAction->isEnabled());
        curvesAction->trigger();
        QWidget* curves = main.findChild<QWidget*>("frmCurves");
        QVERIFY(curves);
        QVERIFY(QTest::qWaitForWindowExposed(curves));
        QTRY_VERIFY(!curves->findChild<QLabel*>("labFigures")->text().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY2(CutTexts(curves).isEmpty(), qPrintable(CutTexts(curves).join(" | ")));
        curves->close();

        // The database information and About dialogs, opened from the menu.
        for (const char* name : {"actFileInfo", "actHelpAbout"}) {
            QStringList cut;
            QTimer::singleShot(0, &main, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                cut = CutTexts(dialog);
                dialog->close();
            });
            auto* open = main.findChild<QAction*>(name);
            QVERIFY(open->isEnabled());
            open->trigger();
            QVERIFY2(cut.isEmpty(), qPrintable(name + (": " + cut.join(" | "))));
        }
    }

    // A status text longer than the bar ends in "..." and is whole in the tooltip.
    void longStatusTextsElide() {
        const datapack::TBytes bytes = BrowserPackBytes();
        guitest::TStartedMain started(bytes);
        TfrmZezaVo& main = *started.Main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* label = dynamic_cast<TElideLabel*>(main.findChild<QLabel*>("labStatus"));
        QVERIFY(label);
        main.TubeFrame->FillFilter("ZZZ"); // nothing found: the longest report
        const QString whole = "Done: found 0 tubes: no tube matches, so the filter list is empty";
        QTRY_COMPARE(label->text(), whole);
        label->repaint();
        if (label->ShownText() == whole) {
            // Wide enough at this font: squeeze the bar until the text no longer fits.
            main.statusBar()->showMessage(QString(200, 'x'));
            QTRY_VERIFY(label->width() < label->fontMetrics().horizontalAdvance(whole));
            label->repaint();
        }
        QVERIFY(label->ShownText().endsWith(QChar(0x2026)));
        QVERIFY(whole.startsWith(label->ShownText().chopped(1)));
        QCOMPARE(label->toolTip(), whole);
        QCOMPARE(label->text(), whole);
    }

    // The Compare window's diagrams take the palette's colours like the tube browser's; a
    // highlighted cell keeps dark text on its light ground.
    void compareFollowsThePalette() {
        const auto pack = fixtures::Load(datapack::WritePack(BrowserContent()));
        TfrmCompare form(*pack);
        form.setPalette(Dark());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QLineEdit*>("edtTube1")->setText("12AX7");
        form.findChild<QLineEdit*>("edtTube2")->setText("5Y3-GT");
        QTest::mouseClick(form.findChild<QPushButton*>("btnCompare"), Qt::LeftButton);
        // 12AX7's 9A is pictured in the pack; 5Y3-GT's 5T is not and says so in text.
        const QImage picture = form.findChild<QLabel*>("imgDiagram1")->pixmap().toImage();
        QVERIFY(!picture.isNull());
        QCOMPARE(Colours(picture), QSet<QRgb>({QColor(30, 32, 36).rgb(), QColor(230, 228, 220).rgb()}));
        auto* table = form.findChild<QTableWidget*>("tblCompare");
        int highlighted = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* item = table->item(r, 1);
            if (!item || item->background().style() == Qt::NoBrush) continue;
            ++highlighted;
            QCOMPARE(item->foreground().color(), QColor(Qt::black));
        }
        QVERIFY(highlighted > 0); // 9A against 5T differ
    }

    // The tube browser's diagram panel is the palette's base, not a white box on a dark theme.
    void pinoutPanelFollowsThePalette() {
        const auto pack = fixtures::Load(datapack::WritePack(BrowserContent()));
        TframeTubedata frame(*pack);
        frame.SetupColumns();
        frame.setPalette(Dark());
        frame.resize(760, 520);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.ShowTube("OA2"); // no diagram: the bare panel
        QWidget* panel = frame.findChild<QWidget*>("pnlPinoutRight");
        const QImage shot = panel->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(30, 32, 36));
    }
};

QTEST_MAIN(TestThemesAndFonts)
#include "test_themes_and_fonts.moc"
