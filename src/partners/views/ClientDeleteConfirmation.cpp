// The single-client delete confirmation.
#include "partners/views/ClientDeleteConfirmation.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/HouseAlert.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace ClientDeleteConfirmation {

// Builds the warning dialog from a deletion request and opens it without waiting for an answer, so
// the caller gets the dialog back at once and the result arrives later. The delete button exists
// only if the request allows it; its click queues the deletion, and the callback follows only when
// that reports success.
QMessageBox* present(QWidget* parent, ObjectContext& context, const ClientDeletionRequest& request,
    std::function<void()> afterDeletion)
{
    auto* dialog = new HouseAlert(parent);
    dialog->setObjectName(QStringLiteral("clientDeleteConfirmation"));
    dialog->setIcon(QMessageBox::Warning);
    dialog->setWindowTitle(ClientDeletionRequest::title());
    dialog->setText(ClientDeletionRequest::title());
    dialog->setInformativeText(request.message());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel = dialog->addButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    dialog->setEscapeButton(cancel);
    // Return and Escape both lead to cancelling.
    dialog->setDefaultButton(cancel);
    if (request.canDelete()) {
        QPushButton* remove = dialog->addButton(LocalizedStrings::text(QStringLiteral("Löschen")), QMessageBox::DestructiveRole);
        remove->setObjectName(QStringLiteral("confirmDelete"));
        // Copied because the request is only a reference and may be gone by the time of the click.
        const ObjectID id = request.objectID;
        QPointer<QWidget> owner(parent);
        QObject::connect(remove, &QPushButton::clicked, dialog, [&context, id, owner, afterDeletion] {
            // After the dialog has closed, so that the save-failure alert does not stack on it.
            QTimer::singleShot(0, &context, [&context, id, owner, afterDeletion] {
                // The owner is tested after the deletion, so a parent closed meanwhile loses only
                // the callback, not the deletion. The context is the timer's receiver: if it is
                // destroyed first, nothing runs.
                if (ClientDeletionRequest::execute(context, id) == ClientDeletionRequest::Outcome::deleted && owner
                    && afterDeletion)
                    afterDeletion();
            });
        });
    }
    dialog->open();
    return dialog;
}

} // namespace ClientDeleteConfirmation
