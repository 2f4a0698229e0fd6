// The entries of every "Beleg erfassen" menu: the receipt sources and the capture without a file,
// worded and ordered alike on the expense list and the dashboard.
#pragma once

#include "expenses/views/ExpenseEmptyState.h"

#include <functional>

class QMenu;

namespace ReceiptCaptureMenuItems {

// Adds "Datei wählen …", "Foto wählen …", a divider and "Ohne Datei erfassen" (object names "files",
// "photos", "manual"). Entries whose callback is empty are left out, and the divider with them.
void add(QMenu& menu, std::function<void(ExpenseEmptyState::Source)> choose, std::function<void()> captureManually);

} // namespace ReceiptCaptureMenuItems
