#pragma once
// A label that reports a click, for the "Filter" header and the basing link.

#include <QLabel>

class TClickLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClickLabel)
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
