// The document numbers that occur more than once in a list.
#include "model/DuplicateNumbers.h"

#include "store/FetchRequest.h"
#include "store/ObjectContext.h"
#include "store/StringFolding.h"

#include <QHash>

#include <algorithm>

// Counts each number in a hash and returns those found at least twice; the second overload reads
// the numbers from the store and passes them on. For "A1", "B2", "A1" the result is "A1".
QStringList numbersUsedMoreThanOnce(const QStringList& numbers)
{
    QHash<QString, int> counts;
    for (const QString& number : numbers)
        ++counts[number];
    QStringList duplicates;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() >= 2)
            duplicates.append(it.key());
    }
    // A QHash iterates in no fixed order; sorting makes the result repeatable.
    std::sort(duplicates.begin(), duplicates.end(),
        [](const QString& a, const QString& b) { return StringFolding::compareCodePoints(a, b) < 0; });
    return duplicates;
}

QStringList numbersUsedMoreThanOnce(FetchRequest request, const QString& numberAttribute, ObjectContext& context)
{
    // Replaces the properties the request came with; the caller's copy stays unchanged.
    request.propertiesToFetch = { FetchExpression::property(numberAttribute) };
    QStringList numbers;
    if (!context.fetchValues(request, [&numbers](const QVariantList& row) { numbers.append(row.first().toString()); }))
        return {};
    return numbersUsedMoreThanOnce(numbers);
}
