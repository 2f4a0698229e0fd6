// The alert that refuses to move a supplier to the trash while expenses still refer to it.
#pragma once

class QMessageBox;
class QWidget;
class Supplier;

class SupplierDeletionBlockedAlert
{
public:
    SupplierDeletionBlockedAlert() = delete;
    // Opens window-modal over the owner and deletes itself when closed; "OK" only.
    static QMessageBox* present(QWidget* owner, const Supplier& supplier);
};
