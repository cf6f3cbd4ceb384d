// The Find dialog as the user types: the drop-down of designators the search would list, the
// count beside the box, and Enter, a click or Esc with the drop-down open.

#include "GuiFixtures.h"
#include "TextFuncs.h"
#include "TubeQueries.h"
#include "UiSeam.h"
#include "fFind.h"
#include "fTubedata.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace guitest;

namespace {

QStringList ModelRows(const QAbstractItemModel* model) {
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

QStringList Strings(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& t : texts)
        out << QString::fromStdString(t);
    return out;
}

} // namespace

class TestFindDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<datapack::TDataPack> Pack;
    std::unique_ptr<TframeTubedata> Frame;
    ui::TRecordingSeam Seam;

    TfrmZezaVoFind* Dialog() { return Frame->Find(); }
    QLineEdit* Edit() { return Dialog()->Edit(); }
    QCompleter* Completer() { return Edit()->completer(); }
    QAbstractItemView* Popup() { return Completer()->popup(); }
    QString Count() { return Dialog()->findChild<QLabel*>("labMatches")->text(); }

    // Enter, Esc and the arrows go where the window system sends them: to the open drop-down
    // (a popup takes the keyboard while it is open; its completer hands the box what it does
    // not use itself), else to the box. Text goes to the box: the offscreen platform leaves
    // the dialog inactive under a popup, and the completer would close it on the first
    // character it hands on.
    void Key(Qt::Key key) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : static_cast<QWidget*>(Edit()), key);
    }
    void Type(const QString& text) { QTest::keyClicks(Edit(), text); }
    void Erase() { QTest::keyClick(Edit(), Qt::Key_Backspace); }

    // Runs the Find command with `steps` played on the modal dialog; whatever the steps leave
    // open is cancelled, so that a failed check cannot leave the dialog waiting.
    void RunFind(const std::function<void()>& steps) {
        QTimer::singleShot(0, Dialog(), [this, steps] {
            QVERIFY(Dialog()->isVisible());
            steps();
            if (Dialog()->isVisible()) Dialog()->reject();
        });
        Frame->FindByDesignator();
    }

    void Remake(const datapack::TPackContent& content) {
        Frame.reset();
        Pack = fixtures::Load(datapack::WritePack(content));
        Frame = std::make_unique<TframeTubedata>(*Pack);
        Frame->SetupColumns();
        Frame->resize(760, 520);
        Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(Frame.get()));
    }

private slots:
    void initTestCase() { ui::InstallSeam(&Seam); }
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    void init() {
        Seam.Clear();
        Remake(BrowserContent());
    }
    void cleanup() { Frame.reset(); }

    // Typing opens the drop-down with what the search would list, in its order, and counts it;
    // Enter without choosing searches the text as typed, as it always did.
    void typingOffersTheSearchsList() {
        QStringList offered;
        QStringList counts;
        RunFind([&] {
            Type("ecc-");
            QTRY_VERIFY(Popup()->isVisible());
            offered = ModelRows(Completer()->completionModel());
            counts << Count();
            Type("8");
            counts << Count();
            Type("3");
            counts << Count();
            QTRY_COMPARE(ModelRows(Completer()->completionModel()), QStringList({"ECC83"}));
            Erase();
            counts << Count();
            QTRY_VERIFY(Popup()->isVisible());
            Key(Qt::Key_Return); // nothing highlighted in the list
        });
        QCOMPARE(offered, Strings(datapack::FilterDesignators(*Pack, "ECC")));
        QCOMPARE(counts, QStringList({"3 matches", "3 matches", "1 match", "3 matches"}));
        QVERIFY(!Dialog()->isVisible());
        QCOMPARE(Items(Frame->lbFilter), QStringList({"ECC81", "ECC82", "ECC83"}));
        QCOMPARE(Frame->ShownDesignator(), QString("ECC81"));

        // Shown again: the previous text and its count, no drop-down until the user types.
        RunFind([&] {
            QCOMPARE(Edit()->selectedText(), QString("ecc-8"));
            QCOMPARE(Count(), QString("3 matches"));
            QVERIFY(!Popup()->isVisible());
            Type("zz"); // replaces the selected text
            QCOMPARE(Count(), QString("no match"));
            QVERIFY(!Popup()->isVisible());
            Key(Qt::Key_Escape);
        });
        QCOMPARE(Items(Frame->lbFilter), QStringList({"ECC81", "ECC82", "ECC83"}));
    }

    // Down arrow and Enter take the highlighted designator and search for it at once.
    void enterOnAChosenDesignator() {
        RunFind([&] {
            Edit()->clear();
            Type("12a");
            QTRY_VERIFY(Popup()->isVisible());
            Key(Qt::Key_Down);
            Key(Qt::Key_Down);
            QCOMPARE(Edit()->text(), QString("12AU7"));
            QCOMPARE(Count(), QString("1 match"));
            Key(Qt::Key_Return);
        });
        QVERIFY(!Dialog()->isVisible());
        QCOMPARE(Items(Frame->lbFilter), QStringList({"12AU7"}));
        QCOMPARE(Frame->ShownDesignator(), QString("12AU7"));
    }

    // A click on a designator in the drop-down searches for it.
    void clickOnADesignator() {
        RunFind([&] {
            Edit()->clear();
            Type("0");
            QTRY_VERIFY(Popup()->isVisible());
            const QModelIndex second = Popup()->model()->index(1, 0);
            QCOMPARE(second.data().toString(), QString("0B2"));
            QTest::mouseClick(Popup()->viewport(), Qt::LeftButton, {}, Popup()->visualRect(second).center());
        });
        QVERIFY(!Dialog()->isVisible());
        QCOMPARE(Items(Frame->lbFilter), QStringList({"0B2"}));
    }

    // Esc first closes the drop-down, then the dialog; nothing is searched.
    void escapeClosesTheDropDownFirst() {
        Frame->FillFilter("ECC");
        bool stayedOpen = false;
        RunFind([&] {
            Edit()->clear();
            Type("12");
            QTRY_VERIFY(Popup()->isVisible());
            Key(Qt::Key_Escape);
            QTRY_VERIFY(!Popup()->isVisible());
            stayedOpen = Dialog()->isVisible();
            Key(Qt::Key_Escape);
        });
        QVERIFY(stayedOpen);
        QVERIFY(!Dialog()->isVisible());
        QCOMPARE(Items(Frame->lbFilter), QStringList({"ECC81", "ECC82", "ECC83"}));
    }

    // A text without a letter or digit lists every tube: it is counted, but not offered. An
    // empty box counts nothing and is still refused with the message.
    void textsWithoutAKey() {
        RunFind([&] {
            Edit()->clear();
            Type("-");
            QCOMPARE(Count(), QString("%1 matches").arg(Pack->Designators.Count));
            QVERIFY(!Popup()->isVisible());
            Erase();
            QCOMPARE(Count(), QString());
            Key(Qt::Key_Return);
        });
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Text, QString("To find by designator, you must type in at least one character"));
    }

    // A pack with very many matches: the drop-down holds the first few hundred, the count and
    // the search itself hold them all.
    void manyMatchesAreCountedNotAllOffered() {
        datapack::TPackContent content = BrowserContent();
        AddNumberedTubes(content, "X", 450);
        Remake(content);
        QStringList offered;
        QString count;
        RunFind([&] {
            Type("x");
            QTRY_VERIFY(Popup()->isVisible());
            offered = ModelRows(Completer()->completionModel());
            count = Count();
            Key(Qt::Key_Return);
        });
        QCOMPARE(count, QString("450 matches"));
        QCOMPARE(offered.size(), static_cast<qsizetype>(datapack::MaxCompletions));
        QCOMPARE(offered.front(), QString("X1"));
        QCOMPARE(offered.back(), QString("X%1").arg(datapack::MaxCompletions));
        QCOMPARE(Frame->lbFilter->count(), 450);
    }
};

QTEST_MAIN(TestFindDialog)
#include "test_find_dialog.moc"
