// The "Anode characteristics" window on the offscreen platform, with the shipped database and
// models as the program carries them: typing a stage moves the load line and the operating
// point, bad values and tubes without a model say why, the picture and the CSV are written
// whole or reported, and the main window opens it with Ctrl+G and from the Short data tab's
// link, and F1 finds its help page.

#include "CurvesChart.h"
#include "EmbeddedModels.h"
#include "EmbeddedPack.h"
#include "Loader.h"
#include "UiSeam.h"
#include "fCurves.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QValueAxis>

#include <memory>

class TestCurvesWindow : public QObject {
    Q_OBJECT

    ui::TRecordingSeam Seam;
    datapack::TDataPack Pack;
    std::unique_ptr<TfrmCurves> Window;

    template <class T> T* Child(const char* name) const {
        T* w = Window->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // Replaces a field's text as the user does: select all, type.
    void Type(const char* field, const QString& text) {
        QLineEdit* e = Child<QLineEdit>(field);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    QString Figures() const { return Child<QLabel>("labFigures")->text(); }
    TCurvesChart* Chart() const { return Window->findChild<TCurvesChart*>(); }
    // The operating point drawn, or (-1, -1) when none is.
    QPointF DrawnPoint() const {
        const auto points = Chart()->PointSeries()->points();
        return points.size() == 1 ? points[0] : QPointF(-1, -1);
    }
    // The 12AX7 stage of the help page: 300 V, 100 kohm, 1.5 kohm cathode resistor.
    void TypeTriodeStage() {
        Type("edSupply", "300");
        Type("edLoad", "100k");
        QTest::mouseClick(Child<QRadioButton>("rbRk"), Qt::LeftButton);
        Type("edRk", "1.5k");
    }

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        QGuiApplication::setQuitOnLastWindowClosed(false);
        const auto loaded = datapack::LoadDataPack(Pack, EmbeddedPack());
        QVERIFY2(loaded.Ok, loaded.Message.c_str());
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() {
        Seam.Clear();
        Window = std::make_unique<TfrmCurves>(Pack, CarriedModels());
        Window->ShowTube("12AX7");
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }
    void cleanup() {
        Window.reset();
        QCOMPARE(Seam.CursorDepth, 0);
    }

    void triodeStageFollowsTyping() {
        QCOMPARE(Window->windowTitle(), QString("Anode characteristics"));
        TypeTriodeStage();
        // Worked by hand in the core tests: Va 201.50 V, Ia 0.97047 mA, Vg -1.4557 V.
        QTRY_VERIFY(Figures().contains("Va = 201.5 V"));
        QVERIFY(Figures().contains("Ia = 0.9705 mA"));
        QVERIFY(Figures().contains("Vg = -1.456 V"));
        QVERIFY(Figures().contains("Gain = 31.8 (Rk not bypassed)"));
        QVERIFY(Figures().contains("Gain = 61.4 (Rk bypassed)"));
        QVERIFY(qAbs(DrawnPoint().x() - 201.4976) < 0.2);
        QVERIFY(qAbs(DrawnPoint().y() - 0.970467) < 0.001);
        const auto line = Chart()->LoadLineSeries()->points();
        QCOMPARE(line.size(), 2);
        QCOMPARE(line[0], QPointF(300, 0));
        QVERIFY(qAbs(line[1].y() - 300.0 / 101.5) < 1e-9);

        // The family: curves of 200 points down from 0 V, the hyperbola, axes reaching the supply.
        const auto& curves = Chart()->CurveSeries();
        QVERIFY(curves.size() >= 5);
        QCOMPARE(curves[0]->count(), 200);
        QVERIFY(!Chart()->PaMaxSeries()->points().isEmpty());
        QVERIFY(Chart()->AxisVa()->max() >= 300);
        QCOMPARE(Chart()->AxisVa()->titleText(), QString("Va (V)"));
        QCOMPARE(Chart()->AxisIa()->titleText(), QString("Ia (mA)"));
        QVERIFY(Child<QLabel>("labSource")->text().contains("Source: N. Koren"));
        QVERIFY(Child<QLabel>("labSource")->text().contains("PaMax: "));

        // A smaller load: the point moves up its new load line.
        Type("edLoad", "47k");
        QTRY_VERIFY(DrawnPoint().x() > 0 && qAbs(DrawnPoint().x() - 201.4976) > 5);
        QVERIFY(qAbs(DrawnPoint().y() - (300 - DrawnPoint().x()) / 48.5) < 0.002);

        // Fixed bias: one gain, since there is no cathode resistor to bypass.
        QTest::mouseClick(Child<QRadioButton>("rbVg"), Qt::LeftButton);
        Type("edVg", "-1.5");
        QTRY_VERIFY(Figures().contains("Vg = -1.5 V"));
        QVERIFY(!Figures().contains("bypassed"));
        QVERIFY(Figures().contains("Gain = "));
        QVERIFY(Seam.Messages.isEmpty());
    }

    void unusableValuesAreNamed() {
        TypeTriodeStage();
        QTRY_VERIFY(DrawnPoint().x() > 0);
        Type("edLoad", "1OOk");
        QTRY_COMPARE(Figures(), QString("The load is not a number."));
        QCOMPARE(DrawnPoint(), QPointF(-1, -1));
        QVERIFY(Chart()->LoadLineSeries()->points().isEmpty());
        Type("edLoad", "100k");
        QTest::mouseClick(Child<QRadioButton>("rbVg"), Qt::LeftButton);
        Type("edVg", "-20");
        QTRY_COMPARE(Figures(),
                     QString("No operating point: the tube is cut off all along the load line at this bias."));
        QCOMPARE(DrawnPoint(), QPointF(-1, -1));
        QCOMPARE(Chart()->LoadLineSeries()->points().size(), 2);
        Type("edVg", "2");
        QTRY_VERIFY(Figures().startsWith("The grid voltage must be 0 V or below"));
        QVERIFY(Seam.Messages.isEmpty());
    }

    void pentodeAtAScreenVoltage() {
        QVERIFY(!Child<QLineEdit>("edVg2")->isEnabled());
        Window->ShowTube("EL34");
        QVERIFY(Child<QLineEdit>("edVg2")->isEnabled());
        Type("edVg2", "250");
        Type("edSupply", "350");
        Type("edLoad", "3k");
        QTest::mouseClick(Child<QRadioButton>("rbRk"), Qt::LeftButton);
        Type("edRk", "470");
        // The core tests worked this stage by hand: Va 212.15 V, Ia 39.548 mA, Ig2 1.3050 mA.
        QTRY_VERIFY(Figures().contains("Va = 212.2 V"));
        QVERIFY(Figures().contains("Ia = 39.55 mA"));
        QVERIFY(Figures().contains("Ig2 = 1.305 mA"));
        QVERIFY(Child<QLabel>("labSource")->text().contains("Model: pentode of EL34"));
        QVERIFY(Child<QLabel>("labSource")->text().contains("screen voltage of 250 V"));
        // A new screen voltage redraws the family.
        const double before = Chart()->CurveSeries()[0]->at(199).y();
        Type("edVg2", "300");
        QTRY_VERIFY(Chart()->CurveSeries()[0]->at(199).y() > before);
    }

    void borrowedAndMissingModels() {
        Window->ShowTube("ECC83");
        QCOMPARE(Child<QLabel>("labTube")->text(), QString("ECC83 - drawn with the model of 12AX7, an identical tube"));
        QVERIFY(Child<QLabel>("labSource")->text().startsWith("Model: triode of 12AX7"));
        QCOMPARE(Child<QStackedWidget>("stkPlot")->currentWidget(), static_cast<QWidget*>(Chart()));

        Window->ShowTube("5Y3G");
        QCOMPARE(Child<QStackedWidget>("stkPlot")->currentWidget(), static_cast<QWidget*>(Child<QLabel>("labNoModel")));
        QVERIFY(Child<QLabel>("labNoModel")
                    ->text()
                    .startsWith("There is no model of the anode characteristics of 5Y3G: no published parameter set"));
        QVERIFY(!Child<QPushButton>("btnSavePicture")->isEnabled());
        QVERIFY(!Child<QPushButton>("btnExportCsv")->isEnabled());
        QVERIFY(!Child<QLineEdit>("edSupply")->isEnabled());

        // Back to a tube with a model, everything works again.
        Window->ShowTube("12AX7");
        QVERIFY(Child<QPushButton>("btnExportCsv")->isEnabled());
        QCOMPARE(Child<QStackedWidget>("stkPlot")->currentWidget(), static_cast<QWidget*>(Chart()));
    }

    // The chart takes the window's palette, like the other windows' pictures: its ground is the
    // palette's base, its texts the palette's text, and the curves stay visible on a dark ground.
    void chartFollowsThePalette() {
        TypeTriodeStage();
        QTRY_VERIFY(DrawnPoint().x() > 0);
        struct TCase {
            QColor Ground, Text;
        };
        for (const TCase& c : {TCase{QColor(30, 32, 36), QColor(230, 228, 220)}, TCase{Qt::white, Qt::black}}) {
            QPalette p = Window->palette();
            p.setColor(QPalette::Base, c.Ground);
            p.setColor(QPalette::Text, c.Text);
            Window->setPalette(p);
            const QImage shot = Chart()->grab().toImage();
            QCOMPARE(shot.pixelColor(2, 2), c.Ground);
            QCOMPARE(Chart()->AxisVa()->labelsColor(), c.Text);
            QCOMPARE(Chart()->AxisIa()->titleBrush().color(), c.Text);
            for (const QColor& ink : {Chart()->CurveSeries()[0]->pen().color(), Chart()->PaMaxSeries()->pen().color(),
                                      Chart()->LoadLineSeries()->pen().color(), Chart()->PointSeries()->color()})
                QVERIFY2(qAbs(ink.lightness() - c.Ground.lightness()) > 60,
                         qPrintable(ink.name() + " on " + c.Ground.name()));
            // The plot's middle is the ground too, not a white box of the chart's own theme.
            int ground = 0;
            for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x)
                ground += shot.pixelColor(x, shot.height() / 3) == c.Ground;
            QVERIFY(ground > shot.width() / 4);
        }
    }

    void pictureAndCsvAreWrittenWholeOrReported() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Seam.SaveAnswer = dir.filePath("stage.png");
        QPushButton* save = Child<QPushButton>("btnSavePicture");
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(Seam.SaveDialogs, QStringList({"12AX7-curves.png"}));
        QImage picture(dir.filePath("stage.png"));
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() > 100);

        Seam.SaveAnswer = dir.filePath("stage.csv");
        QTest::mouseClick(Child<QPushButton>("btnExportCsv"), Qt::LeftButton);
        QFile csv(dir.filePath("stage.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines[0], QByteArray("vg_V,va_V,ia_mA"));
        QCOMPARE(lines[1], QByteArray("0,0,0"));
        QCOMPARE(lines.size(), Chart()->CurveSeries().size() * 200 + 2); // header and the final line end
        QVERIFY(Seam.Messages.isEmpty());

        // Cancelled: nothing written, nothing said.
        Seam.SaveAnswer.clear();
        QTest::mouseClick(Child<QPushButton>("btnExportCsv"), Qt::LeftButton);
        QVERIFY(Seam.Messages.isEmpty());

        // A folder that does not exist: the reason is reported.
        Seam.SaveAnswer = dir.filePath("no-such-folder/stage.csv");
        QTest::mouseClick(Child<QPushButton>("btnExportCsv"), Qt::LeftButton);
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Error);
        const QString expected = "The curves could not be written to " + Seam.SaveAnswer + ": ";
        QVERIFY2(Seam.Messages[0].Text.startsWith(expected), qPrintable(Seam.Messages[0].Text));
        QVERIFY(Seam.Messages[0].Text.size() > expected.size());
        QVERIFY(!QFile::exists(Seam.SaveAnswer));
    }

    // From the main window: Ctrl+G shows the window with the shown tube; F1 there asks for its page.
    void openedWithCtrlGAndHelpedByF1() {
        Window.reset();
        TfrmZezaVo main(Pack, nullptr);
        main.show();
        QTRY_VERIFY(main.FirstActivationDone());
        main.TubeFrame->ShowTube("ECC83");
        QAction* action = main.findChild<QAction*>("actSearchCurves");
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        QTest::keyClick(&main, Qt::Key_G, Qt::ControlModifier);
        TfrmCurves* curves = nullptr;
        QTRY_VERIFY((curves = main.findChild<TfrmCurves*>()) && curves->isVisible());
        QCOMPARE(curves->Tube(), QString("ECC83"));

        QLineEdit* supply = curves->findChild<QLineEdit*>("edSupply");
        supply->setFocus();
        QTest::keyClick(supply, Qt::Key_F1);
        QVERIFY(!Seam.OpenedUrls.isEmpty());
        QVERIFY2(Seam.OpenedUrls.last().endsWith("help/html/anode_characteristics.html"),
                 qPrintable(Seam.OpenedUrls.last()));

        // Again with another tube: the same window, now showing that tube.
        main.TubeFrame->ShowTube("12AX7");
        QVERIFY(action->isEnabled());
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        QTest::keyClick(&main, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(main.findChildren<TfrmCurves*>().size(), 1);
        QCOMPARE(curves->Tube(), QString("12AX7"));
    }

    // The Short data tab links to the window for a tube with a model, its own or an identical
    // tube's, and not for one without; a click or Tab and Enter open the window Ctrl+G opens.
    void openedFromTheShortDataLink() {
        Window.reset();
        TfrmZezaVo main(Pack, nullptr);
        main.show();
        QTRY_VERIFY(main.FirstActivationDone());
        auto* tabs = main.findChild<QTabWidget*>("pgeData");
        QVERIFY(tabs);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Short data"));
        QLabel* link = main.findChild<QLabel*>("labCurves");
        QVERIFY(link);

        main.TubeFrame->ShowTube("OA2"); // a voltage regulator: no model
        QCOMPARE(main.TubeFrame->ShownDesignator(), QString("OA2"));
        QVERIFY(!link->isVisible());
        main.TubeFrame->ShowTube("ECC83"); // drawn with 12AX7's model
        QTRY_VERIFY(link->isVisible());
        QCOMPARE(link->text().contains(">Anode characteristics...</a>"), true);
        QVERIFY(!main.findChild<TfrmCurves*>());
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        TfrmCurves* curves = nullptr;
        QTRY_VERIFY((curves = main.findChild<TfrmCurves*>()) && curves->isVisible());
        QCOMPARE(curves->Tube(), QString("ECC83"));
        curves->close();

        // By keyboard: Tab from the short data list reaches the link, Enter follows it.
        main.TubeFrame->ShowTube("12AX7");
        QTRY_VERIFY(link->isVisible());
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        auto* list = main.findChild<QTreeWidget*>("lvwShort");
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(link->hasFocus());
        QTest::keyClick(link, Qt::Key_Return);
        QTRY_VERIFY(curves->isVisible());
        QCOMPARE(main.findChildren<TfrmCurves*>().size(), 1);
        QCOMPARE(curves->Tube(), QString("12AX7"));
    }
};

QTEST_MAIN(TestCurvesWindow)
#include "test_curves_window.moc"
