// The company profile form while its profile is changed or deleted in another window or process.
#include "company/views/CompanyProfileView.h"

#include "model/CompanyProfile.h"

void CompanyProfileView::watchStoredProfile()
{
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
    // Nothing typed is lost: the form shows what is stored now. With input the banner asks.
    if (state == StoredRecordWatch::State::changedElsewhere && !m_form.hasUnsavedChanges())
        m_form.reload(storedProfile());
}

void CompanyProfileView::forgetInput()
{
    // The stored version, or the empty form of a company that is gone.
    m_form.reload(storedProfile());
}

void CompanyProfileView::leaveEditor()
{
    // "Geänderte Fassung" keeps the form, now showing what is stored; a deleted company's form is left:
    // following the active company, it shows the one active now.
    if (storedProfile())
        return;
    if (!m_options.scope)
        loadIfNeeded();
    else
        cancelEditing();
}
