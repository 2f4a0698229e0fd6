// The alert that asks before an action.
#include "company/views/ConfirmationAlert.h"

#include "store/LocalizedStrings.h"
#include "ui/views/HouseAlert.h"

#include <QPushButton>

// Turns the struct's fields into a two-button question and opens it without blocking, so the
// caller gets the alert at once and the answer later through the callback.
QMessageBox* ConfirmationAlert::open(
    QWidget* parent, QObject* receiver, std::function<void(bool confirmed)> answered) const
{
    auto* alert = new HouseAlert(parent);
    alert->setObjectName(objectName);
    alert->setIcon(icon);
    alert->setText(text);
    alert->setInformativeText(informativeText);
    QPushButton* confirm = alert->addButton(confirmTitle, confirmRole);
    QPushButton* safe = alert->addButton(
        safeTitle.isEmpty() ? LocalizedStrings::text(QStringLiteral("Abbrechen")) : safeTitle, QMessageBox::RejectRole);
    alert->setDefaultButton(safe);
    alert->setEscapeButton(safe);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // With receiver as the connection's context, its destruction drops the callback. Comparing
    // with the confirming button makes Escape or any other way of closing count as false.
    QObject::connect(alert, &QMessageBox::finished, receiver,
        [alert, confirm, answered = std::move(answered)] { answered(alert->clickedButton() == confirm); });
    alert->open();
    return alert;
}
