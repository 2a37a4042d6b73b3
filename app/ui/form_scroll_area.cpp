#include "app/ui/form_scroll_area.h"

#include <QScrollBar>

namespace hobong {

FormScrollArea::FormScrollArea(QWidget* form, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setWidgetResizable(true);
    setWidget(form);
    // Only the form's controls are Tab stops; Tab into one out of sight
    // still scrolls it into view (QScrollArea::focusNextPrevChild).
    setFocusPolicy(Qt::NoFocus);
    // Drawn on the area's own background, as if the form stood there alone.
    viewport()->setAutoFillBackground(false);
    form->setAutoFillBackground(false);
    // The scroll bar comes and goes with the range; the width follows it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

QSize FormScrollArea::sizeHint() const {
    const QSize form = widget()->sizeHint();
    const QScrollBar* bar = verticalScrollBar();
    const int bar_width = bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0;
    return {form.width() + bar_width + 2 * frameWidth(), form.height() + 2 * frameWidth()};
}

QSize FormScrollArea::minimumSizeHint() const {
    return {sizeHint().width(), 0};
}

}  // namespace hobong
