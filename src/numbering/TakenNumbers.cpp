// The numbers already in use in a company.
#include "numbering/TakenNumbers.h"

#include "numbering/DocumentNumbering.h"
#include "numbering/NumberPattern.h"

#include "model/Entities.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

// Collects the numbers a company already uses and searches for the next free one. The loaded sets
// are a snapshot, which contains() consults by sequence base. The search itself knows neither the
// sets nor the patterns: it receives the rendering and the test as functions, a shape that
// numberText() and contains() can fill.
Result<QSet<QString>> TakenNumbers::load(
    const QString& attribute, const EntityDescription& entity, const CompanyScope& scope, ObjectContext& context)
{
    FetchRequest request(entity);
    request.where(scope.predicate(QStringLiteral("companyID"),
        Predicate::notEqual(attribute, QVariant()) && Predicate::notEqual(attribute, QString())));
    request.propertiesToFetch = { FetchExpression::property(attribute) };
    auto rows = context.fetchDictionaries(request);
    if (!rows)
        return rows.error();
    QSet<QString> numbers;
    // Values that are not strings are passed over, and equal numbers fall together in the set.
    for (const QVariantMap& row : rows.value()) {
        const QVariant value = row.value(attribute);
        if (value.typeId() == QMetaType::QString)
            numbers.insert(value.toString());
    }
    return numbers;
}

Result<TakenNumbers> TakenNumbers::load(const CompanyScope& scope, ObjectContext& context)
{
    TakenNumbers taken;
    const std::tuple<QString, const EntityDescription*, QSet<QString>*> sets[] = {
        { QStringLiteral("invoiceNumber"), &Invoice::entityDescription(), &taken.invoices },
        { QStringLiteral("quoteNumber"), &Quote::entityDescription(), &taken.quotes },
        { QStringLiteral("customerNumber"), &Client::entityDescription(), &taken.customers },
        { QStringLiteral("articleNumber"), &CatalogItem::entityDescription(), &taken.articles },
    };
    // The first fetch that fails ends the load, so a partly filled result is never handed out.
    for (const auto& [attribute, entity, set] : sets) {
        auto loaded = load(attribute, *entity, scope, context);
        if (!loaded)
            return loaded.error();
        *set = std::move(loaded).value();
    }
    return taken;
}

bool TakenNumbers::contains(const QString& number, const QString& base, bool checksTaken) const
{
    if (!checksTaken)
        return false;
    if (base == QLatin1String("quote"))
        return quotes.contains(number);
    if (base == QLatin1String("customer"))
        return customers.contains(number);
    if (base == QLatin1String("article"))
        return articles.contains(number);
    if (base == QLatin1String("orderConfirmation") || base == QLatin1String("deliveryNote"))
        return false;
    // Any base not named above is judged against the invoice numbers, such as a cancellation, a
    // deposit or a per-customer invoice base.
    return invoices.contains(number);
}

QString TakenNumbers::numberText(
    qint64 number, const QString& prefix, const std::optional<QString>& pattern, const Date& today)
{
    if (!pattern)
        return DocumentNumbering::masterDataNumber(prefix, number);
    const DocumentNumbering::DateParts parts = DocumentNumbering::dateParts(today);
    // The prefix is joined after the expansion, so a token written in it stays literal.
    return prefix + expandNumberPattern(*pattern, parts.year, parts.month, parts.day, number);
}

std::optional<qint64> TakenNumbers::nextFreeNumber(
    qint64 requested, std::optional<qint64> counter, const TextOfNumber& text, const IsTaken& taken)
{
    // A requested 5 with the counter at 7 starts at 8; without a counter the search starts no
    // lower than 1.
    const qint64 start = std::max(requested, counter.value_or(0) + 1);
    for (qint64 candidate = start; candidate < start + DocumentNumbering::candidateLimit; ++candidate) {
        if (!taken(text(candidate)))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> TakenNumbers::checkNextNumber(
    qint64 requested, std::optional<qint64> counter, const TextOfNumber& text, const IsTaken& taken)
{
    const std::optional<qint64> free = nextFreeNumber(requested, counter, text, taken);
    // An empty result never equals the requested number, so a search that found nothing goes on to
    // the message below.
    if (free == requested)
        return std::nullopt;
    if (!free)
        return LocalizedStrings::format(QStringLiteral("numbering.next.noFree %@"), { text(requested) });
    // This is asked before the counter is blamed, so a number that is both taken and behind the
    // counter is reported as taken.
    if (taken(text(requested)))
        return LocalizedStrings::format(QStringLiteral("numbering.next.taken %@ %@"), { text(requested), text(*free) });
    // Only the counter is left as the reason: a requested 5 is unused, but with the counter at 7
    // the text names 8, or the next free number after it.
    return LocalizedStrings::format(QStringLiteral("numbering.next.counterAhead %@"), { text(*free) });
}
