// Shared helpers of the import kinds.
#include "csv_import/RowImporter.h"

#include "model/DocumentSequence.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/SequenceKey.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"

// Does the work the import kinds have in common: checking a preview row through the kind's own
// answers, and numbering the records an import created. Numbering runs in two steps.
// raiseCounter() first brings the stored counter up to the numbers in use and returns them as a
// set; claimNumbers() then takes that set as `used`, hands out free numbers and moves the counter
// on.
void RowImporter::check(ImportRow& row) const
{
    row.errors = validate(row.values);
    row.warnings = warnings(row.values);
    row.keys = duplicateKeys(row.values);
    // Must follow the checks and be the last step: the two hashes share their data until one is
    // edited, and isChecked() tests just that sharing.
    row.checkedValues = row.values;
}

std::optional<QString> RowImporter::value(const ImportValues& values, const QString& key)
{
    const auto found = values.constFind(key);
    if (found == values.cend())
        return std::nullopt;
    QString text = found.value().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

qint64 RowImporter::highestNumber(const QStringList& numbers, const QString& prefix)
{
    qint64 highest = 0;
    for (const QString& number : numbers) {
        if (!number.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(number).mid(prefix.size());
        // Longer runs of digits leave the range of a whole number and are not read as one.
        if (rest.isEmpty() || rest.size() > 18)
            continue;
        // Only 0 to 9 pass, so a sign, a space or a digit of another script rules the text out
        // before toLongLong() reads it.
        bool digitsOnly = true;
        for (const QChar c : rest)
            digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
        if (digitsOnly)
            highest = std::max(highest, rest.toLongLong());
    }
    return highest;
}

QList<std::optional<QString>> RowImporter::claimNumbers(
    int count, const QString& base, QSet<QString>& used, const CompanyProfile& profile, ObjectContext& context)
{
    // Each entry starts as "no number" and stays so when the counter cannot be fetched or no free
    // candidate turns up.
    QList<std::optional<QString>> numbers(count);
    if (count == 0)
        return numbers;
    const Result<DocumentSequence*> fetched
        = DocumentNumbering::fetchOrCreateSequence(SequenceKey::storageKey(base, &profile), 0, context);
    if (!fetched)
        return numbers;
    DocumentSequence* counter = fetched.value();
    const QString prefix = DocumentNumbering::prefix(base, &profile).value_or(QString());
    // Counted here and written to the counter once.
    const qint32 first = counter->lastNumber();
    qint32 last = first;
    constexpr qint32 largest = std::numeric_limits<qint32>::max();
    for (std::optional<QString>& number : numbers) {
        // Each number gets its own run of candidates, but `last` carries on from one to the next.
        // With the counter at 17 and the number for 18 taken, two records get those for 19 and 20.
        // The test against `largest` keeps ++last from overflowing.
        for (int i = 0; i < DocumentNumbering::candidateLimit && last < largest; ++i) {
            const QString candidate = DocumentNumbering::masterDataNumber(prefix, ++last);
            if (!used.contains(candidate)) {
                used.insert(candidate);
                number = candidate;
                break;
            }
        }
    }
    // Candidates that were tried and found taken move the counter too, so the next import does not
    // try them again.
    if (last != first) {
        counter->setLastNumber(last);
        counter->setUpdatedAt(Date::now());
    }
    return numbers;
}

QSet<QString> RowImporter::raiseCounter(const CompanyProfile& profile, ObjectContext& context) const
{
    // Read as values: the company may hold hundreds of thousands of records after a large import.
    FetchRequest request(entity());
    request.where(scope().predicate());
    request.propertiesToFetch = { FetchExpression::property(numberAttribute()) };
    QStringList numbers;
    // A failed read counts as no numbers in use.
    if (!context.fetchValues(request, [&numbers](const QVariantList& row) { numbers.append(row.first().toString()); }))
        numbers.clear();
    DocumentNumbering numbering(context);
    (void)numbering.setLastNumber(
        SequenceKey::storageKey(numberBase(), &profile), 0, highestNumber(numbers, numberPrefix(profile)));
    return QSet<QString>(numbers.cbegin(), numbers.cend());
}
