#pragma once
// A label that reports a click, for the "Filter" header and the basing link. Given a focus
// policy, it takes the focus like a link: Enter or Space then count as a click, and a focus
// frame shows where the keyboard is.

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
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
