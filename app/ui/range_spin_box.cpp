#include "app/ui/range_spin_box.h"

#include <QLineEdit>
#include <algorithm>

#include "app/text.h"

namespace hobong {

RangeSpinBox::RangeSpinBox(std::int64_t minimum, std::int64_t maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {}

void RangeSpinBox::set_text(const QString& text) {
    lineEdit()->setText(text);
}

void RangeSpinBox::stepBy(int steps) {
    // Text that is no number starts over at the lower end; a number outside
    // the range is brought back into it.
    const std::optional<std::int64_t> current = read_whole_number(text());
    std::int64_t wanted = minimum_;
    if (current) {
        wanted = steps > 0 ? (*current > maximum_ - steps ? maximum_ : *current + steps)
                           : (*current < minimum_ - steps ? minimum_ : *current + steps);
    }
    set_text(QString::number(std::clamp(wanted, minimum_, maximum_)));
    lineEdit()->selectAll();
}

QValidator::State RangeSpinBox::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void RangeSpinBox::fixup(QString&) const {}

QAbstractSpinBox::StepEnabled RangeSpinBox::stepEnabled() const {
    const auto value = read_whole_number(text());
    if (!value) {
        return StepUpEnabled | StepDownEnabled;
    }
    StepEnabled enabled = StepNone;
    if (*value < maximum_) {
        enabled |= StepUpEnabled;
    }
    if (*value > minimum_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

}  // namespace hobong
