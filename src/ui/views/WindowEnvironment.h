// Objects a window hands down to the widgets inside it: set on a root widget, found from any widget
// below it by walking up to the nearest root that set one.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace WindowEnvironment {

// The object is not owned; once it is destroyed the lookups find nothing.
inline void publish(QWidget* root, const char* name, QObject* object)
{
    root->setProperty(name, QVariant::fromValue(QPointer<QObject>(object)));
}

template <typename T> T* nearest(const QWidget* widget, const char* name)
{
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        const QVariant value = current->property(name);
        if (value.isValid())
            return qobject_cast<T*>(value.value<QPointer<QObject>>().data());
    }
    return nullptr;
}

} // namespace WindowEnvironment
