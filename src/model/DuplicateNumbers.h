// The document numbers that occur more than once in a list, for the numbering reconciliation.
#pragma once

#include <QStringList>

class FetchRequest;
class ObjectContext;

// Each number found twice or more (exact text equality), once, sorted by code points.
QStringList numbersUsedMoreThanOnce(const QStringList& numbers);
// The same over the number attribute of the records the request finds in the store, read as a
// column: a company of many years holds tens of thousands of documents. Empty when the read fails.
QStringList numbersUsedMoreThanOnce(FetchRequest request, const QString& numberAttribute, ObjectContext& context);
