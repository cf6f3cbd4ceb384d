#include "MonoImage.h"

#include <QWidget>

#include <cstring>

namespace browser {

QImage MonoToImage(const datapack::TMonoBitmap& bitmap, QRgb ink, QRgb paper) {
    if (bitmap.Width <= 0 || bitmap.Height <= 0) return {};
    // Both layouts keep the leftmost pixel in the top bit; only the row padding differs.
    QImage image(bitmap.Width, bitmap.Height, QImage::Format_Mono);
    image.setColorTable({paper, ink});
    const auto stride = static_cast<std::size_t>(bitmap.Stride());
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(image.scanLine(y), bitmap.Bits.data() + static_cast<std::size_t>(y) * stride, stride);
    return image;
}

QImage PaletteImage(const datapack::TMonoBitmap& bitmap, const QWidget& widget) {
    const QPalette& p = widget.palette();
    return MonoToImage(bitmap, p.color(QPalette::Text).rgb(), p.color(QPalette::Base).rgb());
}

} // namespace browser
