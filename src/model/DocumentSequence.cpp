// The entity DocumentSequence.
#include "model/DocumentSequence.h"


#include <QDateTime>

#define TW_CLASS DocumentSequence
TALLWICK_DEFINE_ENTITY(DocumentSequence, TALLWICK_DOCUMENT_SEQUENCE_PROPERTIES,
    .index({QStringLiteral("type"), QStringLiteral("year")}))
#undef TW_CLASS

void DocumentSequence::awakeFromInsert()
{
    setType(QString());
    setYear(0);
    setLastNumber(0);
    setUpdatedAt(Date::now());
}
