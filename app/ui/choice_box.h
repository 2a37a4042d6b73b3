// A read-only drop-down: the user picks only among its choices, while the
// program may show any text in it (also one that is no choice, or none).
#pragma once

#include <QComboBox>
#include <QStringList>

namespace hobong {

// A plain (not editable) combo box, so it looks and is worked like one:
// Space, F4 or Alt+Down open it, typing picks by the first letters, Home and
// End go to the first and last choice. A text that is no choice is shown
// while no choice is current. Screen readers are told the shown text, the
// label (as each platform has it), whether it is open, and the current
// choice, also while it is closed.
class ChoiceBox : public QComboBox {
    Q_OBJECT

public:
    explicit ChoiceBox(const QStringList& choices = {}, QWidget* parent = nullptr);

    // Replaces the choices; the shown text stays.
    void set_choices(const QStringList& choices);
    void set_text(const QString& text);
    // The shown text: the current choice or the text the program set.
    QString text() const { return text_; }

    // The list of the choices is made when it is first needed (opening,
    // a screen reader), which start-up is spared: the one made, or none.
    QAbstractItemView* made_list() const;
    // The list, made now if it was not, with the current choice marked.
    QAbstractItemView* marked_list();

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;

private:
    // Marks the current choice, or none, in the list of choices.
    void _select_current_in_list();

    QString text_;
};

}  // namespace hobong
