// What the issuing controls need of the process-wide record of documents being issued.
#include "ui/IssuingStateSource.h"

#include <QPointer>

namespace {
QPointer<IssuingStateSource>& sharedSource()
{
    static QPointer<IssuingStateSource> source;
    return source;
}
} // namespace

IssuingStateSource* IssuingStateSource::shared()
{
    return sharedSource().data();
}

void IssuingStateSource::setShared(IssuingStateSource* source)
{
    sharedSource() = source;
}

bool IssuingStateSource::canCancelIssuing(const ManagedObject*) const
{
    return false;
}

void IssuingStateSource::cancelIssuing(const ManagedObject*) { }
