// The readable change history of an expense.
#include "expenses/ExpenseChangeFormatter.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseNoticeTexts.h"

#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "format/ByteCountText.h"
#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "model/Expense.h"
#include "model/ExpenseChange.h"
#include "model/IBANChecks.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/VATRate.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Turns the stored change rows of an expense into titled entries with readable before and after
// texts. The rows are ordered first, then each is split into an "@" event or a field change; a
// field change takes its title from the label table and both values from valueText(), which picks
// the form by field key. The label table and the key sets are built on first use and only read
// afterwards. An unknown key, or a date, amount or code that cannot be read, passes through as
// stored, while VAT lines and document snapshots that do not decode yield no text.
const QHash<QString, QString>& labelKeys()
{
    static const QHash<QString, QString> keys = {
        { QStringLiteral("internalNumber"), QStringLiteral("expense.field.internalNumber") },
        { QStringLiteral("documentKindRaw"), QStringLiteral("expense.field.documentKind") },
        { QStringLiteral("typeCode"), QStringLiteral("expense.field.typeCode") },
        { QStringLiteral("supplierInvoiceNumber"), QStringLiteral("expense.field.supplierInvoiceNumber") },
        { QStringLiteral("invoiceDate"), QStringLiteral("expense.field.invoiceDate") },
        { QStringLiteral("receivedDate"), QStringLiteral("expense.field.receivedDate") },
        { QStringLiteral("serviceDate"), QStringLiteral("expense.field.serviceDate") },
        { QStringLiteral("servicePeriodStart"), QStringLiteral("expense.field.servicePeriodStart") },
        { QStringLiteral("servicePeriodEnd"), QStringLiteral("expense.field.servicePeriodEnd") },
        { QStringLiteral("dueDate"), QStringLiteral("expense.field.dueDate") },
        { QStringLiteral("currencyCode"), QStringLiteral("expense.field.currency") },
        { QStringLiteral("netTotal"), QStringLiteral("expense.field.net") },
        { QStringLiteral("vatTotal"), QStringLiteral("expense.field.vat") },
        { QStringLiteral("grossTotal"), QStringLiteral("expense.field.gross") },
        { QStringLiteral("grossInBaseCurrencyValue"), QStringLiteral("expense.field.grossInBaseCurrency") },
        { QStringLiteral("vatLinesData"), QStringLiteral("expense.field.vatLines") },
        { QStringLiteral("taxTreatmentRaw"), QStringLiteral("expense.field.taxTreatment") },
        { QStringLiteral("ownSmallBusiness"), QStringLiteral("expense.field.ownSmallBusiness") },
        { QStringLiteral("inputTaxFlatRate"), QStringLiteral("expense.field.inputTaxFlatRate") },
        { QStringLiteral("categoryKey"), QStringLiteral("expense.field.category") },
        { QStringLiteral("paymentStatusRaw"), QStringLiteral("expense.field.paymentStatus") },
        { QStringLiteral("paidDate"), QStringLiteral("expense.field.paidDate") },
        { QStringLiteral("paymentMethodRaw"), QStringLiteral("expense.field.paymentMethod") },
        { QStringLiteral("supplierIBAN"), QStringLiteral("expense.field.iban") },
        { QStringLiteral("supplierBIC"), QStringLiteral("expense.field.bic") },
        { QStringLiteral("paymentReference"), QStringLiteral("expense.field.paymentReference") },
        { QStringLiteral("precedingInvoiceNumber"), QStringLiteral("expense.field.precedingInvoiceNumber") },
        { QStringLiteral("sellerName"), QStringLiteral("expense.field.sellerName") },
        { QStringLiteral("sellerVATID"), QStringLiteral("expense.field.sellerVATID") },
        { QStringLiteral("notes"), QStringLiteral("expense.field.notes") },
        { QStringLiteral("supplier"), QStringLiteral("expense.field.supplier") },
        { QStringLiteral("trashedAt"), QStringLiteral("expense.field.trashedAt") },
    };
    return keys;
}

// Works for a vocabulary type that offers fromRawValue() and localizedName(); a raw value the type
// does not know is returned unchanged, so a row is not lost over it.
template <typename Vocabulary> QString vocabularyName(const QString& raw)
{
    const std::optional<Vocabulary> value = Vocabulary::fromRawValue(raw);
    return value ? value->localizedName() : raw;
}

} // namespace

// The keys whose stored text valueText() parses as an ISO moment. A date field missing from this
// set would be shown in its raw stored form.
const QSet<QString>& ExpenseChangeFormatter::dateKeys()
{
    static const QSet<QString> keys = { QStringLiteral("invoiceDate"), QStringLiteral("receivedDate"),
        QStringLiteral("serviceDate"), QStringLiteral("servicePeriodStart"), QStringLiteral("servicePeriodEnd"),
        QStringLiteral("dueDate"), QStringLiteral("paidDate"), QStringLiteral("trashedAt") };
    return keys;
}

// The converted gross belongs here as well, although entry() hands it a different currency than
// the other three.
const QSet<QString>& ExpenseChangeFormatter::amountKeys()
{
    static const QSet<QString> keys = { QStringLiteral("netTotal"), QStringLiteral("vatTotal"),
        QStringLiteral("grossTotal"), QStringLiteral("grossInBaseCurrencyValue") };
    return keys;
}

QList<ExpenseChangeFormatter::Entry> ExpenseChangeFormatter::entries(const Expense& expense, CompanyCountry country)
{
    // The order inside one save comes from sortedChangeLog() and survives only because the sort
    // that follows is stable; a plain std::sort could mix rows with an equal changedAt.
    QList<ExpenseChange*> rows = expense.sortedChangeLog();
    // Latest save first; the rows of one save keep their order, events before fields.
    std::stable_sort(rows.begin(), rows.end(),
        [](const ExpenseChange* a, const ExpenseChange* b) { return a->changedAt() > b->changedAt(); });
    QList<Entry> result;
    result.reserve(rows.size());
    for (const ExpenseChange* row : std::as_const(rows))
        result.append(entry(*row, expense.currencyCode(), country));
    return result;
}

// Events fill at most one side: an added document only the after text, a removed one only the
// before text, the lock neither. A key with "@" that is not among the three is handled as an
// ordinary field, and a row without a key as a field with an empty name.
ExpenseChangeFormatter::Entry ExpenseChangeFormatter::entry(
    const ExpenseChange& row, const QString& currency, CompanyCountry country)
{
    Entry entry;
    entry.id = row.id();
    entry.date = row.changedAt();
    const QString key = row.fieldKey().value_or(QString());
    if (key == QLatin1String("@locked")) {
        entry.title = LocalizedStrings::text(QStringLiteral("expense.history.locked"));
        entry.isEvent = true;
    } else if (key == QLatin1String("@documentAdded")) {
        entry.title = LocalizedStrings::text(QStringLiteral("expense.history.documentAdded"));
        entry.after = documentText(row.valueAfter());
        entry.isEvent = true;
    } else if (key == QLatin1String("@documentRemoved")) {
        entry.title = LocalizedStrings::text(QStringLiteral("expense.history.documentRemoved"));
        entry.before = documentText(row.valueBefore());
        entry.isEvent = true;
    } else {
        // For a dollar expense of a company whose base is the euro, a stored "92.5" reads as 92,50
        // € under this key, but as dollars under grossTotal.
        const QString amountCurrency
            = key == QLatin1String("grossInBaseCurrencyValue") ? ExpenseCompanyRules::baseCurrency(country) : currency;
        entry.title = fieldLabel(key);
        entry.before = valueText(row.valueBefore(), key, amountCurrency, country);
        entry.after = valueText(row.valueAfter(), key, amountCurrency, country);
    }
    return entry;
}

QString ExpenseChangeFormatter::fieldLabel(const QString& fieldKey)
{
    const auto found = labelKeys().constFind(fieldKey);
    return found == labelKeys().constEnd() ? fieldKey : LocalizedStrings::text(*found);
}

// The key decides the form, so the order of the tests does not matter as long as a key belongs to
// one group only. No stored value stays no value, which keeps it apart from a stored empty text.
std::optional<QString> ExpenseChangeFormatter::valueText(
    const std::optional<QString>& stored, const QString& key, const QString& currency, CompanyCountry country)
{
    if (!stored)
        return std::nullopt;
    const QString& s = *stored;
    if (dateKeys().contains(key)) {
        const QDateTime moment = QDateTime::fromString(s, Qt::ISODate);
        if (!moment.isValid())
            return s;
        return DateFormatting::germanDate(Date::fromDateTime(moment));
    }
    if (amountKeys().contains(key)) {
        bool ok = false;
        const double amount = s.toDouble(&ok);
        return ok ? ExpenseAmountFormatter::format(currency, amount) : s;
    }
    if (key == QLatin1String("documentKindRaw"))
        return vocabularyName<ExpenseDocumentKind>(s);
    if (key == QLatin1String("taxTreatmentRaw"))
        return vocabularyName<ExpenseTaxTreatment>(s);
    if (key == QLatin1String("paymentMethodRaw"))
        return vocabularyName<ExpensePaymentMethod>(s);
    if (key == QLatin1String("categoryKey"))
        return vocabularyName<ExpenseCategory>(s);
    if (key == QLatin1String("paymentStatusRaw")) {
        // Only the two known statuses are joined to a text key, giving for example
        // "expense.status.paid"; any other value would form a key that nothing here vouches for.
        if (s == QLatin1String("open") || s == QLatin1String("paid"))
            return LocalizedStrings::text(QStringLiteral("expense.status.") + s);
        return s;
    }
    // Only the exact text "true" reads as yes; every other stored text reads as no.
    if (key == QLatin1String("ownSmallBusiness") || key == QLatin1String("inputTaxFlatRate"))
        return LocalizedStrings::text(
            s == QLatin1String("true") ? QStringLiteral("expense.value.yes") : QStringLiteral("expense.value.no"));
    if (key == QLatin1String("supplierIBAN"))
        return ibanInGroupsOfFour(s);
    if (key == QLatin1String("vatLinesData"))
        return vatLinesText(s, currency, country);
    return s;
}

// A line at 19 % with net 100 and VAT 19 in euros reads "19 %: 100,00 € / 19,00 €". A list that
// decodes but holds no lines gives an empty text, not an absent one.
std::optional<QString> ExpenseChangeFormatter::vatLinesText(
    const QString& stored, const QString& currency, CompanyCountry country)
{
    const std::optional<QList<ExpenseVATLine>> lines = Expense::decodeVATLines(stored.toUtf8());
    if (!lines)
        return std::nullopt;
    QStringList parts;
    for (const ExpenseVATLine& line : *lines) {
        parts.append(VATRate::screenLabel(line.rate, country) + QStringLiteral(": ")
            + ExpenseAmountFormatter::format(currency, line.net) + QStringLiteral(" / ")
            + ExpenseAmountFormatter::format(currency, line.vat));
    }
    return parts.join(QStringLiteral("; "));
}

// The snapshot is a JSON object whose values are all texts, the size included, as in
// {"fileName":"Beleg.pdf","byteSize":"2048"}. Name and size are read independently, so either may
// be missing.
std::optional<QString> ExpenseChangeFormatter::documentText(const std::optional<QString>& snapshot)
{
    if (!snapshot)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(snapshot->toUtf8());
    if (!document.isObject() || document.object().isEmpty())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A single value of another type rejects the whole snapshot, even when the file name itself
    // could be read.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    std::optional<QString> size;
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString byteSize = object.value(QStringLiteral("byteSize")).toString();
    bool ok = false;
    const qint64 bytes = byteSize.toLongLong(&ok);
    // Both tests are needed. The pattern turns away a number with blanks around it, which
    // toLongLong() would accept; ok turns away digits that match but overflow 64 bits. In either
    // case only the size is dropped and the name is still shown.
    if (wholeNumber.match(byteSize).hasMatch() && ok)
        size = ByteCountText::fileStyle(bytes);
    if (object.contains(QStringLiteral("fileName"))) {
        const QString name = object.value(QStringLiteral("fileName")).toString();
        return size ? name + QStringLiteral(" (") + *size + u')' : name;
    }
    // Without a name the size stands alone, and without a usable size either the result is absent.
    return size;
}
