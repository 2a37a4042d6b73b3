// A radio button that acts on every press, also on the one already chosen:
// a press by mouse or keyboard and a screen reader's Toggle or Press action
// all click it, so that its clicked signal tells of each one.
#pragma once

#include <QRadioButton>

namespace hobong {

class PressRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit PressRadioButton(const QString& text, QWidget* parent = nullptr);
};

}  // namespace hobong
