// The catalog's delete question.
#include "catalog/views/CatalogItemDeletion.h"

#include "store/LocalizedStrings.h"
#include "ui/views/HouseAlert.h"

#include <QPushButton>

// Builds a warning with a destructive and a rejecting button and opens it without waiting, so the
// caller continues before the user has answered. `remove` is tied to the destructive button alone;
// cancelling just closes the box.
QMessageBox* askToDeleteCatalogItem(QWidget* parent, std::function<void()> remove)
{
    using LocalizedStrings::text;
    auto* box = new HouseAlert(QMessageBox::Warning, text("Position löschen?"),
        text("Die Position wird unwiderruflich gelöscht."), QMessageBox::NoButton, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QPushButton* confirm = box->addButton(text("Löschen"), QMessageBox::DestructiveRole);
    box->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    // `parent` is the context object, so the callback can no longer run once the parent is
    // destroyed.
    QObject::connect(confirm, &QPushButton::clicked, parent, std::move(remove));
    box->open();
    // Valid only until the box closes, so callers must not hold on to the plain pointer.
    return box;
}
