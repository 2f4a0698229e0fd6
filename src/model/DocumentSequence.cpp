// The entity DocumentSequence.
#include "model/DocumentSequence.h"

#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QHash>
#include <QUuid>

#include <algorithm>

#include <QDateTime>

// Defines the counter entity and merges counters that share a type and year. mergeDuplicates()
// groups the fetched rows, lets sortInKeeperOrder() put the survivor first and deletes the rest.
// That order comes from precedesAsKeeper(), so the choice does not depend on the order of the
// fetch.
#define TW_CLASS DocumentSequence
TALLWICK_DEFINE_ENTITY(DocumentSequence, TALLWICK_DOCUMENT_SEQUENCE_PROPERTIES,
    .index({QStringLiteral("type"), QStringLiteral("year")})
    .recordName(QStringLiteral("Der Nummernkreis")))
#undef TW_CLASS

void DocumentSequence::awakeFromInsert()
{
    setType(QString());
    setYear(0);
    setLastNumber(0);
    setUpdatedAt(Date::now());
}

bool DocumentSequence::precedesAsKeeper(const DocumentSequence &other) const
{
    if (lastNumber() != other.lastNumber())
        return lastNumber() > other.lastNumber();
    return id().toString(QUuid::WithoutBraces).toUpper() < other.id().toString(QUuid::WithoutBraces).toUpper();
}

void DocumentSequence::sortInKeeperOrder(QList<DocumentSequence *> &rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DocumentSequence *a, const DocumentSequence *b) { return a->precedesAsKeeper(*b); });
}

Status DocumentSequence::mergeDuplicates(ObjectContext &context)
{
    auto rows = context.fetch<DocumentSequence>(fetchRequest());
    if (!rows)
        return rows.error();
    QHash<QString, QList<DocumentSequence *>> groups;
    QStringList order;
    for (DocumentSequence *row : rows.value()) {
        // The year's digits contain no '#', so two different pairs cannot give the same key.
        const QString group = row->type() + QLatin1Char('#') + QString::number(row->year());
        // The keys are listed in fetch order, as a QHash has no dependable order of its own.
        if (!groups.contains(group))
            order.append(group);
        groups[group].append(row);
    }
    // Taken before the first change, so that a failed save undoes just this merge.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    for (const QString &group : order) {
        QList<DocumentSequence *> &members = groups[group];
        if (members.size() < 2)
            continue;
        sortInKeeperOrder(members);
        // With the numbers 7, 12 and 12, the row with 12 and the smaller id text is kept and the
        // other two are deleted.
        DocumentSequence *keeper = members.first();
        for (qsizetype i = 1; i < members.size(); ++i) {
            if (members.at(i)->lastNumber() > keeper->lastNumber())
                keeper->setLastNumber(members.at(i)->lastNumber());
            context.deleteObject(members.at(i));
        }
    }
    Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Nummernzähler zusammenführen"));
    }
    return saved;
}
