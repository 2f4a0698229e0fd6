// The alerts of the shared identifier checks.
#include "company/views/IdentifierAlerts.h"

#include "company/views/ConfirmationAlert.h"
#include "ui/views/HouseAlert.h"

namespace IdentifierAlerts {

// Opens the alerts for identifier findings without blocking: a refusal only informs and has no
// callback, while a confirmation reports the user's choice through one. Both take their wording
// from IdentifierChecks.
QMessageBox* openRefusal(const QList<IdentifierChecks::Finding>& refused, QWidget* parent)
{
    auto* alert = new HouseAlert(QMessageBox::Warning, IdentifierChecks::refusalTitle(),
        IdentifierChecks::refusalTitle(), QMessageBox::Ok, parent);
    alert->setInformativeText(IdentifierChecks::findingLines(refused));
    alert->setObjectName(QStringLiteral("identifierRefusalAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
    return alert;
}

// Leaves the icon, button role and safe title at the ConfirmationAlert defaults, so the empty safe
// title becomes "Abbrechen". The local struct may go out of scope after open(), as the callback is
// moved into the alert's connection.
QMessageBox* openConfirmation(const QList<IdentifierChecks::Finding>& unusual, const QString& keepTitle,
    QWidget* parent, QObject* receiver, std::function<void(bool keep)> answered)
{
    ConfirmationAlert alert;
    alert.objectName = QStringLiteral("identifierConfirmation");
    alert.text = IdentifierChecks::confirmationTitle();
    alert.informativeText = IdentifierChecks::confirmationMessage(unusual);
    alert.confirmTitle = keepTitle;
    return alert.open(parent, receiver, std::move(answered));
}

} // namespace IdentifierAlerts
