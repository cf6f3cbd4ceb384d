#include "fInfo.h"

#include "DialogParts.h"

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

#include <cmath>

namespace {

// What a value label reads until the figures are in.
const QString Unfilled = QStringLiteral(".   .");

QString Count(qint64 n) { return QString::number(n); }

} // namespace

QDateTime DateTimeFromDayCount(double days) {
    constexpr qint64 MsPerDay = 24LL * 60 * 60 * 1000;
    // Days 1 January 0001 and 31 December 9999 lie this far from the epoch.
    if (!std::isfinite(days) || days < -693593.0 || days >= 2958466.0) return {};
    // Before the epoch the fraction still counts forward from midnight: -1.25 is
    // 29 December 1899 06:00.
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * static_cast<double>(MsPerDay));
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        whole += days < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

QString FormatCreated(double days, const QLocale& locale) {
    const QDateTime stamp = DateTimeFromDayCount(days);
    if (!stamp.isValid()) return {};
    return locale.toString(stamp, QStringLiteral("dddd d MMMM yyyy HH:mm:ss"));
}

TfrmZezaVoInfo::TfrmZezaVoInfo(const datapack::TDataPack& pack, QWidget* parent)
    : QDialog(parent), Pack(pack) {
    setObjectName(QStringLiteral("frmZezaVoInfo"));
    setWindowTitle(QStringLiteral("Database information"));
    // A dialog border without border icons: Close and Esc are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::SetHelpKeyword(this, QStringLiteral("vemopehelp/data_pack_information.html"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);

    int row = 0;
    AddCaption(grid, row, QStringLiteral("Database created:"), false);
    labCreated = new QLabel(Unfilled, this);
    labCreated->setObjectName(QStringLiteral("labCreated"));
    grid->addWidget(labCreated, row++, 1, 1, 2, Qt::AlignLeft);

    AddCaption(grid, row, QStringLiteral("Number of tube types:"), false);
    labDesignators = AddValue(grid, row++, 1, "labDesignators");

    const struct {
        const char* Caption;
        QLabel** Value;
        const char* ValueName;
        QLabel** Percent;
        const char* PercentName;
    } shares[] = {
        {"With pinout info", &labDesPinout, "labDesPinout", &labDesPinoutP, "labDesPinoutP"},
        {"With sub info", &labDesSubs, "labDesSubs", &labDesSubsP, "labDesSubsP"},
        {"With rating info", &labDesRating, "labDesRating", &labDesRatingP, "labDesRatingP"},
        {"With short data", &labDesShort, "labDesShort", &labDesShortP, "labDesShortP"},
        {"With data sheet URLs", &labDesSheets, "labDesSheets", &labDesSheetsP, "labDesSheetsP"},
    };
    for (const auto& s : shares) {
        AddCaption(grid, row, QString::fromLatin1(s.Caption), true);
        *s.Value = AddValue(grid, row, 1, s.ValueName);
        *s.Percent = AddValue(grid, row++, 2, s.PercentName);
    }

    const struct {
        const char* Caption;
        QLabel** Value;
        const char* Name;
    } records[] = {
        {"Number of pinout types:", &labPinouts, "labPinouts"},
        {"Number of substitute records:", &labSubs, "labSubs"},
        {"Number of rating records:", &labRatings, "labRatings"},
        {"Number of short data records:", &labShort, "labShort"},
        {"Number of data sheet URLs:", &labSheets, "labSheets"},
    };
    for (const auto& r : records) {
        AddCaption(grid, row, QString::fromLatin1(r.Caption), false);
        *r.Value = AddValue(grid, row++, 1, r.Name);
    }

    QHBoxLayout* buttons = AddCloseRow(this, btnClose);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->addLayout(grid);
    outer->addSpacing(12);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* TfrmZezaVoInfo::AddCaption(QGridLayout* grid, int row, const QString& caption, bool indented) {
    auto* label = new QLabel(caption, this);
    if (indented) label->setIndent(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    grid->addWidget(label, row, 0);
    return label;
}

QLabel* TfrmZezaVoInfo::AddValue(QGridLayout* grid, int row, int column, const char* name) {
    auto* label = new QLabel(Unfilled, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column);
    return label;
}

bool TfrmZezaVoInfo::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // The figures are counted whenever the dialog becomes active, as it does on opening.
    if (e->type() == QEvent::WindowActivate) ui::RunHandler(this, [this] { FormActivate(); });
    return handled;
}

void TfrmZezaVoInfo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) CentreOnScreen();
}

// Centred on the desktop rather than over the window that opened it.
void TfrmZezaVoInfo::CentreOnScreen() {
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - QRect(QPoint(), frameSize()).center());
}

void TfrmZezaVoInfo::FormActivate() {
    const ui::TBusyCursor busy;
    const datapack::TDatabaseInfo info = datapack::DatabaseInfo(Pack);
    const QLocale locale;
    // PercentText writes a one-byte separator; one outside ASCII is put in afterwards.
    const QString decimalPoint = locale.decimalPoint();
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
        {labDesPinout, labDesPinoutP}, {labDesSubs, labDesSubsP},   {labDesRating, labDesRatingP},
        {labDesShort, labDesShortP},   {labDesSheets, labDesSheetsP},
    };
    const int32_t shares[] = {info.WithPinout, info.WithSubs, info.WithRatings, info.WithShort, info.WithSheets};
    for (std::size_t i = 0; i < std::size(shares); ++i) {
        shareLabels[i].first->setText(Count(shares[i]));
        shareLabels[i].second->setText(percent(shares[i]));
    }
    labPinouts->setText(Count(info.Pinouts));
    labSubs->setText(Count(info.SubstituteRecords));
    labRatings->setText(Count(info.RatingRecords));
    labShort->setText(Count(info.ShortRecords));
    labSheets->setText(Count(info.SheetRecords));
    if (!Filled) {
        // The figures widen the dialog; it stays centred once they are in.
        Filled = true;
        layout()->activate();
        CentreOnScreen();
    }
}
