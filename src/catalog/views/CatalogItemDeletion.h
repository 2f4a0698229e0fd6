// The question before a catalog position is deleted for good, asked alike from the list and from the
// position's editor.
#pragma once

#include <functional>

class QMessageBox;
class QWidget;

// Opens the question window-modal over `parent`; `remove` runs when the user confirms. The box
// deletes itself once closed.
QMessageBox* askToDeleteCatalogItem(QWidget* parent, std::function<void()> remove);
