// The documents being issued, as the issuing controls see them.
#include "app/logic/IssuingStateBridge.h"

#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/issuing/IssuingInProgress.h"

IssuingStateBridge::IssuingStateBridge(QObject* parent)
    : IssuingStateSource(parent)
{
    connect(&IssuingInProgress::shared(), &IssuingInProgress::documentsChanged, this,
        &IssuingStateSource::issuingChanged);
}

bool IssuingStateBridge::isIssuing(const ManagedObject* document) const
{
    return IssuingInProgress::shared().contains(document);
}

bool IssuingStateBridge::canCancelIssuing(const ManagedObject* document) const
{
    const AttachedNumberAuthority* attached = AttachedNumberAuthority::shared();
    return isIssuing(document) && attached && attached->hasPending();
}

void IssuingStateBridge::cancelIssuing(const ManagedObject* document)
{
    // A claim serves one document's issuing at a time; the others wait behind it on the same server.
    if (AttachedNumberAuthority* attached = AttachedNumberAuthority::shared(); attached && isIssuing(document))
        attached->cancelPending();
}
