// A scroll area for a form that must never be squeezed: as wide as the form
// (and its scroll bar while one is shown), as high as the form at its natural
// size, and scrolling up and down wherever it is given less height.
#pragma once

#include <QScrollArea>

namespace hobong {

class FormScrollArea : public QScrollArea {
    Q_OBJECT

public:
    // Takes form as its content, which then fills the height it is given.
    explicit FormScrollArea(QWidget* form, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace hobong
