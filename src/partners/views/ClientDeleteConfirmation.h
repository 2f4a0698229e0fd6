// The confirmation of deleting one client: final, offered only while nothing blocks it, and checked
// again when the user confirms. Used by the client list's card menu and the client detail.
#pragma once

#include "partners/ClientDeletionRequest.h"

#include <functional>

class ObjectContext;
class QMessageBox;
class QWidget;

namespace ClientDeleteConfirmation {

// Opens the window-modal dialog on `parent` and returns it (it deletes itself on closing). Without
// a blocker it offers "Löschen", which deletes and saves; `afterDeletion` runs only after a
// successful save. A failed save is rolled back and shown in the save-failure alert.
QMessageBox* present(QWidget* parent, ObjectContext& context, const ClientDeletionRequest& request,
    std::function<void()> afterDeletion);

} // namespace ClientDeleteConfirmation
