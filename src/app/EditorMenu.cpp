// The menu bar's editor commands.
#include "app/EditorMenu.h"

#include "invoices/editor_views/LineItemListView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SaveToolbarButton.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace EditorMenu {

// Each command pairs a title and chord with a finder that searches a window for the button to
// press, and returns null when none qualifies. The table is built once and shared. Filling a menu
// runs each finder once, so enabled entries and their connections reflect the window at that
// moment, and a later change in the window shows only after another fill.
const QList<Command>& commands()
{
    static const QList<Command> list = {
        { QStringLiteral("Speichern"), QKeySequence(QKeySequence::Save),
            [](QWidget& window) -> QAbstractButton* {
                // Refused for missing required fields, the entry still says which, as the key does.
                for (SaveToolbarButton* save : window.findChildren<SaveToolbarButton*>()) {
                    if (save->isVisible() && save->acts())
                        return save;
                }
                return nullptr;
            } },
        { QStringLiteral("Neue Position"), LineItemListView::addPositionShortcut(),
            [](QWidget& window) -> QAbstractButton* {
                for (LineItemListView* lines : window.findChildren<LineItemListView*>()) {
                    // The visibility test comes first, so a hidden list is never asked for its
                    // button; the button itself may also be null.
                    ModernActionButton* add = lines->isVisible() ? lines->addButton(0) : nullptr;
                    if (add && add->isVisible() && add->isEnabled())
                        return add;
                }
                return nullptr;
            } },
        { QStringLiteral("Zurück"), QKeySequence(Qt::ALT | Qt::Key_Left),
            [](QWidget& window) -> QAbstractButton* {
                // Back buttons are recognised by their object name "back", so a button with
                // another name is not found here.
                for (QPushButton* back : window.findChildren<QPushButton*>(QStringLiteral("back"))) {
                    if (back->isVisible() && back->isEnabled())
                        return back;
                }
                return nullptr;
            } },
    };
    return list;
}

void fill(QMenu& menu, QWidget* window)
{
    // Clearing deletes the actions the menu owns along with their connections, so repeated fills
    // do not pile up entries.
    menu.clear();
    for (const Command& command : commands()) {
        // The chord stands in the menu's shortcut column; the key itself belongs to the editor, so
        // that it is not taken twice in its window.
        QAction* action = menu.addAction(LocalizedStrings::text(command.titleKey) + QLatin1Char('\t')
            + command.keys.toString(QKeySequence::NativeText));
        QAbstractButton* target = window ? command.target(*window) : nullptr;
        action->setEnabled(target != nullptr);
        // The save button is tested first because it is a QAbstractButton too. Its finder goes by
        // acts() and not by isEnabled(), and click() does nothing on a disabled button, hence
        // activate().
        if (auto* save = qobject_cast<SaveToolbarButton*>(target))
            QObject::connect(action, &QAction::triggered, save, &SaveToolbarButton::activate);
        else if (target)
            QObject::connect(action, &QAction::triggered, target, &QAbstractButton::click);
    }
}

} // namespace EditorMenu
