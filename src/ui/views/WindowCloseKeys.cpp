// Escape and Strg+W on secondary windows.
#include "ui/views/WindowCloseKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace WindowCloseKeys {

namespace {

void closeOn(QWidget& window, const QKeySequence& keys)
{
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &window, [&window] { window.close(); });
}

} // namespace

void install(QWidget& window)
{
    closeOn(window, QKeySequence(Qt::Key_Escape));
    installCloseOnly(window);
}

void installCloseOnly(QWidget& window)
{
    closeOn(window, QKeySequence(Qt::CTRL | Qt::Key_W));
}

} // namespace WindowCloseKeys
