#include "app/ui/range_spin_box.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include "app/text.h"
#include "app/ui/look.h"

namespace hobong {

RangeSpinBox::RangeSpinBox(std::int64_t minimum, std::int64_t maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
    // Not WheelFocus: a wheel turned over the box while passing by must not
    // take the focus and change the value.
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textChanged, this, &RangeSpinBox::_on_text_changed);
}

void RangeSpinBox::set_text(const QString& text) {
    show_from_start(lineEdit(), text);
}

std::optional<WholeNumber> RangeSpinBox::_number() const {
    return read_whole_number(text());
}

QVariant RangeSpinBox::value() const {
    const std::optional<WholeNumber> number = _number();
    const std::optional<std::int64_t> told = number ? to_int64(*number) : std::nullopt;
    return told ? QVariant(qlonglong(*told)) : QVariant();
}

void RangeSpinBox::set_value(const QVariant& value) {
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok) {
        set_text(QString::number(number));
    }
}

void RangeSpinBox::_on_text_changed() {
    // The entry repaints only itself; the arrows' enabled state follows the
    // text, also text that the program sets.
    update();
    QAccessibleValueChangeEvent event(this, value());
    QAccessible::updateAccessibility(&event);
}

void RangeSpinBox::stepBy(int steps) {
    // Text that is no number starts over at the lower end; a number outside
    // the range is brought back into it.
    const std::optional<WholeNumber> current = _number();
    std::int64_t wanted = minimum_;
    if (current) {
        const WholeNumber stepped = *current + WholeNumber(steps);
        wanted = stepped < minimum_   ? minimum_
                 : stepped > maximum_ ? maximum_
                                      : stepped.convert_to<std::int64_t>();
    }
    set_text(QString::number(wanted));
    lineEdit()->selectAll();
}

Qt::KeyboardModifiers RangeSpinBox::step_modifier() const {
    return Qt::KeyboardModifiers(
        style()->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, this));
}

void RangeSpinBox::keyPressEvent(QKeyEvent* event) {
    // Qt steps by ten for Page Up and Page Down and with its step modifier
    // (Ctrl) held; here they all are the arrows' keys.
    const int key = event->key();
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
    if (!up && !down) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    QKeyEvent arrow(event->type(), up ? Qt::Key_Up : Qt::Key_Down,
                    event->modifiers() & ~step_modifier(), event->text(), event->isAutoRepeat(),
                    ushort(event->count()));
    QAbstractSpinBox::keyPressEvent(&arrow);
    event->setAccepted(arrow.isAccepted());
}

void RangeSpinBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    // One step a notch, also with Ctrl held (Qt's ten).
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(),
                      event->angleDelta(), event->buttons(), event->modifiers() & ~step_modifier(),
                      event->phase(), event->inverted(), event->source(), event->pointingDevice());
    QAbstractSpinBox::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

QValidator::State RangeSpinBox::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void RangeSpinBox::fixup(QString&) const {}

QAbstractSpinBox::StepEnabled RangeSpinBox::stepEnabled() const {
    // Only an arrow that would leave the value where it is is off; from
    // outside the range both arrows lead back into it.
    const std::optional<WholeNumber> value = _number();
    StepEnabled enabled = StepNone;
    if (!value || *value != maximum_) {
        enabled |= StepUpEnabled;
    }
    if (!value || *value != minimum_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

}  // namespace hobong
