// The documents being issued, as the issuing controls see them.
#include "app/logic/IssuingStateBridge.h"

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
