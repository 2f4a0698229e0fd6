// What an alert's title bar shows, and whether it says too much: every widget test program watches
// each message box and text question it shows and fails the test that showed one whose title bar
// reads more than `longestTitleBar` characters or whose body does not say the title it carries.
#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace AlertTitles {

// The desktop sets an alert's title bar between its window buttons, about 64 pixels each side, in
// a bold face a tenth larger than the body's. The narrowest alert is the house's 300-pixel message
// column beside its 40-pixel symbol: some 24 characters of German text fit in what the bar leaves
// between the buttons, and "Fehler — Quorvel" (16) was still read in full. Longer titles were cut
// in the middle ("Speichern nic… ch — Quorvel").
constexpr int longestTitleBar = 24;

// The name the application shows; a test program's own name stands for it.
inline const QString product = QStringLiteral("Quorvel");

inline bool namesTheApplication(const QString& title)
{
    return title == product || title == QGuiApplication::applicationDisplayName();
}

// The title bar's text as Qt hands it to the desktop in the application: the window's title
// followed by the application's name, or the name alone.
inline QString titleBar(const QString& title)
{
    if (title.isEmpty() || namesTheApplication(title))
        return product;
    if (title.endsWith(product))
        return title;
    return title + QStringLiteral(" \u2014 ") + product;
}

// Empty when a window titled `windowTitle` has a short title bar and one of its texts says the title;
// else what is wrong.
inline QString fault(const QString& windowTitle, const QStringList& body)
{
    const QString bar = titleBar(windowTitle);
    if (bar.size() > longestTitleBar)
        return QStringLiteral("title bar \"%1\" is %2 characters, more than %3").arg(bar).arg(bar.size()).arg(longestTitleBar);
    const QString title = windowTitle.trimmed();
    const bool said = std::any_of(body.cbegin(), body.cend(), [&](const QString& text) { return text.contains(title); });
    if (!title.isEmpty() && !namesTheApplication(title) && !said)
        return QStringLiteral("the body does not say the title \"%1\"").arg(title);
    return {};
}

inline QString fault(const QMessageBox& box)
{
    return fault(box.windowTitle(), { box.text(), box.informativeText() });
}

// A question that asks for a text is held to the same.
inline QString fault(const QInputDialog& dialog)
{
    return fault(dialog.windowTitle(), { dialog.labelText() });
}

// Checks each message box once it has shown, its own show handling done.
class Watch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent) {
            auto* widget = qobject_cast<QWidget*>(watched);
            QString wrong;
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                wrong = fault(*box);
            else if (auto* prompt = qobject_cast<QInputDialog*>(watched))
                wrong = fault(*prompt);
            if (widget && widget->isWindow() && !wrong.isEmpty())
                ADD_FAILURE() << "alert " << widget->objectName().toStdString() << ": " << wrong.toStdString();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace AlertTitles
