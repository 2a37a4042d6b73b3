/*
 * Keeps the shown text apart from the combo box's current choice, so a text outside the list can
 * be shown while the index is -1. The index signal copies a choice's text into text_, and set_text
 * stores a text that matches no choice. Painting and the accessibility value both read text_, so
 * screen and screen reader agree.
 */
#include "app/ui/choice_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QStyleOptionComboBox>

#include "app/ui/accessible.h"

namespace hobong {

namespace {

// What Qt tells screen readers about a plain combo box, but with the shown
// text as the value (Qt's own gives only the current choice's text). Nothing
// in it can be written to.
class ChoiceBoxAccessible : public QAccessibleWidget {
public:
    explicit ChoiceBoxAccessible(ChoiceBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    // Anything but the popup's list view, null included, gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return box()->text();
        }
        if (kind == QAccessible::Accelerator) {
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        // Both actions work as a toggle, closing a popup that is already open.
        if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }

private:
    ChoiceBox* box() const { return static_cast<ChoiceBox*>(widget()); }
};

}  // namespace

ChoiceBox::ChoiceBox(const QStringList& choices, QWidget* parent) : QComboBox(parent) {
    use_accessible_interface<ChoiceBox, ChoiceBoxAccessible>();
    // Index -1 is passed over, so clearing the list does not wipe the text.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            text_ = itemText(index);
        }
    });
    set_choices(choices);
}

void ChoiceBox::set_choices(const QStringList& choices) {
    // Saved first because filling an empty combo box makes its first item current. With "A" shown
    // and new choices B and C, addItems turns text_ into "B"; set_text("A") then finds no match
    // and puts "A" back. It also keeps a new box from starting on its first choice.
    const QString shown = text_;
    clear();
    addItems(choices);
    set_text(shown);
}

void ChoiceBox::set_text(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    // A match needs nothing more, as the index signal has set text_. Going from one unlisted text
    // to another leaves the index at -1 and sends no signal, so repainting and telling screen
    // readers are done here.
    if (index < 0) {
        text_ = text;
        update();
        QAccessibleValueChangeEvent event(this, text_);
        QAccessible::updateAccessibility(&event);
    }
}

void ChoiceBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    // Must follow the base call, which fills currentText from the current item and would overwrite
    // this.
    if (currentIndex() < 0) {
        option->currentText = text_;
    }
}

}  // namespace hobong
