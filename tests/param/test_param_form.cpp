// The parametric search form driven as the user drives it: criteria set in its boxes,
// "Find" clicked, the result list read back, headings clicked, rows selected. One file, one
// window: the cases share the form's set-up and its settings folder.

#include "Fixtures.h"
#include "ParamMatch.h"
#include "UiSeam.h"
#include "fParam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace datapack;

namespace {

// The sample database plus 640 numbered noval tubes, enough for several hand-overs.
std::unique_ptr<TDataPack> LoadSearchPack() {
    // Every added tube gets the second field 0, the basing index the Noval cases rely on. The
    // limit case asserts more than 101 noval entries, and the stop and hand-over cases need the
    // progress bar to pass entries 250 and 300.
    TPackContent c = fixtures::SampleContent();
    for (int i = 1; i <= 640; ++i)
        c.Tubes.push_back({"T" + std::to_string(i), 0});
    // The content goes through WritePack and is loaded back with fixtures::Load, so the form reads
    // a pack built the same way the sample is.
    return fixtures::Load(WritePack(c));
}

// Reads one column's text from every top-level row, in display order. Column 1 holds the
// designator, so the cases compare sort order and listed tubes with it. A list with no rows gives
// an empty QStringList, which the no-match checks compare against.
QStringList Column(const QTreeWidget* view, int column) {
    QStringList out;
    for (int r = 0; r < view->topLevelItemCount(); ++r)
        out << view->topLevelItem(r)->text(column);
    return out;
}

// The boxes of a criterion are named after its heading: comVhStyle, edtVh.
QByteArray StyleBoxOf(const paramsearch::TCriterionDef& def) { return QByteArray("com") + def.Heading + "Style"; }
// Paired with StyleBoxOf, this lets loops over paramsearch::CriterionDefs reach every criterion's
// two controls without a list of names. A heading that does not follow the scheme makes Get stop
// the run with qFatal.
QByteArray ValueBoxOf(const paramsearch::TCriterionDef& def) { return QByteArray("edt") + def.Heading; }

// Finds a column by its header caption and returns -1 when no caption matches. Ratings and short
// data columns come from the pack's column names, so the cases look them up by caption rather than
// by a fixed position.
int ColumnOf(const QTreeWidget* view, const QString& caption) {
    for (int c = 0; c < view->columnCount(); ++c)
        if (view->headerItem()->text(c) == caption) return c;
    return -1;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with init before each case and
// cleanup after it. Pack, Seam and Settings live for the whole run; Form is rebuilt for each case.
class TestParamForm : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so Form, declared after Pack, always
    // goes first. The form holds a reference to the pack.
    std::unique_ptr<TDataPack> Pack;
    std::unique_ptr<TfrmVemoParam> Form;
    // Installed in initTestCase, the recording seam collects message boxes, the busy cursor depth
    // and save dialogs. SaveAnswer is the file name it hands back from a save dialog; an empty one
    // reads as a cancelled dialog.
    ui::TRecordingSeam Seam;
    QTemporaryDir Settings; // the settings place of this run, never the user's

    // Types into a box as the user does: select what it holds, then the keys.
    static void Type(QLineEdit* box, const QString& text) {
        // Focus and selectAll come first so the key clicks replace the whole text. Key events go
        // through the box as typing does, so handlers tied to user edits run; setText in
        // SetCriterion does not emit textEdited.
        box->setFocus();
        box->selectAll();
        // QTest::keyClicks with an empty string sends nothing and would leave the old text, so
        // Backspace deletes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
    // A file that cannot be opened yields "(unreadable)". The comparisons then fail on visible
    // text rather than on empty data.
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

    // findChild searches by objectName through all descendants. A renamed control stops the whole
    // run with qFatal instead of leaving a null pointer for the case to dereference.
    template <typename T> T* Get(const char* name) {
        T* w = Form->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // findText returns -1 for a style the box lacks, and setCurrentIndex(-1) clears the box. So an
    // empty style text either picks the blank entry or clears the box; both read as no filter. The
    // value is set with setText, not typed.
    void SetCriterion(const char* style, const char* styleBox, const char* valueBox, const char* value) {
        auto* box = Get<QComboBox>(styleBox);
        box->setCurrentIndex(box->findText(style));
        Get<QLineEdit>(valueBox)->setText(value);
    }
    QTreeWidget* Results() { return Get<QTreeWidget>("lvwResults"); }
    // Checks follow right after the click, so the search runs to its end, or to Stop, before the
    // click returns. The stop cases react to the progress bar from inside it.
    void Find() { QTest::mouseClick(Get<QPushButton>("btnFind"), Qt::LeftButton); }
    // Clicks the middle of the column's header section in viewport coordinates.
    // sectionViewportPosition already subtracts any horizontal scroll. For example, a section at
    // 40 px that is 80 px wide is clicked at x = 80.
    void lvwResultsColumnClickByUser(int column) {
        QHeaderView* header = Results()->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }

private slots:
    // The settings path must be redirected before any QSettings object or form exists, so nothing
    // lands in the user's real settings. The pack is loaded once, and the seam is installed before
    // the first form can show a message.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(Settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings.path());
        Pack = LoadSearchPack();
        ui::InstallSeam(&Seam);
    }
    // Seam is a member of this object, so the seam is uninstalled here and nothing keeps a pointer
    // to it past the run.
    void cleanupTestCase() { ui::InstallSeam(nullptr); }
    // The recordings and the stored settings are cleared before the form is built, because a new
    // form restores its state from the settings (see stateComesBackInTheNextForm). Each case then
    // waits until the window is exposed, since column widths and geometry are only settled on a
    // shown window.
    void init() {
        Seam.Clear();
        QSettings().clear(); // each case starts from a first run
        Form = std::make_unique<TfrmVemoParam>(*Pack);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    // The form is destroyed after each case; init clears the settings it may have saved before the
    // next one.
    void cleanup() { Form.reset(); }

    void findListsEachMatchingTubeWithItsPassingRow() {
        // QSignalSpy records the arguments of each emission. One Find should give exactly one
        // emission, carrying the listed designators.
        QSignalSpy filter(Form.get(), &TfrmVemoParam::filterItemsChanged);
        SetCriterion("=", "comVhStyle", "edtVh", "6.3");
        SetCriterion("<", "comVaMaxStyle", "edtVaMax", "400");
        Find();

        QTreeWidget* view = Results();
        // Column 0 is the hidden Match column; the designator is column 1, and the rows keep
        // database entry order.
        QCOMPARE(Column(view, 1), QStringList({"12AU7", "12AX7"}));
        // 12AX7's first ratings row reads 12.6; the listed row is the second, which passed.
        QCOMPARE(view->topLevelItem(1)->text(ColumnOf(view, "Vh")), QString("6.3"));
        QCOMPARE(view->topLevelItem(1)->text(ColumnOf(view, "Ih")), QString("0.3"));
        // Columns 2 to 4 hold the description, the basing and the pinout code.
        QCOMPARE(view->topLevelItem(0)->text(2), QString("Double triode"));
        QCOMPARE(view->topLevelItem(0)->text(3), QString("Noval"));
        QCOMPARE(view->topLevelItem(0)->text(4), QString("9A"));

        // Static criteria only: Match, short data and Mu stay empty and are hidden, as is any
        // ratings column without a value in the listed rows; the others fit their widest text.
        const QFontMetrics fm(view->font());
        // The expected width of a column is the wider of its widest non-empty cell and its
        // caption, plus 14, or 0 when no row has text in it. For example, a widest cell of 40 px
        // under a 25 px caption gives 54.
        for (int c = 0; c < view->columnCount(); ++c) {
            const QString caption = view->headerItem()->text(c);
            int widest = -1;
            for (const QString& text : Column(view, c))
                if (!text.isEmpty())
                    widest = std::max({widest, fm.horizontalAdvance(text), fm.horizontalAdvance(caption)});
            QCOMPARE(view->columnWidth(c), widest < 0 ? 0 : widest + 14);
        }
        QCOMPARE(view->columnWidth(0), 0);
        QCOMPARE(view->columnWidth(ColumnOf(view, "Vg2Max")), 0);
        QVERIFY(view->columnWidth(ColumnOf(view, "Notes")) > 0); // "design max" of 12AU7
        QCOMPARE(view->columnWidth(ColumnOf(view, "Mu")), 0);
        QCOMPARE(view->columnWidth(ColumnOf(view, "Ra")), 0);

        // One emission only: the filter list is handed the rows once, after the search, and not
        // row by row.
        QCOMPARE(filter.count(), 1);
        QCOMPARE(filter.last().at(0).toStringList(), QStringList({"12AU7", "12AX7"}));
        // After a search, Stop and the progress bar are hidden again. A cursor depth of 0 means
        // every busy cursor the search set was taken off.
        QVERIFY(Get<QPushButton>("btnStop")->isHidden());
        QVERIFY(Get<QProgressBar>("ProgressBar1")->isHidden());
        QCOMPARE(Seam.CursorDepth, 0);
        QVERIFY(Seam.Messages.isEmpty());

        // A search that finds nothing empties the list, hides every column and the filter list.
        SetCriterion("=", "comVhStyle", "edtVh", "99");
        Find();
        QCOMPARE(view->topLevelItemCount(), 0);
        for (int c = 0; c < view->columnCount(); ++c)
            QCOMPARE(view->columnWidth(c), 0);
        QCOMPARE(filter.last().at(0).toStringList(), QStringList());
    }

    void restrictionAndDynamicCriteria() {
        // Pinout 8BD alone: the one octal double triode, with no ratings or short data cells.
        QTest::mouseClick(Get<QRadioButton>("rbPinoutPinout"), Qt::LeftButton);
        auto* pinout = Get<QComboBox>("comPinout");
        // rbPinoutPinout was clicked first; the pinout list only takes part while it is chosen
        // (see enablingAndColours).
        pinout->setCurrentIndex(pinout->findText("8BD"));
        Find();
        QCOMPARE(Column(Results(), 1), QStringList({"6SN7-GT"}));

        // Mu ~ 20 at 50% within 9A: 12AU7's 7700 x 2.2 gives 16.94 and passes; both rows of
        // 12AX7 give 100 and fail.
        Get<QComboBox>("comTolerance")->setCurrentIndex(5); // 50
        // The pinout restriction stays on and moves to 9A, the code of both noval double triodes
        // in the sample.
        pinout->setCurrentIndex(pinout->findText("9A"));
        SetCriterion("~", "comMuStyle", "edtMu", "20");
        Find();
        QCOMPARE(Column(Results(), 1), QStringList({"12AU7"}));
        QCOMPARE(Results()->topLevelItem(0)->text(ColumnOf(Results(), "Mu")), QString("16.94"));
        QCOMPARE(Results()->columnWidth(ColumnOf(Results(), "Vh")), 0); // ratings were not tested
    }

    // Past its limit the list holds no more rows and its title says how many more matched;
    // the filter list gets the listed tubes only. The next search that fits says nothing.
    void findStopsListingAtTheLimitAndSaysHowManyMore() {
        // RowLimit is a public field read at the next Find. The form is rebuilt per case, so the
        // lower limit does not carry over.
        Form->RowLimit = 100;
        QTest::mouseClick(Get<QRadioButton>("rbPinoutBasing"), Qt::LeftButton);
        auto* basing = Get<QComboBox>("comBasing");
        basing->setCurrentIndex(basing->findText("Noval"));
        // The nováls are collected in entry order, the order the result list keeps. More than 101
        // guarantees that matches are left over past the limit of 100.
        QStringList novals;
        for (int d = 0; d < Pack->Designators.Count; ++d)
            if (Pack->Designators.BaseName(d) == "Noval")
                novals << QString::fromStdString(Pack->Designators.DesignatorName(d));
        QVERIFY(novals.size() > 101);
        QSignalSpy filter(Form.get(), &TfrmVemoParam::filterItemsChanged);
        Find();
        QCOMPARE(Column(Results(), 1), novals.mid(0, 100));
        auto* group = Get<QGroupBox>("gbResults");
        // The number in the title is every match past the limit. For example, 150 nováls would
        // read "50 more tubes match".
        QCOMPARE(group->title(), QString("Results (%1 more tubes match and are not listed)").arg(novals.size() - 100));
        QCOMPARE(filter.count(), 1);
        QCOMPARE(filter.last().at(0).toStringList(), novals.mid(0, 100));

        // A search whose matches fit under the limit resets the title to plain "Results".
        QTest::mouseClick(Get<QRadioButton>("rbPinoutPinout"), Qt::LeftButton);
        auto* pinout = Get<QComboBox>("comPinout");
        pinout->setCurrentIndex(pinout->findText("8BD"));
        Find();
        QCOMPARE(Column(Results(), 1), QStringList({"6SN7-GT"}));
        QCOMPARE(group->title(), QString("Results"));
    }

    // The first search leaves two rows. The second proves that a warned-off Find keeps them rather
    // than clearing the list.
    void findWithoutAnyFilterWarnsAndKeepsTheRows() {
        SetCriterion("=", "comVhStyle", "edtVh", "6.3");
        Find();
        QCOMPARE(Results()->topLevelItemCount(), 2);
        // The value text is still there, but a blank style makes the criterion inactive.
        SetCriterion("", "comVhStyle", "edtVh", "6.3"); // a value without a style is no filter
        Find();
        // The warning goes through the seam, with no modal box in the run, and the search never
        // starts, so Stop stays hidden.
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Warning);
        QCOMPARE(Seam.Messages[0].Text, QString("You did not specify any filters before pressing \"Find\""));
        QCOMPARE(Results()->topLevelItemCount(), 2);
        QVERIFY(Get<QPushButton>("btnStop")->isHidden());
    }

    void stopEndsTheSearchAtTheNextHandOver() {
        auto* bar = Get<QProgressBar>("ProgressBar1");
        auto* stop = Get<QPushButton>("btnStop");
        int clicks = 0;
        // The bar moves at entry 250; Stop clicked then takes effect after entry 300.
        QMetaObject::Connection once;
        // The stop button is the connection's context, so the slot disappears with it. The lambda
        // disconnects itself before clicking, so Stop is clicked once. A failing QVERIFY inside
        // only returns from the lambda; clicks is counted after the checks, so such a failure also
        // leaves clicks at 0 and fails the later compare.
        once = connect(bar, &QProgressBar::valueChanged, stop, [&](int value) {
            if (value == 250) {
                disconnect(once);
                QVERIFY(stop->isVisible());
                // While the bar is moving, the form reports itself as searching and shows Stop in
                // place of Find.
                QVERIFY(Form->Searching());
                ++clicks;
                QTest::mouseClick(stop, Qt::LeftButton);
            }
        });
        QTest::mouseClick(Get<QRadioButton>("rbPinoutBasing"), Qt::LeftButton);
        auto* basing = Get<QComboBox>("comBasing");
        basing->setCurrentIndex(basing->findText("Noval"));
        QSignalSpy filter(Form.get(), &TfrmVemoParam::filterItemsChanged);
        Find();

        // After Stop, searching is over and the form is back in its idle look.
        QCOMPARE(clicks, 1);
        QVERIFY(!Form->Searching());
        QVERIFY(stop->isHidden());
        QVERIFY(bar->isHidden());
        // Every noval tube among entries 0 to 300, and none after.
        QStringList expected;
        // The bound is inclusive: entry 300 itself was still tested before Stop took effect.
        for (int d = 0; d <= 300; ++d)
            if (Pack->Designators.BaseName(d) == "Noval")
                expected << QString::fromStdString(Pack->Designators.DesignatorName(d));
        QCOMPARE(Column(Results(), 1), expected);
        QCOMPARE(filter.count(), 1); // the columns were fitted
        QCOMPARE(filter.last().at(0).toStringList(), expected);

        // The next search starts afresh and runs to the end.
        Find();
        // Stop leaves nothing behind: a plain Find lists every novál, more than the stopped run
        // did.
        const int all = Results()->topLevelItemCount();
        QVERIFY(all > expected.size());

        // Closing the form stops a running search as Stop does.
        once = connect(bar, &QProgressBar::valueChanged, Form.get(), [&](int value) {
            // Cancel is clicked at the same point where Stop was clicked above. The list must end
            // up the same as the stopped run, checked below.
            if (value == 250) {
                disconnect(once);
                QTest::mouseClick(Get<QPushButton>("btnCancel"), Qt::LeftButton);
            }
        });
        Find();
        // The form is only hidden, not destroyed, so its result list can still be read.
        QVERIFY(Form->isHidden());
        QCOMPARE(Column(Results(), 1), expected);
    }

    void choicesChangedDuringASearchApplyFromTheNextHandOver() {
        QTest::mouseClick(Get<QRadioButton>("rbPinoutBasing"), Qt::LeftButton);
        auto* basing = Get<QComboBox>("comBasing");
        basing->setCurrentIndex(basing->findText("Noval"));
        QMetaObject::Connection once;
        // The basing list is the context here. The change at 250 lands while entries up to 300 are
        // being tested against the choice read at the start.
        once = connect(Get<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, basing, [&](int value) {
            if (value == 250) {
                disconnect(once);
                basing->setCurrentIndex(basing->findText("Octal"));
            }
        });
        Find();
        // Entries up to the hand-over at 300 were tested against the old choice.
        QStringList expected;
        // Entries 0 to 300 count against Noval and the rest against Octal. The list must hold both
        // parts in entry order.
        for (int d = 0; d < Pack->Designators.Count; ++d)
            if (Pack->Designators.BaseName(d) == (d <= 300 ? "Noval" : "Octal"))
                expected << QString::fromStdString(Pack->Designators.DesignatorName(d));
        QCOMPARE(Column(Results(), 1), expected);
        // Requiring more than two rows keeps the compare from passing on a near-empty list.
        QVERIFY(expected.size() > 2);
    }

    void aMissingHeadingEndsTheSearchAndRestoresTheForm() {
        // The ratings columns are renamed and each row's cells are cut to two to match. The pack
        // then has no "Vh" heading for the criterion to find.
        TPackContent c = fixtures::SampleContent();
        c.RatingColumns = {"Uf", "If"};
        for (auto& r : c.Ratings)
            r.Cells.resize(2);
        const auto pack = fixtures::Load(WritePack(c));
        // Assigning the new form destroys the one built in init. This form is not shown; the
        // search and its error need no window.
        Form = std::make_unique<TfrmVemoParam>(*pack);
        SetCriterion(">", "comVhStyle", "edtVh", "0");
        Find();
        // The error stops the search partway, and everything the search changed is undone: Stop
        // and the bar are hidden, updates are back on, and the busy cursor is gone.
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Error);
        QCOMPARE(Seam.Messages[0].Text, QString("Heading \"Vh\" not found"));
        QVERIFY(Get<QPushButton>("btnStop")->isHidden());
        QVERIFY(Get<QProgressBar>("ProgressBar1")->isHidden());
        QVERIFY(Results()->updatesEnabled());
        QCOMPARE(Seam.CursorDepth, 0);
        // The pack is a local destroyed when this function returns, while cleanup only runs
        // afterwards.
        Form.reset(); // before the pack it reads
    }

    void headingsSortAsTextOrByValueAndToggle() {
        SetCriterion(">", "comVhStyle", "edtVh", "0");
        Find();
        QTreeWidget* view = Results();
        // Here Vh > 0 passes 12AX7's first ratings row, so its row shows 12.6. In the first case
        // only the second row passed "= 6.3".
        QCOMPARE(Column(view, 1), QStringList({"12AU7", "12AX7", "5Y3-GT"}));
        const int vh = ColumnOf(view, "Vh");
        QCOMPARE(Column(view, vh), QStringList({"6.3", "12.6", "5"}));
        // Selecting the row from code happens before the spy exists, so only emissions during
        // sorting would count.
        view->setCurrentItem(view->topLevelItem(1)); // 12AX7

        QSignalSpy shown(Form.get(), &TfrmVemoParam::showTubeRequested);
        // The view is scrolled to the column first so its header section lies inside the header
        // viewport before its position is measured.
        auto click = [&](int column) {
            view->scrollTo(view->model()->index(0, column));
            QTest::mouseClick(
                view->header()->viewport(), Qt::LeftButton, {},
                QPoint(view->header()->sectionViewportPosition(column) + view->header()->sectionSize(column) / 2,
                       view->header()->height() / 2));
        };
        // As text, "12.6" sorts before "5" and "6.3" because '1' < '5' < '6'. Numerically the
        // order is 5, 6.3, 12.6.
        click(vh); // by value: text order would put 12.6 first
        QCOMPARE(Column(view, vh), QStringList({"5", "6.3", "12.6"}));
        click(vh);
        QCOMPARE(Column(view, vh), QStringList({"12.6", "6.3", "5"}));
        const int designator = 1;
        // Designators sort as text: "12AU7" < "12AX7" < "5Y3-GT", since '1' < '5'. A second click
        // reverses the order.
        click(designator);
        QCOMPARE(Column(view, designator), QStringList({"12AU7", "12AX7", "5Y3-GT"}));
        click(designator);
        QCOMPARE(Column(view, designator), QStringList({"5Y3-GT", "12AX7", "12AU7"}));
        // Sorting keeps the selected row and is no selection by the user.
        QCOMPARE(view->currentItem()->text(1), QString("12AX7"));
        QVERIFY(view->currentItem()->isSelected());
        QCOMPARE(shown.count(), 0);

        // A column index equal to the column count is out of range. lvwResultsColumnClick throws
        // std::runtime_error for it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Form->lvwResultsColumnClick(view->columnCount()));
    }

    void selectingARowShowsItsTube() {
        SetCriterion(">", "comVhStyle", "edtVh", "0");
        Find();
        QTreeWidget* view = Results();
        QSignalSpy shown(Form.get(), &TfrmVemoParam::showTubeRequested);
        // visualItemRect gives viewport coordinates, so clicking its centre selects the third row,
        // 5Y3-GT.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(2)).center());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.last().at(0).toString(), QString("5Y3-GT"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
        QCOMPARE(shown.last().at(0).toString(), QString("12AU7"));

        // Hidden and shown again, the form keeps its rows and hands them to the filter list anew.
        QSignalSpy filter(Form.get(), &TfrmVemoParam::filterItemsChanged);
        // The form is hidden and shown again, then another window takes the focus and the form
        // takes it back. It is the activation that hands the rows to the filter list anew.
        Form->hide();
        Form->show();
        QWidget other; // the user comes back to the form from another window
        other.show();
        other.activateWindow();
        // QTRY_VERIFY keeps processing events until activation arrives or its timeout passes.
        QTRY_VERIFY(other.isActiveWindow());
        Form->activateWindow();
        QTRY_VERIFY(Form->isActiveWindow());
        QTRY_VERIFY(filter.count() >= 1);
        QCOMPARE(view->topLevelItemCount(), 3);
        QCOMPARE(Get<QComboBox>("comVhStyle")->currentText(), QString(">"));
        QVERIFY(filter.count() >= 1);
        QCOMPARE(filter.last().at(0).toStringList(), QStringList({"12AU7", "12AX7", "5Y3-GT"}));
    }

    void enablingAndColours() {
        // The enabled look uses Base and the disabled look uses Button. If the palette made them
        // equal, the colour checks below could not tell the states apart.
        const QColor window = QApplication::palette().color(QPalette::Base);
        const QColor face = QApplication::palette().color(QPalette::Button);
        QVERIFY(window != face);
        auto* style = Get<QComboBox>("comVhStyle");
        auto* value = Get<QLineEdit>("edtVh");
        // Criteria start blank, so every value box starts disabled and painted with the button
        // face.
        QVERIFY(!value->isEnabled());
        QCOMPARE(value->palette().color(QPalette::Base), face);

        style->setCurrentIndex(style->findText("~"));
        QVERIFY(value->isEnabled());
        QCOMPARE(value->palette().color(QPalette::Base), window);
        value->setText("6.3");
        // Index 0 is the blank style. Going back to it disables the box but keeps the typed text.
        style->setCurrentIndex(0);
        QVERIFY(!value->isEnabled());
        QCOMPARE(value->palette().color(QPalette::Base), face);
        QCOMPARE(value->text(), QString("6.3"));

        // Both restriction lists follow the radio buttons. Only the list whose button is checked
        // is enabled and painted with the window colour. A list that is disabled again keeps its
        // choice.
        auto* basing = Get<QComboBox>("comBasing");
        auto* pinout = Get<QComboBox>("comPinout");
        QVERIFY(!basing->isEnabled() && !pinout->isEnabled());
        QTest::mouseClick(Get<QRadioButton>("rbPinoutBasing"), Qt::LeftButton);
        QVERIFY(basing->isEnabled());
        QCOMPARE(basing->palette().color(QPalette::Button), window);
        QVERIFY(!pinout->isEnabled());
        QCOMPARE(pinout->palette().color(QPalette::Button), face);
        basing->setCurrentIndex(1);
        QTest::mouseClick(Get<QRadioButton>("rbPinoutDontcare"), Qt::LeftButton);
        QVERIFY(!basing->isEnabled() && !pinout->isEnabled());
        QCOMPARE(basing->palette().color(QPalette::Button), face);
        QCOMPARE(basing->currentIndex(), 1);
    }

    void startsAsDesignedAndResizes() {
        QCOMPARE(Form->windowTitle(), QString("Parametric Search"));
        // The first-run size. foreignOrDamagedStateIsPassedOver expects the same size when the
        // settings give no usable geometry.
        QCOMPARE(Form->size(), QSize(566, 489));
        QCOMPARE(Form->QueryCount, 13);
        QCOMPARE(Get<QComboBox>("comTolerance")->currentText(), QString("10"));
        QCOMPARE(Get<QComboBox>("comBasing")->currentText(), QString::fromStdString(Pack->Basings.BaseNames[0]));
        QCOMPARE(Get<QComboBox>("comPinout")->currentText(), QString::fromStdString(Pack->Basings.Name(0)));
        QCOMPARE(Get<QComboBox>("comMuStyle")->count(), 5);
        // Value boxes start with "0", as the damaged-settings case expects for every criterion.
        QCOMPARE(Get<QLineEdit>("edtCga")->text(), QString("0"));
        QVERIFY(Get<QRadioButton>("rbPinoutDontcare")->isChecked());
        QVERIFY(Get<QPushButton>("btnStop")->isHidden());
        // At rest the progress bar is visible. A finished search hides it, as the Find cases
        // check.
        QVERIFY(!Get<QProgressBar>("ProgressBar1")->isHidden());
        // Columns: the five fixed ones, the ratings and short data column names, "Mu".
        const QTreeWidget* view = Results();
        // The five fixed columns are Match, designator, description, basing and pinout, so the
        // first ratings column is column 5. Mu is last.
        QCOMPARE(view->columnCount(), 6 + Pack->Ratings.ColumnCount() + Pack->ShortData.ColumnCount());
        QCOMPARE(view->headerItem()->text(5), QString::fromStdString(Pack->Ratings.ColumnNames[0]));
        QCOMPARE(view->headerItem()->text(view->columnCount() - 1), QString("Mu"));

        auto geometry = [&](const char* name) { return Get<QWidget>(name)->geometry(); };
        QCOMPARE(geometry("gbStatic"), QRect(8, 8, 177, 288));
        QCOMPARE(geometry("gbDynamic"), QRect(192, 8, 177, 288));
        QCOMPARE(geometry("gbPinout"), QRect(376, 8, 177, 120));
        QCOMPARE(geometry("btnFind").topLeft(), QPoint(385, 267));
        // Stop sits exactly over Find; the two swap visibility during a search.
        QCOMPARE(geometry("btnStop"), geometry("btnFind"));
        QCOMPARE(geometry("btnCancel").topLeft(), QPoint(468, 267));
        // Three pixels wider: gbStatic grows from 177 to 178 and gbDynamic moves from 192 to 193.
        // The extra width is shared out among the three column boxes rather than given to one.
        Form->resize(569, 489);
        QCOMPARE(geometry("gbStatic").width(), 178);
        QCOMPARE(geometry("gbDynamic").left(), 193);
        QCOMPARE(geometry("gbQuery").left(), 378);
        QCOMPARE(geometry("ProgressBar1"), QRect(378, 248, 178, 13));
        QCOMPARE(geometry("gbResults").width(), 548);
        QCOMPARE(geometry("gbResults").height(), 169);
        QCOMPARE(geometry("lvwResults").size(), QSize(532, 137));
    }

    // Hints: every criterion, the two restriction lists; the Pinout list shows each code's description.
    void hintsOnCriteriaAndLists() {
        // For every criterion, the value box carries the same hint as its style box. The hint
        // starts with the label and the heading it is tested against.
        for (const auto& def : paramsearch::CriterionDefs) {
            const QString style = Get<QComboBox>(StyleBoxOf(def))->toolTip();
            QVERIFY2(style.startsWith(QString(def.Label) + ": tested against the " + def.Heading), qPrintable(style));
            QCOMPARE(Get<QLineEdit>(ValueBoxOf(def))->toolTip(), style);
        }
        QVERIFY(Get<QComboBox>("comVhStyle")->toolTip().contains("ratings"));
        QVERIFY(Get<QComboBox>("comSStyle")->toolTip().contains("short data"));
        QVERIFY(Get<QComboBox>("comBasing")->toolTip().contains("Noval, Octal"));
        QVERIFY(Get<QRadioButton>("rbPinoutBasing")->toolTip().contains("socket"));
        QVERIFY(Get<QComboBox>("comPinout")->toolTip().contains("basing code"));
        QVERIFY(Get<QRadioButton>("rbPinoutPinout")->toolTip().contains("basing code"));

        // The item stays the bare code, which the search reads; the open list draws the description beside it.
        auto* pinout = Get<QComboBox>("comPinout");
        const int k = pinout->findText("9A");
        QVERIFY(k >= 0);
        // The description is kept in the item's tooltip role; the item text stays the bare code.
        QCOMPARE(pinout->itemData(k, Qt::ToolTipRole).toString(), QString("Double triode"));
        QAbstractItemView* list = pinout->view();
        QStyleOptionViewItem option;
        option.initFrom(list);
        // The delegate's size hint must leave room for the code, three spaces and the description.
        // This check is made before the popup is opened, and again on the opened list.
        const QSize withDescription = list->itemDelegate()->sizeHint(option, pinout->model()->index(k, 0));
        QVERIFY2(withDescription.width() >= list->fontMetrics().horizontalAdvance("9A   Double triode"),
                 qPrintable(QString::number(withDescription.width())));
        pinout->showPopup();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(list->width() >= list->fontMetrics().horizontalAdvance("9A   Double triode"));
        pinout->hidePopup();
        QTest::mouseClick(Get<QRadioButton>("rbPinoutPinout"), Qt::LeftButton);
        pinout->setCurrentIndex(k);
        // CurrentQuery reads the bare code, so the drawn description never reaches the search.
        QCOMPARE(Form->CurrentQuery().PinoutText, std::string("9A"));
    }

    // A value the database reads as another number says so; the reading itself is unchanged.
    void valueBoxesTellWhatTheyAreReadAs() {
        auto* style = Get<QComboBox>("comVhStyle");
        style->setCurrentIndex(style->findText("="));
        auto* vh = Get<QLineEdit>("edtVh");
        auto* notes = Get<QLabel>("labReadAs");
        // Typed, not set, so the note updates as the user edits.
        Type(vh, "6,3");
        QCOMPARE(notes->text(), QString("Vh: \"6,3\" read as 63"));
        QVERIFY2(vh->toolTip().startsWith("read as 63\n"), qPrintable(vh->toolTip()));
        QVERIFY(notes->isVisible());

        auto* ra = Get<QComboBox>("comRaStyle");
        ra->setCurrentIndex(ra->findText("<"));
        Type(Get<QLineEdit>("edtRa"), "abc");
        // Each box with a note adds one line, in criterion order.
        QCOMPARE(notes->text(), QString("Vh: \"6,3\" read as 63\nRa: \"abc\" read as 0"));

        // The search reads 63, as it always has: no 6.3 V tube is listed.
        ra->setCurrentIndex(0);
        // Blanking Ra's style drops its note, because a disabled box is no filter.
        QCOMPARE(notes->text(), QString("Vh: \"6,3\" read as 63"));
        Find();
        // The note only reports the reading; the search still compares 63, and no ratings row
        // holds it.
        QCOMPARE(Results()->topLevelItemCount(), 0);

        Type(vh, "6.3");
        // Once the value reads as written, the note empties and the tooltip loses its "read as"
        // line.
        QCOMPARE(notes->text(), QString());
        QVERIFY(!vh->toolTip().startsWith("read as"));
        Find();
        QCOMPARE(Column(Results(), 1), QStringList({"12AU7", "12AX7"}));
    }

    // Export writes the rows as listed, visible columns only, as CSV; a failed write says so.
    void exportWritesTheListedRows() {
        auto* exportButton = Get<QPushButton>("btnExport");
        QCOMPARE(exportButton->text(), QString("Export..."));
        // Export stays disabled until a search has listed rows.
        QVERIFY(!exportButton->isEnabled());
        SetCriterion("=", "comVhStyle", "edtVh", "6.3");
        Find();
        QCOMPARE(Results()->topLevelItemCount(), 2);
        QVERIFY(exportButton->isEnabled());
        // Two header clicks sort the designators descending. The exported rows must follow this
        // listed order.
        lvwResultsColumnClickByUser(1); // designators descending after two clicks
        lvwResultsColumnClickByUser(1);
        QCOMPARE(Column(Results(), 1), QStringList({"12AX7", "12AU7"}));

        QTemporaryDir dir;
        const QString path = dir.filePath("results.csv");
        {
            // A longer file there before: it is replaced whole, no tail of it left.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // 4096 bytes is far longer than the export. A file that was rewritten in place without
            // truncation would keep a tail of x's.
            old.write(QByteArray(4096, 'x'));
        }
        Seam.SaveAnswer = path;
        QTest::mouseClick(exportButton, Qt::LeftButton);
        // The seam records the suggested file name. It answers with SaveAnswer, the path above.
        QCOMPARE(Seam.SaveDialogs, QStringList({"results.csv"}));
        QVERIFY(Seam.Messages.isEmpty());

        QStringList visible;
        for (int c = 0; c < Results()->columnCount(); ++c)
            if (Results()->columnWidth(c) > 0) visible << Results()->headerItem()->text(c);
        QVERIFY(!visible.contains("Match") && visible.contains("Designator") && visible.contains("Notes"));
        // Lines end in CR LF, so splitting on '\n' leaves a '\r' on each line and an empty last
        // element: header, two rows, empty.
        const QList<QByteArray> lines = ReadFile(path).split('\n');
        QCOMPARE(lines.size(), 4); // header, two rows, nothing after the last CR LF
        QCOMPARE(lines[0], (visible.join(',') + "\r").toUtf8());
        QVERIFY2(lines[1].startsWith("12AX7,"), lines[1].constData());
        QVERIFY2(lines[2].startsWith("12AU7,Double triode,Noval,9A,"), lines[2].constData());
        QCOMPARE(lines[3], QByteArray());
        // One comma fewer than visible columns: exactly the visible cells, with no comma inside
        // any of them.
        QCOMPARE(lines[1].count(','), visible.size() - 1);

        // A place that cannot hold the file: an error through the seam, nothing written.
        Seam.SaveAnswer = path + "/inside-a-file.csv";
        // The parent of this path is an existing file, so no file can be created there.
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(Seam.Messages.size(), 1);
        QCOMPARE(Seam.Messages[0].Kind, ui::EMessageKind::Error);
        QVERIFY2(Seam.Messages[0].Text.startsWith("Could not export the results to "),
                 qPrintable(Seam.Messages[0].Text));
        // The failed export left the earlier file as it was.
        QVERIFY(ReadFile(path).startsWith(lines[0]));

        // Cancelled save dialog: nothing happens.
        Seam.Clear();
        // An empty answer is the seam's cancelled dialog. The dialog still counts once, but no
        // message and no write follow.
        Seam.SaveAnswer.clear();
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(Seam.SaveDialogs.size(), 1);
        QVERIFY(Seam.Messages.isEmpty());
    }

    // Criteria, tolerance, Blank OK and the place come back in the next run's form.
    void stateComesBackInTheNextForm() {
        // The "6,3" is set with setText here. The read-as note must still come back in the next
        // form, checked at the end.
        SetCriterion("~", "comVhStyle", "edtVh", "6,3");
        SetCriterion(">", "comMuStyle", "edtMu", "20");
        auto* tolerance = Get<QComboBox>("comTolerance");
        tolerance->setCurrentIndex(tolerance->findText("5"));
        QTest::mouseClick(Get<QCheckBox>("cbBlanksOK"), Qt::LeftButton);
        Form->setGeometry(QRect(QPoint(40, 50), QSize(700, 520)));
        // The geometry is read back after setting it, since the window system may adjust it. Only
        // the size is compared later.
        const QRect geometry = Form->geometry();
        QTest::mouseClick(Get<QPushButton>("btnCancel"), Qt::LeftButton);
        QTRY_VERIFY(!Form->isVisible());
        // Closing through Cancel wrote the settings file under the temporary folder.
        QVERIFY(QFile::exists(QSettings().fileName()));

        // The new form is built while the settings file is still there; init's clearing only runs
        // before the next case.
        Form = std::make_unique<TfrmVemoParam>(*Pack);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QCOMPARE(Get<QComboBox>("comVhStyle")->currentText(), QString("~"));
        QCOMPARE(Get<QLineEdit>("edtVh")->text(), QString("6,3"));
        QVERIFY(Get<QLineEdit>("edtVh")->isEnabled());
        QCOMPARE(Get<QComboBox>("comMuStyle")->currentText(), QString(">"));
        QCOMPARE(Get<QLineEdit>("edtMu")->text(), QString("20"));
        // A criterion left blank comes back blank.
        QCOMPARE(Get<QComboBox>("comIhStyle")->currentText(), QString());
        QCOMPARE(Get<QComboBox>("comTolerance")->currentText(), QString("5"));
        QVERIFY(Get<QCheckBox>("cbBlanksOK")->isChecked());
        QCOMPARE(Form->size(), geometry.size());
        QCOMPARE(Get<QLabel>("labReadAs")->text(), QString("Vh: \"6,3\" read as 63"));
    }

    // Whatever the settings file holds, the form starts; what is not its own is passed over.
    void foreignOrDamagedStateIsPassedOver_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("vhStyle"); // what comes back; the rest stays at the defaults
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<bool>("blankOK");
        // As the program wrote it in an earlier run: read back from the file.
        QTest::newRow("own file") << QByteArray("[ParametricSearch]\ncriteria\\Vh\\match=<\ncriteria\\Vh\\value=0\n"
                                                "tolerance=50\nblankOK=true\n")
                                  << "<"
                                  << "50" << true;
        // The explicit length of 20 keeps the embedded NUL bytes in the array.
        QTest::newRow("binary junk") << QByteArray("\x00\xff\x13[[[\x01garbage=\xfe\n=\n[", 20) << ""
                                     << "10" << false;
        // Each entry has the wrong kind or range of value. The row expects every box at its
        // default, S included, although its match holds a valid style.
        QTest::newRow("wrong kinds") << QByteArray("[ParametricSearch]\n"
                                                   "geometry=not a geometry\n"
                                                   "criteria\\Vh\\match=@Invalid()\n"
                                                   "criteria\\Vh\\value=1\n"
                                                   "criteria\\Ih\\match=!!\n"
                                                   "criteria\\Ih\\value=2\n"
                                                   "criteria\\Mu\\match=>, <\n"
                                                   "criteria\\Mu\\value=3\n"
                                                   "criteria\\S\\match=<\n"
                                                   "criteria\\S\\value=" +
                                                   QByteArray(500, '9') +
                                                   "\n"
                                                   "tolerance=13\n"
                                                   "blankOK=maybe\n")
                                     << ""
                                     << "10" << false;
        QTest::newRow("empty file") << QByteArray() << ""
                                    << "10" << false;
    }
    void foreignOrDamagedStateIsPassedOver() {
        QFETCH(QByteArray, file);
        QFETCH(QString, vhStyle);
        QFETCH(QString, tolerance);
        QFETCH(bool, blankOK);
        // The form from init is destroyed before the file is written, so the next form is the
        // first to read it.
        Form.reset();
        // QSettings().fileName() points into the temporary folder set in initTestCase.
        const QString path = QSettings().fileName();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The file is closed at the end of the block, before the form reads it.
            f.write(file);
        }
        Form = std::make_unique<TfrmVemoParam>(*Pack);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        // Whatever the file held, the form starts at its first-run size unless a usable geometry
        // was stored. None of these rows stores one.
        QCOMPARE(Form->size(), QSize(566, 489));
        for (const auto& def : paramsearch::CriterionDefs) {
            QCOMPARE(Get<QComboBox>(StyleBoxOf(def))->currentText(),
                     def.Heading == std::string("Vh") ? vhStyle : QString());
            // No row changes a value box away from "0"; the own-file row stores 0 for Vh.
            QCOMPARE(Get<QLineEdit>(ValueBoxOf(def))->text(), QString("0"));
        }
        QCOMPARE(Get<QComboBox>("comTolerance")->currentText(), tolerance);
        QCOMPARE(Get<QCheckBox>("cbBlanksOK")->isChecked(), blankOK);
        // A damaged or foreign file is passed over silently, with no message through the seam.
        QVERIFY(Seam.Messages.isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestParamForm)
#include "test_param_form.moc"
