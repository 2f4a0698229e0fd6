// The entity DocumentSequence: the local counter of one number sequence in one year.
#pragma once

#include "model/ManagedObject.h"


#define TALLWICK_DOCUMENT_SEQUENCE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Text, type, Type) \
    ATTR(Int32, year, Year) \
    ATTR(Int32, lastNumber, LastNumber) \
    ATTR(DateTime, updatedAt, UpdatedAt)

class DocumentSequence : public ManagedObject
{
    TALLWICK_ENTITY(DocumentSequence, TALLWICK_DOCUMENT_SEQUENCE_PROPERTIES)

protected:
    void awakeFromInsert() override;
};
