#pragma once
// Pinout pictures as Qt images.

#include "Bitmaps.h"

#include <QImage>

namespace browser {

// A black-and-white image of `bitmap` (set bits black); a null image for an empty bitmap.
QImage MonoToImage(const datapack::TMonoBitmap& bitmap);

} // namespace browser
