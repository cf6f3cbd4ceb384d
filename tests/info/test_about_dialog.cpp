// The About dialog on its own: its two pages and texts, the picture it is given, the
// maker's link through the desktop seam, where the help contents page is found, and
// Close and Esc.

#include "DialogDismiss.h"
#include "UiSeam.h"
#include "fAbout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// A picture no default or placeholder could equal by chance.
QPixmap OddPicture() {
    // The odd size and the inner rectangle make the image uneven, so a scaled, cropped or flipped
    // copy would not compare equal.
    QImage image(37, 19, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QPainter p(&image);
    p.fillRect(3, 2, 11, 7, QColor(250, 0, 120));
    // Painting is ended before the image is turned into a pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

// Returns nullptr when no child has that name and type; callers that dereference without QVERIFY
// take its existence as given.
template <typename T> T* Child(const QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

bool MakeFile(const QString& path) {
    // The parent folders are made first because QFile creates no directories.
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QFile f(path);
    // True only when the file opened and at least one byte was written.
    return f.open(QIODevice::WriteOnly) && f.write("<html></html>") > 0;
}

} // namespace

class TestAboutDialog final : public QObject {
    Q_OBJECT

private slots:
    // The seam is installed once for the whole class; init, which runs before each test function
    // and each data row, empties what it recorded.
    void initTestCase() { ui::InstallSeam(&Seam); }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() { Seam.Clear(); }

    void PagesAndTexts() {
        TfrmZezaVoAbout dialog(OddPicture());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(dialog.size(), QSize(410, 352));
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));

        auto* pages = Child<QTabWidget>(dialog, "PageControl1");
        QVERIFY(pages);
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("About"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Credits"));

        auto* title = Child<QLabel>(dialog, "labApplication");
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("VEMO Zerivavi Rozezor 1.1"));
        QVERIFY(title->font().bold());
        QCOMPARE(Child<QLabel>(dialog, "Label1")->text(), QStringLiteral("Vacuum tube data with parametric search"));
        // Matches a standalone year from 2000 to 2099, such as "2024" in a rights notice, but not
        // "12024".
        QVERIFY(Child<QLabel>(dialog, "Label2")->text().contains(QRegularExpression(QStringLiteral("\\b20\\d\\d\\b"))));

        auto* link = Child<QLabel>(dialog, "labMakerLink");
        QVERIFY(!link->text().isEmpty());
        QCOMPARE(link->toolTip(), MakerAddress());
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // On the About page, next to the rights notice.
        QVERIFY(pages->widget(0)->isAncestorOf(link));

        auto* credits = Child<QPlainTextEdit>(dialog, "Memo2");
        QVERIFY(credits);
        QVERIFY(pages->widget(1)->isAncestorOf(credits));
        QVERIFY(credits->isReadOnly());
        QVERIFY(credits->toPlainText().contains(QStringLiteral("VEMO Zerivavi Rozezor")));
    }

    void ShowsTheGivenPicture() {
        const QPixmap picture = OddPicture();
        TfrmZezaVoAbout dialog(picture);
        dialog.show();
        // Waiting for exposure lets the layout give the picture label its final geometry before it
        // is checked.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* image = Child<QLabel>(dialog, "Image1");
        QVERIFY(image);
        // Compared as QImage, which checks pixel data.
        QCOMPARE(image->pixmap().toImage(), picture.toImage());
        // Stretched over the whole About page, under the texts.
        QCOMPARE(image->geometry(), image->parentWidget()->rect());
        QVERIFY(image->hasScaledContents());
    }

    void MakerLinkOpensItsAddressSilently_data() {
        QTest::addColumn<bool>("browserStarts");
        QTest::newRow("browser starts") << true;
        QTest::newRow("no browser") << false;
    }
    void MakerLinkOpensItsAddressSilently() {
        QFETCH(bool, browserStarts);
        // Both rows expect the same result: the address is opened, one busy cursor is pushed and
        // popped, and no message is shown even when no browser starts.
        Seam.BrowserStarts = browserStarts;
        TfrmZezaVoAbout dialog(OddPicture());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* link = Child<QLabel>(dialog, "labMakerLink");
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(Seam.OpenedUrls, QStringList{link->toolTip()});
        QCOMPARE(Seam.CursorPushes, 1);
        QCOMPARE(Seam.CursorDepth, 0);
        QVERIFY(Seam.Messages.isEmpty());
        // A right click is not a click on the link.
        QTest::mouseClick(link, Qt::RightButton);
        QCOMPARE(Seam.OpenedUrls.size(), 1);
    }

    // Where the contents page is found: the build tree keeps it beside the program, an
    // installation under share/.
    void HelpIndexAddress_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        const QString beside = QStringLiteral("bin/help/html/index.html");
        const QString installed = QStringLiteral("share/zezavo/help/html/index.html");
        QTest::newRow("build tree") << QStringList{beside} << beside;
        QTest::newRow("installed") << QStringList{installed} << installed;
        QTest::newRow("both: beside wins") << QStringList{beside, installed} << beside;
        QTest::newRow("missing: beside, for the browser to report") << QStringList{} << beside;
    }
    void HelpIndexAddress() {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // canonicalFilePath resolves links in the temporary path, so the expected address is built
        // from the same form of the path the function sees.
        const QString base = QFileInfo(root.path()).canonicalFilePath();
        // bin always exists; the help files are made only for the row's entries.
        QVERIFY(QDir(base).mkpath(QStringLiteral("bin")));
        for (const QString& f : files)
            QVERIFY(MakeFile(base + QLatin1Char('/') + f));
        // The bin folder stands for the program's folder, so the installed page is looked for
        // under share/ beside it, in base.
        QCOMPARE(::HelpIndexAddress(base + QStringLiteral("/bin")),
                 QUrl::fromLocalFile(base + QLatin1Char('/') + expected).toString());
    }

    void EscAndCloseEndTheDialog_data() { AddDismissRows(); }
    void EscAndCloseEndTheDialog() {
        QFETCH(bool, useEsc);
        TfrmZezaVoAbout dialog(OddPicture());
        // Esc and Close both give Rejected; had the dialog stayed open, the watchdog's 42 would
        // fail this comparison.
        QCOMPARE(ExecAndDismiss(dialog, useEsc), int(QDialog::Rejected));
        // Dismissing the dialog must not open any address.
        QVERIFY(Seam.OpenedUrls.isEmpty());
    }

private:
    ui::TRecordingSeam Seam;
};

QTEST_MAIN(TestAboutDialog)
#include "test_about_dialog.moc"
