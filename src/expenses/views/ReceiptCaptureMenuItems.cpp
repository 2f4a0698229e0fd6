// The receipt capture menu's entries.
#include "expenses/views/ReceiptCaptureMenuItems.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"

#include <QMenu>

namespace ReceiptCaptureMenuItems {

void add(QMenu& menu, std::function<void(ExpenseEmptyState::Source)> choose, std::function<void()> captureManually)
{
    const auto entry = [&menu](const char* symbol, const char* title, const char* name, std::function<void()> action) {
        QAction* item = menu.addAction(SymbolIcon::icon(QString::fromLatin1(symbol), DesignTokens::primary()),
            LocalizedStrings::text(QString::fromUtf8(title)));
        item->setObjectName(QString::fromLatin1(name));
        QObject::connect(item, &QAction::triggered, &menu, std::move(action));
    };
    if (choose) {
        entry("doc", "Datei wählen …", "files", [choose] { choose(ExpenseEmptyState::Source::files); });
        entry("photo.on.rectangle", "Foto wählen …", "photos", [choose] { choose(ExpenseEmptyState::Source::photos); });
    }
    if (captureManually) {
        if (!menu.isEmpty())
            menu.addSeparator();
        entry("square.and.pencil", "Ohne Datei erfassen", "manual", std::move(captureManually));
    }
}

} // namespace ReceiptCaptureMenuItems
