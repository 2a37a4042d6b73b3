// A read-only drop-down: the user picks only among its choices, while the
// program may show any text in it (also one that is no choice, or none).
#pragma once

#include <QComboBox>
#include <QStringList>

namespace hobong {

class ChoiceBox : public QComboBox {
    Q_OBJECT

public:
    explicit ChoiceBox(const QStringList& choices = {}, QWidget* parent = nullptr);

    // Replaces the choices; the shown text stays.
    void set_choices(const QStringList& choices);
    void set_text(const QString& text);
    QString text() const { return currentText(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hobong
