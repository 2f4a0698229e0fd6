// The records of a company fetch that a screen may still show: not deleted, still in their context.
#pragma once

#include "company/CompanyFetchRequest.h"

#include <QList>

template <typename T>
QList<T*> liveResults(const CompanyFetchRequest& request)
{
    QList<T*> records;
    for (ManagedObject* object : request.results()) {
        if (object && !object->isDeleted() && object->managedObjectContext() && object->isValid()) {
            if (T* typed = ManagedObject::as<T>(object))
                records.append(typed);
        }
    }
    return records;
}
