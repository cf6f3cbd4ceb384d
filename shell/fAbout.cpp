#include "fAbout.h"

#include "DialogParts.h"
#include "HelpFiles.h"

#include "UiSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

const QString ProductTitle = QStringLiteral("VEMO Zerivavi Rozezor 1.1");
const QString MakerName = QStringLiteral("the VEMO Zerivavi Rozezor authors");

// The public repositories the tube data was gathered from, by repository name.
const char* const Credits = R"(VEMO Zerivavi Rozezor 1.1

Written by the VEMO Zerivavi Rozezor authors.

The tube data comes from the makers' published data books and data sheets. Public collections of tube facts that the database was gathered and checked with:

  KiCad/kicad-symbols
  vladaviedov/kicad-library-vacuum-tube
  CatMeat/Vintage-Radio-KiCad-Symbols
  mikeOSX/kicad-libraries
  dinhhuy98/tube
  mjmvisser/tubestudio
  Muhaarnox/AVT5229_TubeTester_GUI
  vgreff/LTSpiceLibraries

The anode characteristics models use the parameter sets and equations published by N. Koren, "Improved vacuum tube models for SPICE simulations", Glass Audio 8/5 (1996).

Thanks to everyone who published these facts, and to all who report errors in the data.

Licence: GNU General Public License, version 3 or (at your option) any later version. This program comes with ABSOLUTELY NO WARRANTY; it is free software, and you are welcome to redistribute it under the terms of that licence (the file LICENSE of the sources; on Debian /usr/share/common-licenses/GPL-3).

Built with Qt 6 and Qt Charts.)";

} // namespace

QString HelpIndexAddress(const QString& programDir) {
    // Found where F1 finds its pages: beside the program, then under share/.
    const auto page = shell::HelpFileFor(
        std::string(shell::HelpPrefix) + "index.html", std::filesystem::path(programDir.toStdString()),
        [](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p); });
    return QUrl::fromLocalFile(QDir::cleanPath(QString::fromStdString(page->string()))).toString();
}

QString MakerAddress() {
    const QString configured = QStringLiteral(ZEZAVO_MAKER_URL);
    if (!configured.isEmpty()) return configured;
    return HelpIndexAddress(QCoreApplication::applicationDirPath());
}

TfrmZezaVoAbout::TfrmZezaVoAbout(const QPixmap& startupPicture, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZezaVoAbout"));
    setWindowTitle(QStringLiteral("About..."));
    // A dialog border with the system menu (and its close box) and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // About page: the picture fills the page, the texts stand on it.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Image1 = new QLabel(TabSheet1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(startupPicture);
    Image1->lower();
    TabSheet1->installEventFilter(this);

    // The texts keep to the right of the tube in the picture, in light colours that read
    // on its dark ground.
    labApplication = new QLabel(ProductTitle, TabSheet1);
    labApplication->setObjectName(QStringLiteral("labApplication"));
    QFont titleFont = labApplication->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    labApplication->setFont(titleFont);
    labApplication->setStyleSheet(QStringLiteral("color: white;"));
    labApplication->setAlignment(Qt::AlignRight);

    Label1 = new QLabel(QStringLiteral("Vacuum tube data with parametric search"), TabSheet1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setAlignment(Qt::AlignRight);

    // The rights notice stands on a darkened band across the foot of the picture.
    auto* band = new QWidget(TabSheet1);
    band->setObjectName(QStringLiteral("pnlNotice"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#pnlNotice { background: rgba(0, 0, 0, 150); }"));

    Label2 = new QLabel(QStringLiteral("Copyright \u00a9 2026"), band);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #e0e4ec;"));

    labMakerLink = new QLabel(MakerName, band);
    labMakerLink->setObjectName(QStringLiteral("labMakerLink"));
    QFont linkFont = labMakerLink->font();
    linkFont.setUnderline(true);
    labMakerLink->setFont(linkFont);
    // Blue as links are, light enough to read on the dark picture.
    labMakerLink->setStyleSheet(QStringLiteral("color: #7ab8ff;"));
    labMakerLink->setCursor(Qt::PointingHandCursor);
    labMakerLink->setToolTip(MakerAddress());
    labMakerLink->installEventFilter(this);

    auto* notice = new QHBoxLayout(band);
    notice->setContentsMargins(14, 5, 14, 5);
    notice->setSpacing(6);
    notice->addStretch(1);
    notice->addWidget(Label2);
    notice->addWidget(labMakerLink);

    auto* aboutLayout = new QVBoxLayout(TabSheet1);
    aboutLayout->setContentsMargins(0, 12, 0, 0);
    aboutLayout->setSpacing(2);
    for (QLabel* l : {labApplication, Label1}) {
        l->setContentsMargins(14, 0, 14, 0);
        aboutLayout->addWidget(l);
    }
    aboutLayout->addStretch(1);
    aboutLayout->addWidget(band);
    PageControl1->addTab(TabSheet1, QStringLiteral("About"));

    // Credits page: a borderless, read-only memo inside a bevel.
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* bevel = new QFrame(TabSheet3);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    Memo2 = new QPlainTextEdit(bevel);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setFrameShape(QFrame::NoFrame);
    Memo2->setPlainText(QString::fromUtf8(Credits));
    auto* bevelLayout = new QVBoxLayout(bevel);
    bevelLayout->setContentsMargins(6, 6, 6, 6);
    bevelLayout->addWidget(Memo2);
    auto* creditsLayout = new QVBoxLayout(TabSheet3);
    creditsLayout->setContentsMargins(8, 8, 8, 8);
    creditsLayout->addWidget(bevel);
    PageControl1->addTab(TabSheet3, QStringLiteral("Credits"));

    QHBoxLayout* buttons = AddCloseRow(this, btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(PageControl1, 1);
    outer->addLayout(buttons);
    // The design's size, unless a larger font needs more room for the texts on the picture.
    const QSize least = outer->totalMinimumSize();
    setFixedSize(std::max(410, least.width()), std::max(352, least.height()));
}

bool TfrmZezaVoAbout::eventFilter(QObject* watched, QEvent* e) {
    if (watched == TabSheet1 && e->type() == QEvent::Resize) {
        Image1->setGeometry(TabSheet1->rect());
    } else if (watched == labMakerLink && e->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && labMakerLink->rect().contains(me->position().toPoint())) {
            labMakerLinkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmZezaVoAbout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the desktop rather than over the window that opened it.
    if (const QScreen* s = screen(); s && !e->spontaneous())
        move(s->availableGeometry().center() - QRect(QPoint(), frameSize()).center());
}

void TfrmZezaVoAbout::labMakerLinkClick() {
    const ui::TBusyCursor busy;
    // Whether a browser started is not looked at: this link stays silent when it fails.
    ui::OpenUrl(labMakerLink->toolTip());
}
