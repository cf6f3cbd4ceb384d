#pragma once
// The database information dialog: when the data pack was made and how many tubes and
// records of each kind it holds. A fresh dialog per opening; it changes nothing.

#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>

class QGridLayout;
class QLabel;
class QPushButton;

namespace datapack {
struct TDataPack;
}

// The date and time of a day count since 30 December 1899 (the fraction is the time of
// day, to the millisecond). The stamp carries no zone; it comes back as UTC only so that
// no daylight-saving gap can move it. Invalid for a count outside the years 1 to 9999.
QDateTime DateTimeFromDayCount(double days);
// The creation stamp as the dialog shows it: full weekday, day, full month, four-digit
// year and 24-hour time with seconds, names in `locale`'s language. Empty if invalid.
QString FormatCreated(double days, const QLocale& locale);

class TfrmZezaVoInfo final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZezaVoInfo)

public:
    explicit TfrmZezaVoInfo(const datapack::TDataPack& pack, QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Counts afresh and fills every value label, under the hour-glass cursor.
    void FormActivate();
    QLabel* AddCaption(QGridLayout* grid, int row, const QString& caption, bool indented);
    QLabel* AddValue(QGridLayout* grid, int row, int column, const char* name);
    void CentreOnScreen();

    const datapack::TDataPack& Pack;
    bool Filled = false;
    QLabel* labCreated = nullptr;
    QLabel* labDesignators = nullptr;
    QLabel *labDesPinout = nullptr, *labDesPinoutP = nullptr;
    QLabel *labDesSubs = nullptr, *labDesSubsP = nullptr;
    QLabel *labDesRating = nullptr, *labDesRatingP = nullptr;
    QLabel *labDesShort = nullptr, *labDesShortP = nullptr;
    QLabel *labDesSheets = nullptr, *labDesSheetsP = nullptr;
    QLabel* labPinouts = nullptr;
    QLabel* labSubs = nullptr;
    QLabel* labRatings = nullptr;
    QLabel* labShort = nullptr;
    QLabel* labSheets = nullptr;
    QPushButton* btnClose = nullptr;
};
