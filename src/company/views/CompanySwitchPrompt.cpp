// The company switch of a screen.
#include "company/views/CompanySwitchPrompt.h"

#include "store/LocalizedStrings.h"
#include "ui/views/HouseAlert.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

// Runs a company switch that may need the user's consent. requestSwitch() hands the target to
// CompanySwitch::request, and on needsConfirmation it opens the alert and returns without waiting
// for the answer. m_pending is the state shared between the request and the alert's finished
// handler, which confirms or drops the switch and then emits answered(). An outcome that needs no
// question emits no answered().
CompanySwitchPrompt::CompanySwitchPrompt(QWidget* view, ObjectContext& viewContext, ActiveCompany& activeCompany)
    : QObject(view)
    , m_view(view)
    , m_context(viewContext)
    , m_activeCompany(activeCompany)
{ }

CompanySwitch::Outcome CompanySwitchPrompt::requestSwitch(const CompanyScope& target)
{
    const CompanySwitch::Outcome outcome = CompanySwitch::request(target, m_context, m_pending, m_activeCompany);
    if (outcome == CompanySwitch::Outcome::needsConfirmation)
        showAlert();
    return outcome;
}

void CompanySwitchPrompt::showAlert()
{
    // A further request while the question is open reuses that alert. The QPointer turns null once
    // the alert is deleted, which allows the next one.
    if (m_alert)
        return;
    auto* alert = new HouseAlert(m_view->window());
    alert->setObjectName(QStringLiteral("companySwitchPrompt"));
    alert->setIcon(QMessageBox::Warning);
    alert->setText(LocalizedStrings::text(QStringLiteral("unsavedChanges.title")));
    alert->setInformativeText(LocalizedStrings::text(QStringLiteral("company.switch.unsavedMessage")));
    QPushButton* discard = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.discard")), QMessageBox::DestructiveRole);
    QPushButton* keep = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.keepEditing")), QMessageBox::RejectRole);
    alert->setDefaultButton(keep);
    alert->setEscapeButton(keep);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QMessageBox::finished, this, [this, alert, discard] {
        // However the alert closes, nothing waits any more; only "discard" switches.
        const bool switches = alert->clickedButton() == discard;
        // confirm() is given m_pending, so it has to run before the reset; answered() comes last
        // so that its listeners find nothing pending.
        if (switches)
            CompanySwitch::confirm(m_pending, m_context, m_activeCompany);
        m_pending.reset();
        Q_EMIT answered(switches);
    });
    m_alert = alert;
    alert->open();
}
