// A spin box whose arrows step by one within a range while any typed text is
// kept as it is; the caller reads the text. Calls only read_whole_number.
#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace hobong {

class RangeSpinBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    RangeSpinBox(std::int64_t minimum, std::int64_t maximum, QWidget* parent = nullptr);

    void set_text(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    std::int64_t minimum_;
    std::int64_t maximum_;
};

}  // namespace hobong
