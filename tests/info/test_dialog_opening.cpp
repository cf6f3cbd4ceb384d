// Opening the information and About dialogs from the main window, as the user does: a
// fresh dialog each time, destroyed when it closes, filled from the loaded pack, the
// About picture taken from the start-up window, and Esc closing both.

#include "DialogDismiss.h"
#include "Fixtures.h"
#include "UiSeam.h"
#include "fAbout.h"
#include "fInfo.h"
#include "fStartup.h"
#include "fZezaVo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

class TestDialogOpening final : public QObject {
    Q_OBJECT

private slots:
    // The seam goes in before any window is built, so messages and cursor changes land in Seam.
    // The start-up window is shown and activated first because the main window is built with a
    // pointer to it, and the About test reads its picture. The LoadFailed check stops the run
    // before a main window is made over a pack that did not load.
    void initTestCase() {
        ui::InstallSeam(&Seam);
        Bytes = fixtures::SamplePack();
        Startup = std::make_unique<TfrmZezaVoStartup>(Pack, Bytes);
        Startup->show();
        Startup->FormActivate();
        QVERIFY(!Startup->LoadFailed());
        Main = std::make_unique<TfrmZezaVo>(Pack, Startup.get());
        Main->show();
        // Actions are triggered only after the main window is active.
        QVERIFY(QTest::qWaitForWindowActive(Main.get()));
    }
    void cleanupTestCase() {
        // Main is reset before Startup because it was built with a pointer to the start-up window.
        // The seam is removed last, after both windows are gone.
        Main.reset();
        Startup.reset();
        ui::InstallSeam(nullptr);
    }

    void InfoIsFreshEachTimeAndGoneAfterClosing() {
        auto* act = Main->findChild<QAction*>(QStringLiteral("actFileInfo"));
        QVERIFY(act && act->isEnabled());
        // Two openings in a row: a dialog kept for reuse would still be alive after closing and
        // fail the isNull check on the first pass.
        for (int opening = 0; opening < 2; ++opening) {
            bool isInfo = false;
            QString designators;
            // Qt nulls a QPointer when its object is destroyed, so seen.isNull() after
            // OpenAndEscape returns shows that closing destroyed the dialog. The second lambda
            // inspects the dialog while it is open.
            const QPointer<QDialog> seen =
                OpenAndEscape([&] { act->trigger(); },
                              [&](QDialog* d) {
                                  isInfo = qobject_cast<TfrmZezaVoInfo*>(d) != nullptr;
                                  const auto* label = d->findChild<QLabel*>(QStringLiteral("labDesignators"));
                                  // The figures are filled only after the dialog is shown, so this
                                  // polls until the placeholder is gone before reading the count.
                                  QTRY_VERIFY(label->text() != QStringLiteral(".   ."));
                                  designators = label->text();
                              });
            QVERIFY2(isInfo, "Ctrl+I showed no information dialog");
            QVERIFY2(seen.isNull(), "the dialog outlives its closing");
            QCOMPARE(designators, QString::number(Pack.Designators.Count));
        }
    }

    void AboutIsFreshAndShowsTheStartupPicture() {
        auto* act = Main->findChild<QAction*>(QStringLiteral("actHelpAbout"));
        QVERIFY(act && act->isEnabled());
        const auto* startupImage = Startup->findChild<QLabel*>(QStringLiteral("imgStartup"));
        // Checked first so the comparison at the end is against a real picture, not two null
        // images that happen to match.
        QVERIFY(startupImage && !startupImage->pixmap().isNull());
        for (int opening = 0; opening < 2; ++opening) {
            bool isAbout = false;
            QImage picture;
            const QPointer<QDialog> seen =
                OpenAndEscape([&] { act->trigger(); },
                              [&](QDialog* d) {
                                  isAbout = qobject_cast<TfrmZezaVoAbout*>(d) != nullptr;
                                  picture = d->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage();
                              });
            QVERIFY(isAbout);
            QVERIFY2(seen.isNull(), "the dialog outlives its closing");
            QCOMPARE(picture, startupImage->pixmap().toImage());
        }
        // Neither opening of About may have shown a message through the seam.
        QVERIFY(Seam.Messages.isEmpty());
    }

private:
    // Declared before the windows, so the seam, pack and bytes outlive both windows even without
    // cleanupTestCase.
    ui::TRecordingSeam Seam;
    datapack::TBytes Bytes;
    datapack::TDataPack Pack;
    std::unique_ptr<TfrmZezaVoStartup> Startup;
    std::unique_ptr<TfrmZezaVo> Main;
};

QTEST_MAIN(TestDialogOpening)
#include "test_dialog_opening.moc"
