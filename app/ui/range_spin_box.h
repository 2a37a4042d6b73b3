// A spin box whose arrows step by one within a range while any typed text is
// kept as it is; the caller reads the text. Every key and the wheel step by
// one as the arrows do, and the wheel turns only a box that has the focus
// (over any other it scrolls what holds the box). Calls only
// read_whole_number.
#pragma once

#include <QAbstractSpinBox>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "app/whole_number.h"

namespace hobong {

class RangeSpinBox : public QAbstractSpinBox {
    Q_OBJECT
    // What screen readers are told (Qt's accessibility reads these names):
    // the typed number, or none, and the arrows' range.
    Q_PROPERTY(QVariant value READ value WRITE set_value)
    Q_PROPERTY(qlonglong minimum READ minimum CONSTANT)
    Q_PROPERTY(qlonglong maximum READ maximum CONSTANT)
    Q_PROPERTY(qlonglong stepSize READ step_size CONSTANT)

public:
    RangeSpinBox(std::int64_t minimum, std::int64_t maximum, QWidget* parent = nullptr);

    void set_text(const QString& text);

    // The text as a whole number, or an invalid QVariant when it is none or
    // lies beyond 64 bits.
    QVariant value() const;
    // Shows the number (a value that is no whole number changes nothing).
    void set_value(const QVariant& value);
    qlonglong minimum() const { return minimum_; }
    qlonglong maximum() const { return maximum_; }
    static qlonglong step_size() { return 1; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The key that makes Qt's spin boxes step by ten.
    Qt::KeyboardModifiers step_modifier() const;
    std::optional<WholeNumber> _number() const;
    void _on_text_changed();

    std::int64_t minimum_;
    std::int64_t maximum_;
};

}  // namespace hobong
