#include "PinoutTab.h"

#include "ClickLabel.h"
#include "ListViews.h"
#include "MonoImage.h"
#include "TubeDisplay.h"
#include "UiSeam.h"
#include "ViewRules.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>

using browser::Q;

QImage TPinoutTab::Picture(const datapack::TMonoBitmap& bitmap) const {
    return browser::MonoToImage(bitmap, palette().color(QPalette::Text).rgb(), palette().color(QPalette::Base).rgb());
}

TPinoutTab::TPinoutTab(const datapack::TDataPack& pack, QWidget* parent) : QWidget(parent), Pack(pack) {
    setObjectName("tabPinout");
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    auto* pnlPinoutLeft = new QWidget(this);
    pnlPinoutLeft->setObjectName("pnlPinoutLeft");
    pnlPinoutLeft->setFixedWidth(129);
    imgPinout = new QLabel(pnlPinoutLeft);
    imgPinout->setObjectName("imgPinout");
    imgPinout->setGeometry(0, 0, 120, 120);
    imgPinout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* Bevel1 = new QFrame(pnlPinoutLeft);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(0, 0, 120, 120);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    labPinout = new QLabel(".", pnlPinoutLeft);
    labPinout->setObjectName("labPinout");
    labPinout->setGeometry(0, 128, 125, 13);
    labDesc = new QLabel(".", pnlPinoutLeft);
    labDesc->setObjectName("labDesc");
    labDesc->setGeometry(0, 144, 125, 13);
    for (QLabel* l : {labPinout, labDesc}) {
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
    }
    labMoreBasing = new TClickLabel("Click here to see a list of tubes with this pinout type", pnlPinoutLeft);
    labMoreBasing->setObjectName("labMoreBasing");
    labMoreBasing->setGeometry(0, 160, 125, 33);
    labMoreBasing->setWordWrap(true);
    labMoreBasing->setCursor(Qt::PointingHandCursor);
    labMoreBasing->setFocusPolicy(Qt::StrongFocus); // reached with Tab, opened with Enter or Space
    QFont linkFont = labMoreBasing->font();
    linkFont.setUnderline(true);
    linkFont.setPixelSize(11);
    labMoreBasing->setFont(linkFont);
    labMoreBasing->setStyleSheet("color: blue;");
    // Two lines of the link fit the design height only in narrow fonts; grow it with the font
    // and move the pin list down, rather than cut the link's last line off.
    const int linkHeight = std::max(33, labMoreBasing->heightForWidth(125));
    labMoreBasing->setFixedHeight(linkHeight);
    memPinout = new QPlainTextEdit("Pinout details", pnlPinoutLeft);
    memPinout->setObjectName("memPinout");
    memPinout->setGeometry(0, 160 + linkHeight - 1, 125, 97);
    pnlPinoutLeft->setMinimumHeight(memPinout->geometry().bottom() + 1);
    memPinout->setReadOnly(true);
    memPinout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memPinout->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::SetHelpKeyword(memPinout, "vemopehelp/pin_descriptions.html");
    h->addWidget(pnlPinoutLeft, 0, Qt::AlignTop);

    pnlPinoutRight = new QFrame(this);
    pnlPinoutRight->setObjectName("pnlPinoutRight");
    pnlPinoutRight->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pnlPinoutRight->setAutoFillBackground(true);
    QPalette p = pnlPinoutRight->palette();
    p.setColor(QPalette::Window, Qt::white);
    pnlPinoutRight->setPalette(p);
    imgSchematic = new QLabel(pnlPinoutRight);
    imgSchematic->setObjectName("imgSchematic");
    imgSchematic->setGeometry(0, 0, 300, 280);
    imgSchematic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h->addWidget(pnlPinoutRight, 1);

    connect(labMoreBasing, &TClickLabel::clicked, this, &TPinoutTab::moreBasingClicked);
}

QString TPinoutTab::BasingShown() const { return labPinout->text(); }

bool TPinoutTab::Show(const query::TPinoutPart& pinout) {
    if (!pinout.HasBasing) {
        labPinout->setText(Q(pinout.BasingCaption()));
        labPinout->setToolTip({});
        labDesc->setToolTip({});
        imgPinout->hide();
        labDesc->clear();
        memPinout->clear();
        labMoreBasing->hide();
        imgSchematic->hide();
        return false;
    }
    SchematicPicture = {};
    // The base picture is drawn over the previous one: a base the store lacks leaves it standing.
    Pack.DecodeBitmap(pinout.BaseName, PinoutPicture);
    Pack.DecodeBitmap(pinout.BasingName, SchematicPicture);
    imgPinout->setPixmap(QPixmap::fromImage(Picture(PinoutPicture)));
    if (SchematicPicture.Width > 0)
        imgSchematic->setPixmap(QPixmap::fromImage(Picture(SchematicPicture)));
    else
        imgSchematic->clear();
    const int left = browser::CentredOffset(pnlPinoutRight->width(), SchematicPicture.Width);
    const int top = browser::CentredOffset(pnlPinoutRight->height(), SchematicPicture.Height);
    imgSchematic->setGeometry(left, top, std::max(300, SchematicPicture.Width), std::max(280, SchematicPicture.Height));
    imgSchematic->show();
    imgSchematic->repaint();
    imgPinout->show();
    imgPinout->repaint();
    labPinout->setText(Q(pinout.BasingCaption()));
    labDesc->setText(Q(pinout.Description));
    // The labels are narrow; the whole text is one hover away.
    labPinout->setToolTip(labPinout->text());
    labDesc->setToolTip(labDesc->text());
    QStringList lines;
    for (const auto& line : pinout.PinLines())
        lines << Q(line);
    memPinout->setPlainText(lines.join('\n'));
    labMoreBasing->show();
    return true;
}
