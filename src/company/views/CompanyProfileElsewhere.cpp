// The company profile form while its profile is changed or deleted in another window or process.
#include "company/views/CompanyProfileView.h"

#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "ui/views/HouseAlert.h"

#include <QPushButton>

void CompanyProfileView::watchStoredProfile()
{
    if (m_elsewhereAlert)
        m_elsewhereAlert->close();
    CompanyProfile* profile = storedProfile();
    if (!profile) {
        m_storedProfile->watch(nullptr);
        return;
    }
    // Only what the form shows counts: a counter the numbering moves on leaves the input as it was.
    m_storedProfile->watch(profile, [this, profile]() -> QVariant {
        if (!profile->isValid() || profile->isDeleted())
            return {};
        return m_form.storedReadsAsLoaded(*profile);
    });
}

void CompanyProfileView::storedProfileChanged(StoredRecordWatch::State state)
{
    using State = StoredRecordWatch::State;
    if (state == State::unchanged || m_elsewhereAlert)
        return;
    const bool deleted = state == State::deletedElsewhere;
    if (!m_form.hasUnsavedChanges()) {
        // Nothing typed is lost: the form shows what is stored now.
        if (!deleted)
            m_form.reload(storedProfile());
        return;
    }
    const bool program = m_storedProfile->origin() == StoredRecordWatch::Origin::otherProgram;
    const QString key = QStringLiteral("storedRecord.") + (deleted ? QStringLiteral("deleted") : QStringLiteral("changed"))
        + (program ? QStringLiteral("ByProgram") : QString()) + QStringLiteral(".company");
    HouseAlert* alert = HouseAlert::headed(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("Unternehmensprofil")),
        LocalizedStrings::text(key), window());
    alert->setObjectName(QStringLiteral("storedElsewhereAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    if (!deleted) {
        QPushButton* keep = alert->addButton(LocalizedStrings::text(QStringLiteral("storedRecord.keepInput")), QMessageBox::AcceptRole);
        keep->setObjectName(QStringLiteral("keepInput"));
        connect(keep, &QPushButton::clicked, this, [this] { saveTapped(); });
        QPushButton* take
            = alert->addButton(LocalizedStrings::text(QStringLiteral("storedRecord.takeChanged")), QMessageBox::DestructiveRole);
        take->setObjectName(QStringLiteral("takeChanged"));
        connect(take, &QPushButton::clicked, this, [this] { m_form.reload(storedProfile()); });
        alert->setDefaultButton(keep);
    } else {
        // The input has no profile left to go into: it stays in the form until the user leaves it.
        QPushButton* close = alert->addButton(LocalizedStrings::text(QStringLiteral("OK")), QMessageBox::AcceptRole);
        close->setObjectName(QStringLiteral("acknowledge"));
        alert->setDefaultButton(close);
    }
    m_elsewhereAlert = alert;
    alert->open();
}
