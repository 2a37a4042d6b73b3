/*
 * Gives the radio button an accessible interface that reports its label and state and turns the
 * Toggle and Press actions into real clicks. The button's constructor registers that interface,
 * and every query reads the live button, so nothing is stored that could go stale.
 */
#include "app/ui/widgets/press_radio_button.h"

#include <QAccessibleWidget>

#include "app/ui/widgets/accessible.h"

namespace hobong {

namespace {

// Qt's own interface toggles a radio button without a click, and toggling
// the chosen one does nothing; here both actions click.
class PressRadioAccessible : public QAccessibleWidget {
public:
    explicit PressRadioAccessible(PressRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override {
        // A name set explicitly on the widget takes precedence; the base class returns it below.
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) {
            return button()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button()->isEnabled()) {
            // Toggle is prepended last and so is listed first, ahead of Press and the base class's
            // actions.
            names.prepend(pressAction());
            names.prepend(toggleAction());
        }
        return names;
    }

    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            if (button()->isEnabled()) {
                button()->click();
            }
            // A disabled button swallows both actions here instead of passing them to the base
            // class.
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor accepts only a PressRadioButton.
    PressRadioButton* button() const { return static_cast<PressRadioButton*>(widget()); }
};

}  // namespace

PressRadioButton::PressRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
    use_accessible_interface<PressRadioButton, PressRadioAccessible>();
}

}  // namespace hobong
