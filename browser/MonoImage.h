#pragma once
// Pinout pictures as Qt images.

#include "Bitmaps.h"

#include <QImage>

class QWidget;

namespace browser {

// A two-colour image of `bitmap`: set bits in `ink`, the rest in `paper` (black on white unless
// told otherwise; the windows pass their palette's text and base colours, so that a dark theme
// shows light lines on a dark ground). A null image for an empty bitmap.
QImage MonoToImage(const datapack::TMonoBitmap& bitmap, QRgb ink = qRgb(0, 0, 0), QRgb paper = qRgb(255, 255, 255));
// `bitmap` in `widget`'s text colour on its base colour, as the program shows every picture.
QImage PaletteImage(const datapack::TMonoBitmap& bitmap, const QWidget& widget);

} // namespace browser
