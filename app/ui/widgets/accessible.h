// Hands screen readers an interface of our own for one of our widget classes,
// where Qt's interface for the base class tells them something untrue.
#pragma once

#include <QAccessible>
#include <QLatin1StringView>
#include <QObject>
#include <QString>

namespace hobong {

// Makes Qt's accessibility build Interface(widget) for every Widget; called
// by Widget's constructor, it installs the factory once per process.
template <class Widget, class Interface>
void use_accessible_interface() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& class_name, QObject* object) -> QAccessibleInterface* {
                auto* widget = qobject_cast<Widget*>(object);
                if (widget == nullptr ||
                    class_name != QLatin1StringView(Widget::staticMetaObject.className())) {
                    return nullptr;
                }
                return new Interface(widget);
            });
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace hobong
