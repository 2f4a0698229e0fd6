// Position numbers of stored quote lines.
#include "quotes/QuoteEditorLineNumbers.h"

#include "model/DocumentLine.h"
#include "model/QuoteLineItem.h"

namespace QuoteEditorLineNumbers {

// Counts standard lines in list order until the id matches, so the list must be in document order:
// standard, text, standard gives 1, 1, 2.
int positionNumber(const QUuid& id, const QList<QuoteLineItem*>& lines)
{
    int count = 0;
    for (const QuoteLineItem* line : lines) {
        if (line->itemType() == QStringView(DocumentLine::standardItemType))
            ++count;
        if (line->id() == id)
            return count;
    }
    return 0;
}

} // namespace QuoteEditorLineNumbers
