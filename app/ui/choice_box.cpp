#include "app/ui/choice_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QStyleOptionComboBox>

#include "app/ui/accessible.h"

namespace hobong {

namespace {

// What Qt tells screen readers about a plain combo box, but with the shown
// text (also one that is no choice) where Qt's own gives only the current
// choice's, also as a text that can be read but not written.
class ChoiceBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceBoxAccessible(ChoiceBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->marked_list()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box()->made_list() ? 0 : -1;
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                // On Windows a drop-down is named by its label; elsewhere it
                // is named by what it shows and its label is a relation.
#ifdef Q_OS_WIN
                return QAccessibleWidget::text(kind);
#else
                return box()->text();
#endif
            case QAccessible::Value:
                return box()->text();
            case QAccessible::Accelerator:
                return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        const QAbstractItemView* list = box()->made_list();
        state.expanded = list != nullptr && list->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override {
        return {showMenuAction(), pressAction()};
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            return;
        }
        const QAbstractItemView* list = box()->made_list();
        if (list != nullptr && list->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }

    // The shown text, read only: no cursor and no selection in it.
    QString text(int start, int end) const override {
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override {
        return int(box()->text().size());
    }
    int cursorPosition() const override {
        return 0;
    }
    void setCursorPosition(int) override {}
    int selectionCount() const override {
        return 0;
    }
    void selection(int, int* start, int* end) const override {
        *start = *end = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override {
        return {};
    }
    int offsetAtPoint(const QPoint&) const override {
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    ChoiceBox* box() const {
        return static_cast<ChoiceBox*>(widget());
    }
};

}  // namespace

ChoiceBox::ChoiceBox(const QStringList& choices, QWidget* parent) : QComboBox(parent) {
    use_accessible_interface<ChoiceBox, ChoiceBoxAccessible>();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            text_ = itemText(index);
        }
        _select_current_in_list();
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
    if (index < 0) {
        text_ = text;
        update();
        QAccessibleValueChangeEvent event(this, text_);
        QAccessible::updateAccessibility(&event);
    }
    _select_current_in_list();
}

QAbstractItemView* ChoiceBox::made_list() const {
    return findChild<QAbstractItemView*>();
}

QAbstractItemView* ChoiceBox::marked_list() {
    const bool made = made_list() != nullptr;
    QAbstractItemView* list = view();
    if (!made) {
        _select_current_in_list();
    }
    return list;
}

void ChoiceBox::_select_current_in_list() {
    // Qt marks the current choice in the list only when it opens; screen
    // readers read the list also while it is closed. A list not made yet
    // is marked when it is.
    const QAbstractItemView* list = made_list();
    if (list == nullptr) {
        return;
    }
    QItemSelectionModel* selection = list->selectionModel();
    const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (current.isValid()) {
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clear();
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
