#include "app/ui/choice_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace hobong {

ChoiceBox::ChoiceBox(const QStringList& choices, QWidget* parent) : QComboBox(parent) {
    // An editable box with a read-only entry keeps whatever text it is given
    // as its real text (seen by screen readers too), while typing is refused.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->setReadOnly(true);
    lineEdit()->installEventFilter(this);
    set_choices(choices);
}

void ChoiceBox::set_choices(const QStringList& choices) {
    const QString shown = text();
    clear();
    addItems(choices);
    set_text(shown);
}

void ChoiceBox::set_text(const QString& text) {
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
}

bool ChoiceBox::eventFilter(QObject* watched, QEvent* event) {
    // A click on the text opens the choices, as on a plain drop-down. The
    // press is handed on as one on the arrow, so that the box's own handling
    // keeps the following release from closing the list again.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            QStyleOptionComboBox option;
            initStyleOption(&option);
            const QPoint arrow =
                style()
                    ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
                    .center();
            QMouseEvent on_arrow(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow),
                                 Qt::LeftButton, Qt::LeftButton, press->modifiers());
            mousePressEvent(&on_arrow);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace hobong
