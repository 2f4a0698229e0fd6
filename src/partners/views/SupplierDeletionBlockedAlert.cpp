// The supplier deletion refusal.
#include "partners/views/SupplierDeletionBlockedAlert.h"

#include "partners/SupplierTrashing.h"
#include "ui/views/HouseAlert.h"

#include <QMessageBox>
#include <QPushButton>

// Builds the refusal with the texts of SupplierTrashing, opens it without blocking and returns it
// while it is still open; the pointer is good only until the alert closes.
QMessageBox* SupplierDeletionBlockedAlert::present(QWidget* owner, const Supplier& supplier)
{
    auto* alert = new HouseAlert(QMessageBox::Warning, SupplierTrashing::blockedTitle(),
        SupplierTrashing::blockedMessage(supplier), QMessageBox::NoButton, owner);
    alert->setObjectName(QStringLiteral("supplierDeletionBlocked"));
    alert->setText(SupplierTrashing::blockedTitle());
    alert->setInformativeText(SupplierTrashing::blockedMessage(supplier));
    QPushButton* ok = alert->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    // Return and Escape both end in the one button, which changes nothing.
    alert->setDefaultButton(ok);
    alert->setEscapeButton(ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    return alert;
}
