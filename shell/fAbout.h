#pragma once
// The About dialog: product title, the start-up picture, the credits and a link to the
// maker. A fresh dialog per use.

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The help contents page as a file: URL: beside the program (<programDir>/help/html, as in
// the build tree) or where it is installed (<programDir>/../share/zezavo/help/html). When
// neither exists, the place beside the program, so that the browser reports the missing page.
QString HelpIndexAddress(const QString& programDir);
// The maker's web address: the build's ZEZAVO_MAKER_URL, or, when that is empty, the
// bundled help contents page.
QString MakerAddress();

class TfrmZezaVoAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmZezaVoAbout)

public:
    // `startupPicture` is the start-up window's picture; the dialog shows a copy of it.
    explicit TfrmZezaVoAbout(const QPixmap& startupPicture, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Opens the maker's address (the link's hint) in the browser; a browser that
    // cannot be started goes unreported.
    void labMakerLinkClick();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* labApplication = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* labMakerLink = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* btnClose = nullptr;
};
