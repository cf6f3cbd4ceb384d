// The database information dialog as the user meets it: value labels that wait for the
// figures, the figures filled on activation under the hour-glass cursor in the user's
// locale, and Close and Esc.

#include "DialogDismiss.h"
#include "Fixtures.h"
#include "UiSeam.h"
#include "fInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// These seventeen labels hold figures; each must show the placeholder until the dialog is
// activated.
const char* const ValueLabels[] = {
    "labCreated",   "labDesignators", "labDesPinout", "labDesPinoutP", "labDesSubs",   "labDesSubsP",
    "labDesRating", "labDesRatingP",  "labDesShort",  "labDesShortP",  "labDesSheets", "labDesSheetsP",
    "labPinouts",   "labSubs",        "labRatings",   "labShort",      "labSheets",
};

// A missing label yields a marker naming it instead of a null dereference, so a renamed label
// fails a comparison with its name in the message.
QString Text(const QWidget& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

} // namespace

class TestInfoDialog final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::InstallSeam(&Seam);
        // The trap pack is loaded once and shared by every test that builds a dialog over it.
        Pack = fixtures::Load(datapack::WritePack(fixtures::TrapContent()));
    }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    // This runs before each test. It clears what the seam recorded and resets the default locale,
    // because FiguresFilledOnActivation changes the default locale per row.
    void init() {
        Seam.Clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    // Days count from 30 December 1899 (the epoch row), and the fraction is the time of day. For
    // example, 36526.75 is 1 January 2000 plus 0.75×24 h = 18:00.
    void FormatCreated_data() {
        QTest::addColumn<double>("days");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale en(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
        QTest::newRow("english") << 36526.75 << en << "Saturday 1 January 2000 18:00:00";
        QTest::newRow("german") << 36526.75 << de << "Samstag 1 Januar 2000 18:00:00";
        QTest::newRow("epoch") << 0.0 << en << "Saturday 30 December 1899 00:00:00";
        // 45000 days is 15 March 2023. The fraction is (46800+300+9)/86400 = 47109/86400 of a day,
        // which is 13:05:09.
        QTest::newRow("seconds") << 45000.0 + (13 * 3600 + 5 * 60 + 9) / 86400.0 << en
                                 << "Wednesday 15 March 2023 13:05:09";
        // The time of day counts forward from midnight before the epoch as well.
        QTest::newRow("before epoch") << -1.25 << en << "Friday 29 December 1899 06:00:00";
        // A hair before midnight is midnight of the next day, not 23:59:60.
        QTest::newRow("rounds to next day")
            << 36526.0 + (86400.0 - 0.0001) / 86400.0 << de << "Sonntag 2 Januar 2000 00:00:00";
        // NaN, and 3.0e6 days (about 8200 years past 1899, past year 9999), both give an empty
        // string instead of a date.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << en << "";
        QTest::newRow("beyond year 9999") << 3.0e6 << en << "";
    }
    void FormatCreated() {
        QFETCH(double, days);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        // The global qualifier reaches the free function; inside the class, the test slot of the
        // same name would hide it.
        QCOMPARE(::FormatCreated(days, locale), expected);
    }

    void ValueLabelsWaitForActivation() {
        // The dialog is built but never shown, so it is never activated.
        TfrmZezaVoInfo dialog(*Pack);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Database information"));
        QCOMPARE(ui::HelpKeywordOf(&dialog), QStringLiteral("vemopehelp/data_pack_information.html"));
        const Qt::WindowFlags flags = dialog.windowFlags();
        // The title bar may carry no system menu and no close, help, minimise or maximise button.
        QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
                           Qt::WindowMinMaxButtonsHint)));
        for (const char* name : ValueLabels)
            QCOMPARE(Text(dialog, name), QStringLiteral(".   ."));
        // No counting has started yet, so the hour-glass was never pushed.
        QCOMPARE(Seam.CursorPushes, 0);
    }

    void FiguresFilledOnActivation_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("created");
        // Only one of the 4 designators has ratings, which gives 25.0%. The decimal separator
        // follows the locale: "." in en_GB and "," in de_DE.
        QTest::addColumn<QString>("quarter");
        QTest::newRow("english") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << "Saturday 1 January 2000 18:00:00"
                                 << "(25.0%)";
        QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << "Samstag 1 Januar 2000 18:00:00"
                                << "(25,0%)";
    }
    void FiguresFilledOnActivation() {
        QFETCH(QLocale, locale);
        QFETCH(QString, created);
        QFETCH(QString, quarter);
        QLocale::setDefault(locale);
        TfrmZezaVoInfo dialog(*Pack);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The date label is awaited because filling happens on activation. The remaining labels
        // are then compared without waiting.
        QTRY_COMPARE(Text(dialog, "labCreated"), created);

        // Each percentage is its count over the 4 designators: 4 gives 100.0, 2 gives 50.0 and 0
        // gives 0.0, each with the locale's decimal point.
        const QList<QPair<const char*, QString>> expected = {
            {"labDesignators", "4"},
            {"labDesPinout", "4"},
            {"labDesPinoutP", "(100" + locale.decimalPoint() + "0%)"},
            {"labDesSubs", "4"},
            {"labDesSubsP", "(100" + locale.decimalPoint() + "0%)"},
            {"labDesRating", "1"},
            {"labDesRatingP", quarter},
            {"labDesShort", "0"},
            {"labDesShortP", "(0" + locale.decimalPoint() + "0%)"},
            {"labDesSheets", "2"},
            {"labDesSheetsP", "(50" + locale.decimalPoint() + "0%)"},
            {"labPinouts", "2"},
            {"labSubs", "8"},
            {"labRatings", "3"},
            {"labShort", "0"},
            {"labSheets", "3"},
        };
        for (const auto& [name, text] : expected)
            QCOMPARE(Text(dialog, name), text);
        // Counted under the hour-glass, and the cursor is back afterwards.
        QVERIFY(Seam.CursorPushes >= 1);
        // A depth of 0 means every cursor push was matched by a pop.
        QCOMPARE(Seam.CursorDepth, 0);
        QVERIFY(Seam.Messages.isEmpty());
    }

    void CountsHaveNoThousandsSeparator() {
        // 1200 tubes: a locale separator would show "1,200" or "1.200".
        datapack::TPackContent c;
        for (int i = 0; i < 1200; ++i)
            c.Tubes.push_back({"T" + std::to_string(1000 + i), -1});
        const auto big = fixtures::Load(datapack::WritePack(c));
        TfrmZezaVoInfo dialog(*big);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_COMPARE(Text(dialog, "labDesignators"), QStringLiteral("1200"));
        QCOMPARE(Text(dialog, "labDesPinoutP"), QStringLiteral("(0.0%)"));
    }

    // AddDismissRows supplies the useEsc column that QFETCH reads below.
    void EscAndCloseEndTheDialog_data() { AddDismissRows(); }
    void EscAndCloseEndTheDialog() {
        QFETCH(bool, useEsc);
        TfrmZezaVoInfo dialog(*Pack);
        // Esc and the Close button must both end exec() as Rejected.
        QCOMPARE(ExecAndDismiss(dialog, useEsc), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

private:
    ui::TRecordingSeam Seam;
    // Holds what fixtures::Load returns, so the pack outlives every dialog built over it in each
    // test.
    std::unique_ptr<datapack::TDataPack> Pack;
};

QTEST_MAIN(TestInfoDialog)
#include "test_info_dialog.moc"
