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
#include <QVBoxLayout>

using browser::Q;

QImage TPinoutTab::Picture(const datapack::TMonoBitmap& bitmap) const { return browser::PaletteImage(bitmap, *this); }

TPinoutTab::TPinoutTab(const datapack::TDataPack& pack, QWidget* parent) : QWidget(parent), Pack(pack) {
    setObjectName("tabPinout");
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    // The left column is laid out top to bottom at the design's 129 pixels: the basing's name
    // and description and the link wrap instead of being cut (a long description, "No basing
    // data available" at a large font), and the pin list takes the height that is left.
    auto* pnlPinoutLeft = new QWidget(this);
    pnlPinoutLeft->setObjectName("pnlPinoutLeft");
    pnlPinoutLeft->setFixedWidth(129);
    auto* column = new QVBoxLayout(pnlPinoutLeft);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(3);
    auto* picture = new QWidget(pnlPinoutLeft);
    picture->setFixedSize(120, 120);
    imgPinout = new QLabel(picture);
    imgPinout->setObjectName("imgPinout");
    imgPinout->setGeometry(0, 0, 120, 120);
    imgPinout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* Bevel1 = new QFrame(picture);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(0, 0, 120, 120);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    column->addWidget(picture);
    column->addSpacing(5);
    labPinout = new QLabel(".", pnlPinoutLeft);
    labPinout->setObjectName("labPinout");
    labDesc = new QLabel(".", pnlPinoutLeft);
    labDesc->setObjectName("labDesc");
    for (QLabel* l : {labPinout, labDesc}) {
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
        l->setWordWrap(true);
        column->addWidget(l);
    }
    labMoreBasing = new TClickLabel("Click here to see a list of tubes with this pinout type", pnlPinoutLeft);
    labMoreBasing->setObjectName("labMoreBasing");
    labMoreBasing->setWordWrap(true);
    labMoreBasing->setCursor(Qt::PointingHandCursor);
    labMoreBasing->setFocusPolicy(Qt::StrongFocus); // reached with Tab, opened with Enter or Space
    QFont linkFont = labMoreBasing->font();
    linkFont.setUnderline(true);
    linkFont.setPixelSize(11);
    labMoreBasing->setFont(linkFont);
    labMoreBasing->setForegroundRole(QPalette::Link); // a dark theme's link colour, not a fixed blue
    column->addWidget(labMoreBasing);
    memPinout = new QPlainTextEdit("Pinout details", pnlPinoutLeft);
    memPinout->setObjectName("memPinout");
    memPinout->setMinimumHeight(97);
    memPinout->setReadOnly(true);
    memPinout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memPinout->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui::SetHelpKeyword(memPinout, "vemopehelp/pin_descriptions.html");
    column->addWidget(memPinout, 1);
    h->addWidget(pnlPinoutLeft);

    pnlPinoutRight = new QFrame(this);
    pnlPinoutRight->setObjectName("pnlPinoutRight");
    pnlPinoutRight->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The diagram's own ground: the base colour it is drawn on, white on a light theme.
    pnlPinoutRight->setAutoFillBackground(true);
    pnlPinoutRight->setBackgroundRole(QPalette::Base);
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
