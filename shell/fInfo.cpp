/*
 * Builds and fills the database information dialog. The constructor lays out a grid of captions
 * and value labels that read a placeholder until filled. Each WindowActivate event runs
 * FormActivate through ui::RunHandler; FormActivate asks datapack::DatabaseInfo for fresh figures
 * and writes them into those labels. Share rows show a count and a percentage of the designators,
 * and record rows show a count only. The label tables in the constructor and in FormActivate
 * follow the order of query::ShareCaptions and query::RecordCaptions. The dialog centres itself
 * when shown, and once more after its first fill, because the figures change its fixed size.
 */
#include "fInfo.h"

#include "DialogParts.h"

#include "CreationDate.h"
#include "Texts.h"
#include "TubeQueries.h"
#include "UiSeam.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <iterator>

namespace {

// What a value label reads until the figures are in.
const QString Unfilled = QStringLiteral(".   .");

// Plain digits with no group separators, so 1234 reads "1234" in every locale.
QString Count(qint64 n) { return QString::number(n); }

} // namespace

QDateTime DateTimeFromDayCount(double days) {
    const auto stamp = query::CivilStampOf(days);
    // A count that yields no stamp gives an invalid QDateTime, which FormatCreated turns into
    // empty text.
    if (!stamp) return {};
    const QDate date(static_cast<int>(stamp->Year), static_cast<int>(stamp->Month), static_cast<int>(stamp->Day));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(stamp->MsOfDay)), Qt::UTC);
}

QString FormatCreated(double days, const QLocale& locale) {
    const QDateTime stamp = DateTimeFromDayCount(days);
    if (!stamp.isValid()) return {};
    return locale.toString(stamp, QStringLiteral("dddd d MMMM yyyy HH:mm:ss"));
}

TfrmZezaVoInfo::TfrmZezaVoInfo(const datapack::TDataPack& pack, QWidget* parent) : QDialog(parent), Pack(pack) {
    setObjectName(QStringLiteral("frmZezaVoInfo"));
    setWindowTitle(QStringLiteral("Database information"));
    // A dialog border without border icons: Close and Esc are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::SetHelpKeyword(this, QStringLiteral("vemopehelp/data_pack_information.html"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // Column 0 alone takes any extra width.
    grid->setColumnStretch(0, 1);

    int row = 0;
    AddCaption(grid, row, QString::fromLatin1(query::CreatedCaption), false);
    labCreated = new QLabel(Unfilled, this);
    labCreated->setObjectName(QStringLiteral("labCreated"));
    // The stamp spans both value columns because it is far wider than a count and has no
    // percentage.
    grid->addWidget(labCreated, row++, 1, 1, 2, Qt::AlignLeft);

    AddCaption(grid, row, QString::fromLatin1(query::DesignatorsCaption), false);
    labDesignators = AddValue(grid, row++, 1, "labDesignators");

    // In the order of query::ShareCaptions and query::RecordCaptions.
    const struct {
        QLabel** Value;
        const char* ValueName;
        QLabel** Percent;
        const char* PercentName;
    } shares[] = {
        {&labDesPinout, "labDesPinout", &labDesPinoutP, "labDesPinoutP"},
        {&labDesSubs, "labDesSubs", &labDesSubsP, "labDesSubsP"},
        {&labDesRating, "labDesRating", &labDesRatingP, "labDesRatingP"},
        {&labDesShort, "labDesShort", &labDesShortP, "labDesShortP"},
        {&labDesSheets, "labDesSheets", &labDesSheetsP, "labDesSheetsP"},
    };
    // Fails the build if the label table and the caption list differ in length, which would
    // otherwise misplace or drop rows.
    static_assert(std::size(shares) == query::ShareCaptions.size());
    for (std::size_t i = 0; i < std::size(shares); ++i) {
        AddCaption(grid, row, QString::fromLatin1(query::ShareCaptions[i]), true);
        *shares[i].Value = AddValue(grid, row, 1, shares[i].ValueName);
        *shares[i].Percent = AddValue(grid, row++, 2, shares[i].PercentName);
    }

    const struct {
        QLabel** Value;
        const char* Name;
    } records[] = {
        {&labPinouts, "labPinouts"}, {&labSubs, "labSubs"},     {&labRatings, "labRatings"},
        {&labShort, "labShort"},     {&labSheets, "labSheets"},
    };
    static_assert(std::size(records) == query::RecordCaptions.size());
    for (std::size_t i = 0; i < std::size(records); ++i) {
        AddCaption(grid, row, QString::fromLatin1(query::RecordCaptions[i]), false);
        *records[i].Value = AddValue(grid, row++, 1, records[i].Name);
    }

    QHBoxLayout* buttons = AddCloseRow(this, btnClose);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->addLayout(grid);
    outer->addSpacing(12);
    outer->addLayout(buttons);
    // The dialog takes its layout's size hint as a fixed size, so it grows when the figures are
    // wider than the placeholders.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TfrmZezaVoInfo::AddCaption(QGridLayout* grid, int row, const QString& caption, bool indented) {
    auto* label = new QLabel(caption, this);
    // An indent of two 'M' widths in the dialog's font sets the share rows in under the designator
    // count.
    if (indented) label->setIndent(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    grid->addWidget(label, row, 0);
    return label;
}

QLabel* TfrmZezaVoInfo::AddValue(QGridLayout* grid, int row, int column, const char* name) {
    auto* label = new QLabel(Unfilled, this);
    label->setObjectName(QString::fromLatin1(name));
    // Right alignment lines up the digits of counts of different lengths.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column);
    return label;
}

bool TfrmZezaVoInfo::event(QEvent* e) {
    // The base class handles the event first, and its result is returned unchanged, so the
    // activation work does not swallow the event.
    const bool handled = QDialog::event(e);
    // The figures are counted whenever the dialog becomes active, as it does on opening.
    if (e->type() == QEvent::WindowActivate) ui::RunHandler(this, [this] { FormActivate(); });
    return handled;
}

void TfrmZezaVoInfo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only shows that the program asks for are centred; spontaneous ones from the window system
    // leave the window where it is.
    if (!e->spontaneous()) CentreOnScreen();
}

// Centred on the desktop rather than over the window that opened it.
void TfrmZezaVoInfo::CentreOnScreen() {
    // The move puts the frame's centre on the screen's. For an available area of 1920 by 1040 at
    // the origin, the centre is (959, 519); a 400 by 300 frame has centre (199, 149), so the
    // window goes to (760, 370).
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - QRect(QPoint(), frameSize()).center());
}

void TfrmZezaVoInfo::FormActivate() {
    const ui::TBusyCursor busy;
    const datapack::TDatabaseInfo info = datapack::DatabaseInfo(Pack);
    const QLocale locale;
    // PercentText writes a one-byte separator; one outside ASCII is put in afterwards.
    const QString decimalPoint = locale.decimalPoint();
    // A comma passes straight through to PercentText. A separator outside ASCII, such as U+066B,
    // makes PercentText write '.', which is then swapped for the locale's separator.
    const bool asciiPoint = decimalPoint.size() == 1 && decimalPoint.front().unicode() < 0x80;
    const auto percent = [&](int32_t count) {
        QString text = QString::fromStdString(datapack::PercentText(
            count, info.Designators, asciiPoint ? static_cast<char>(decimalPoint.front().unicode()) : '.'));
        if (!asciiPoint) text.replace(QLatin1Char('.'), decimalPoint);
        return text;
    };

    labCreated->setText(FormatCreated(info.Created, locale));
    labDesignators->setText(Count(info.Designators));
    const std::pair<QLabel*, QLabel*> shareLabels[] = {
        {labDesPinout, labDesPinoutP}, {labDesSubs, labDesSubsP},     {labDesRating, labDesRatingP},
        {labDesShort, labDesShortP},   {labDesSheets, labDesSheetsP},
    };
    const auto shares = info.Shares();
    // Indexed in the same order as shareLabels, which follows the constructor's rows.
    for (std::size_t i = 0; i < shares.size(); ++i) {
        shareLabels[i].first->setText(Count(shares[i]));
        shareLabels[i].second->setText(percent(shares[i]));
    }
    const auto records = info.Records();
    QLabel* const recordLabels[] = {labPinouts, labSubs, labRatings, labShort, labSheets};
    for (std::size_t i = 0; i < records.size(); ++i)
        recordLabels[i]->setText(Count(records[i]));
    if (!Filled) {
        // The figures widen the dialog; it stays centred once they are in.
        Filled = true;
        // activate applies the new size hint now, so the frameSize used by CentreOnScreen already
        // holds the wider dialog.
        layout()->activate();
        CentreOnScreen();
    }
}
