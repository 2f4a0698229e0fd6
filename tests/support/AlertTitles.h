// What an alert's title bar shows, and whether it says too much: every widget test program watches
// each message box it shows and fails the test that showed one whose title bar reads more than
// `longestTitleBar` characters or whose body does not say the title it carries.
#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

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

// Empty when the alert's title bar is short and its body says its title; else what is wrong.
inline QString fault(const QMessageBox& box)
{
    const QString bar = titleBar(box.windowTitle());
    if (bar.size() > longestTitleBar)
        return QStringLiteral("title bar \"%1\" is %2 characters, more than %3").arg(bar).arg(bar.size()).arg(longestTitleBar);
    const QString title = box.windowTitle().trimmed();
    if (!title.isEmpty() && !namesTheApplication(title) && !box.text().contains(title)
        && !box.informativeText().contains(title))
        return QStringLiteral("the body does not say the title \"%1\"").arg(title);
    return {};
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
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow()) {
                const QString wrong = fault(*box);
                if (!wrong.isEmpty())
                    ADD_FAILURE() << "alert " << box->objectName().toStdString() << ": " << wrong.toStdString();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace AlertTitles
