#pragma once
// A one-line label for texts that can be longer than the room it gets (status texts, names
// from the data pack): what does not fit ends in "…", and the whole text is its tooltip.
// text() stays the whole text.

#include <QLabel>

class TElideLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // As narrow as "…": the layout may give it less than the text needs.
    QSize minimumSizeHint() const override;
    // The text as painted in the label's current width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
