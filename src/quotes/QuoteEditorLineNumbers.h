// The position number of a stored quote line as the editor and the documents show it: the running
// count of standard lines up to and including the line; other lines carry the number of the
// standard line before them (0 before the first).
#pragma once

#include <QList>
#include <QUuid>

class QuoteLineItem;

namespace QuoteEditorLineNumbers {

// 0 when no line has the id.
int positionNumber(const QUuid& id, const QList<QuoteLineItem*>& lines);

} // namespace QuoteEditorLineNumbers
