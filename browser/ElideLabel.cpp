/*
 * The text is painted cut at the contents width with a trailing ellipsis, the whole text becomes
 * the tooltip only while it is cut, and the minimum width shrinks to one ellipsis.
 */
#include "ElideLabel.h"

#include <QPainter>
#include <QStyle>

QSize TElideLabel::minimumSizeHint() const {
    const QSize full = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    // The height comes from QLabel's own hint; only the width is allowed to shrink.
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) + m.left() + m.right(), full.height()};
}

QString TElideLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TElideLabel::paintEvent(QPaintEvent* event) {
    const QString shown = ShownText();
    // The tooltip follows what is cut: none while the whole text shows.
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip) setToolTip(tip);
    // Uncut text is painted by QLabel itself, and cut text with the same alignment, palette and
    // role.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
