// The entity DocumentSequence: the local counter of one number sequence in one year.
#pragma once

#include "store/ManagedObject.h"
#include "store/Result.h"

#include <QList>

class ObjectContext;

#define TALLWICK_DOCUMENT_SEQUENCE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Text, type, Type) \
    ATTR(Int32, year, Year) \
    ATTR(Int32, lastNumber, LastNumber) \
    ATTR(DateTime, updatedAt, UpdatedAt)

class DocumentSequence : public ManagedObject
{
    TALLWICK_ENTITY(DocumentSequence, TALLWICK_DOCUMENT_SEQUENCE_PROPERTIES)

public:
    // Which of two rows of one (type, year) pair survives a merge: the higher `lastNumber`, at equal
    // numbers the smaller upper-case `id` text, so that every merge keeps the same row.
    bool precedesAsKeeper(const DocumentSequence &other) const;
    static void sortInKeeperOrder(QList<DocumentSequence *> &rows);

    // Merges every duplicated (type, year) pair in the store: the keeper takes the group's highest
    // number (`updatedAt` stays), the other rows are deleted, and the context is saved. A failed save
    // rolls the context back, is logged as "Nummernzähler zusammenführen" and leaves the duplicates
    // for the next run; a failed fetch merges nothing. Either error is returned.
    static Status mergeDuplicates(ObjectContext &context);

protected:
    void awakeFromInsert() override;
};
