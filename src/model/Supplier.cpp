// The entity Supplier.
#include "model/Supplier.h"

#include "model/Expense.h"

#include "store/StringFolding.h"
#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

// Defines the supplier entity with its two indexes and the values derived from its stored fields:
// trash state, address text, search result and expense lists. The methods read the stored
// properties anew at each call. The address block and the search both build on the city line, so a
// change to its format alters both. Of the two expense queries, one goes by the trash state of an
// expense and the other by its deletion in the context.
#define TW_CLASS Supplier
TALLWICK_DEFINE_ENTITY(Supplier, TALLWICK_SUPPLIER_PROPERTIES,
    .index({QStringLiteral("companyID")})
    .index({QStringLiteral("companyID"), QStringLiteral("trashedAt IS NOT NULL")})
    .recordName(QStringLiteral("Der Lieferant")))
#undef TW_CLASS

void Supplier::awakeFromInsert()
{
    // One reading of the clock serves both dates, so a new supplier starts with equal creation and
    // change dates.
    const Date now = Date::now();
    setName(QString());
    setDefaultPaymentTermDays(0);
    setCreatedAt(now);
    setUpdatedAt(now);
}

bool Supplier::isTrashed() const
{
    return trashedAt().has_value();
}

QString Supplier::cityLine() const
{
    QStringList parts;
    // Joining only the parts that are left keeps stray spaces out: without a postal code the
    // result is "Berlin", not " Berlin".
    for (const std::optional<QString> &part : {postalCode(), city()}) {
        const QString trimmed = TextTrimming::trimmedBlanks(part.value_or(QString()));
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QLatin1Char(' '));
}

QString Supplier::addressLines(const QString &homeCountryCode) const
{
    QStringList candidates = {TextTrimming::trimmed(name()), addressLine2().value_or(QString()),
                              street().value_or(QString()), cityLine()};
    const QString code = TextTrimming::trimmedBlanks(countryCode().value_or(QString())).toUpper();
    // Both codes are compared in upper case, so a stored "de" with the home country "DE" adds no
    // line.
    if (!code.isEmpty() && code != homeCountryCode.toUpper())
        candidates.append(code);
    QStringList lines;
    for (const QString &candidate : std::as_const(candidates)) {
        // Street and additional line come in untrimmed, so a street of blanks is recognised as
        // empty only here.
        const QString line = TextTrimming::trimmedBlanks(candidate);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

bool Supplier::matchesSearch(const QString &query) const
{
    const QString trimmed = TextTrimming::trimmedBlanks(query);
    if (trimmed.isEmpty())
        return true;
    const QString folded = StringFolding::fold(trimmed, Predicate::CaseInsensitive);
    auto contains = [](const QString &text, const QString &part) {
        return StringFolding::fold(text, Predicate::CaseInsensitive).contains(part);
    };
    const QString texts[] = {TextTrimming::trimmed(name()), cityLine(), email().value_or(QString()),
                             vatID().value_or(QString()), taxNumber().value_or(QString())};
    for (const QString &text : texts) {
        if (contains(text, folded))
            return true;
    }
    // An IBAN is found whether it was typed in groups of four or without blanks.
    const QString compactQuery = withoutSpaces(trimmed);
    // Every text contains the empty string, so an empty compact query would match all suppliers.
    if (compactQuery.isEmpty())
        return false;
    return contains(withoutSpaces(iban().value_or(QString())), StringFolding::fold(compactQuery, Predicate::CaseInsensitive));
}

QList<Expense *> Supplier::activeExpenses() const
{
    QList<Expense *> live;
    for (Expense *expense : expenses()) {
        if (!expense->isTrashed())
            live.append(expense);
    }
    // Expenses with equal invoice and creation dates may come in either order, as std::sort is not
    // stable.
    std::sort(live.begin(), live.end(), [](const Expense *a, const Expense *b) {
        if (a->invoiceDate() != b->invoiceDate())
            return a->invoiceDate() > b->invoiceDate();
        return a->createdAt() > b->createdAt();
    });
    return live;
}

bool Supplier::hasLiveExpenses() const
{
    const QList<Expense *> all = expenses();
    return std::any_of(all.cbegin(), all.cend(), [](const Expense *expense) { return !expense->isDeleted(); });
}
