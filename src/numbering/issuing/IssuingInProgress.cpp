// The documents being issued.
#include "numbering/issuing/IssuingInProgress.h"

// Keeps the documents under way as a set of bare addresses that are not dereferenced here, and
// emits documentsChanged() only when the set really changed.
IssuingInProgress& IssuingInProgress::shared()
{
    static IssuingInProgress* instance = new IssuingInProgress();
    return *instance;
}

bool IssuingInProgress::begin(const ManagedObject* document)
{
    if (m_documents.contains(document))
        return false;
    m_documents.insert(document);
    Q_EMIT documentsChanged();
    return true;
}

void IssuingInProgress::end(const ManagedObject* document)
{
    if (m_documents.remove(document))
        Q_EMIT documentsChanged();
}
