#pragma once
// The Pinout tab of the tube display: the base picture, the basing's name and description,
// the pin list, the link to every tube with the same basing, and the basing diagram.

#include "Bitmaps.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class TClickLabel;

namespace datapack {
struct TDataPack;
}
namespace query {
struct TPinoutPart;
}

class TPinoutTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPinoutTab)
public:
    explicit TPinoutTab(const datapack::TDataPack& pack, QWidget* parent = nullptr);

    // Shows a tube's basing, decoding its two pictures from the pack (whose errors leave it);
    // true when the tube has a basing, which lights its lamp.
    bool Show(const query::TPinoutPart& pinout);
    // The basing name shown, which the link lists the tubes of.
    QString BasingShown() const;

signals:
    // The link "Click here to see a list of tubes with this pinout type" was clicked.
    void moreBasingClicked();

private:
    // A 1-bit picture in this tab's text colour on its base colour.
    QImage Picture(const datapack::TMonoBitmap& bitmap) const;

    const datapack::TDataPack& Pack;
    datapack::TMonoBitmap PinoutPicture, SchematicPicture;
    QLabel* imgPinout = nullptr;
    QLabel* labPinout = nullptr;
    QLabel* labDesc = nullptr;
    TClickLabel* labMoreBasing = nullptr;
    QPlainTextEdit* memPinout = nullptr;
    QFrame* pnlPinoutRight = nullptr;
    QLabel* imgSchematic = nullptr;
};
