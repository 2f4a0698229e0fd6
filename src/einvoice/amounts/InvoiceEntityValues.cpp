// Derived values of an invoice read from its stored attributes.
#include "einvoice/amounts/InvoiceEntityValues.h"

#include "numbering/vocabulary/DocumentStatus.h"

#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "tax/TaxMode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Turns the stored attributes of an invoice into the values its amounts are computed from: type,
// issued state, deposit deductions, version of the amount rules and sorted lines. The deductions
// sit in one JSON attribute that is decoded again on each call, and their sums count only when the
// stored type subtracts them. A missing or unknown type reads as standard in documentType, while
// the subtraction looks at the stored type and then subtracts nothing. The functions keep no state
// between calls.
std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// Reads one deduction strictly: a single bad VAT line rejects the entire record, so no half-read
// deduction gets into the sums.
std::optional<InvoiceEntityValues::DepositDeduction> decodeRecord(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue number_ = object.value(QLatin1String("number"));
    const QJsonValue breakdown = object.value(QLatin1String("vatBreakdown"));
    const auto date = number(object, "date");
    const auto netTotal = number(object, "netTotal");
    const auto grossTotal = number(object, "grossTotal");
    // number() accepts JSON numbers only, so an amount stored as the string "119.00" fails here
    // instead of reading as 0. A real 0 passes, because the test is on the optional and not on its
    // value.
    if (!id.isString() || !number_.isString() || !breakdown.isArray() || !date || !netTotal || !grossTotal)
        return std::nullopt;
    // QUuid::fromString returns the null UUID for malformed text, so this one test covers a broken
    // id and an id that is itself null.
    const QUuid uuid = QUuid::fromString(id.toString());
    if (uuid.isNull())
        return std::nullopt;
    InvoiceEntityValues::DepositDeduction record;
    record.id = uuid;
    record.number = number_.toString();
    record.date = Date(*date);
    record.netTotal = *netTotal;
    record.grossTotal = *grossTotal;
    for (const QJsonValue& lineValue : breakdown.toArray()) {
        if (!lineValue.isObject())
            return std::nullopt;
        const QJsonObject line = lineValue.toObject();
        const auto rate = number(line, "rate");
        const auto net = number(line, "net");
        const auto vat = number(line, "vat");
        if (!rate || !net || !vat)
            return std::nullopt;
        record.vatBreakdown.append({ *rate, *net, *vat });
    }
    return record;
}

bool isSubtractingType(const std::optional<DocumentType>& type)
{
    return type
        && (*type == DocumentType::cancellation || *type == DocumentType::finalInvoice
            || *type == DocumentType::correction);
}

} // namespace

QList<InvoiceEntityValues::DepositDeduction> InvoiceEntityValues::DepositDeduction::decodeList(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Empty bytes are a parse error for QJsonDocument, so they give an empty list too, as does
    // valid JSON whose root is an object.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<DepositDeduction> result;
    for (const QJsonValue& value : document.array()) {
        const auto record = decodeRecord(value);
        // With three records of which the second is broken the result is empty, not two records,
        // so a sum over it is 0 and never a partial amount.
        if (!record)
            return {};
        result.append(*record);
    }
    return result;
}

// Writes exactly the keys and types that decodeRecord demands; a change on one side must be made
// on the other, or stored deductions read back as empty. The amounts must be finite, since Qt
// writes other numbers as null and decodeRecord refuses those.
QByteArray InvoiceEntityValues::DepositDeduction::encodeList(const QList<DepositDeduction>& deductions)
{
    QJsonArray array;
    for (const DepositDeduction& deduction : deductions) {
        QJsonArray breakdown;
        for (const VatLine& line : deduction.vatBreakdown)
            breakdown.append(QJsonObject { { QStringLiteral("rate"), line.rate }, { QStringLiteral("net"), line.net },
                { QStringLiteral("vat"), line.vat } });
        array.append(QJsonObject {
            { QStringLiteral("id"), deduction.id.toString(QUuid::WithoutBraces).toUpper() },
            { QStringLiteral("number"), deduction.number },
            { QStringLiteral("date"), deduction.date.secondsSinceReference() },
            { QStringLiteral("netTotal"), deduction.netTotal },
            { QStringLiteral("vatBreakdown"), breakdown },
            { QStringLiteral("grossTotal"), deduction.grossTotal },
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<DocumentType> InvoiceEntityValues::storedDocumentType(const Invoice& invoice)
{
    const std::optional<QString> raw = invoice.documentTypeRaw();
    return raw ? DocumentType::fromRawValue(*raw) : std::nullopt;
}

DocumentType InvoiceEntityValues::documentType(const Invoice& invoice)
{
    return storedDocumentType(invoice).value_or(DocumentType(DocumentType::standard));
}

bool InvoiceEntityValues::isIssued(const Invoice& invoice)
{
    return DocumentStatus::fromStored(invoice.statusRaw()).isIssued();
}

QList<InvoiceEntityValues::DepositDeduction> InvoiceEntityValues::depositDeductions(const Invoice& invoice)
{
    const std::optional<QByteArray> json = invoice.depositDeductionsJSON();
    // A missing attribute and an unreadable one look the same to callers: both give an empty list.
    return json ? DepositDeduction::decodeList(*json) : QList<DepositDeduction>();
}

bool InvoiceEntityValues::subtractsDeductions(const Invoice& invoice)
{
    return isSubtractingType(storedDocumentType(invoice)) && !depositDeductions(invoice).isEmpty();
}

double InvoiceEntityValues::subtractedDeductionsGross(const Invoice& invoice)
{
    // The type is tested before the list is decoded, so deductions stored on another type are
    // ignored. Deposits of 119 and 238 give 357 on a final invoice and 0 on a standard one.
    if (!isSubtractingType(storedDocumentType(invoice)))
        return 0;
    double sum = 0;
    for (const DepositDeduction& deduction : depositDeductions(invoice))
        sum += deduction.grossTotal;
    return sum;
}

double InvoiceEntityValues::subtractedDeductionsNet(const Invoice& invoice)
{
    if (!isSubtractingType(storedDocumentType(invoice)))
        return 0;
    double sum = 0;
    for (const DepositDeduction& deduction : depositDeductions(invoice))
        sum += deduction.netTotal;
    return sum;
}

int InvoiceEntityValues::effectiveAmountsVersion(const Invoice& invoice)
{
    const int stored = invoice.amountsVersion();
    if (stored >= 1)
        return stored;
    const bool isDraft = !DocumentStatus::fromStored(invoice.statusRaw()).isIssued();
    // An ordinary draft stored with 0 yields 1, while an issued invoice keeps its 0 and so the
    // rules it was stored under. An unknown status is not issued and counts as a draft here.
    return isDraft && documentType(invoice).isOrdinaryInvoice() ? 1 : stored;
}

bool InvoiceEntityValues::usesGrossPricing(const Invoice& invoice)
{
    // Gross prices alone are not enough: an issued invoice at version 0 gives false, and so does
    // any tax mode other than regular.
    return invoice.pricesIncludeVat() && TaxMode::fromStored(invoice.taxModeRaw()) == TaxMode::regular
        && effectiveAmountsVersion(invoice) > 0;
}

QList<InvoiceLineItem*> InvoiceEntityValues::sortedLineItems(const Invoice& invoice)
{
    QList<InvoiceLineItem*> lines = invoice.lineItems();
    // Sorts a copy of the list, whose pointers still refer to the invoice's own lines. The sort
    // must be stable, as std::sort may reorder lines of equal position.
    std::stable_sort(lines.begin(), lines.end(),
        [](const InvoiceLineItem* a, const InvoiceLineItem* b) { return a->position() < b->position(); });
    return lines;
}

AmountLine InvoiceEntityValues::amountInput(const InvoiceLineItem& line)
{
    const auto* owner = line.invoice();
    // The price flag belongs to the invoice, so a line without one counts as net priced.
    return AmountLine::fromStoredLine(line.quantity(), line.unitPrice(), line.vatRate(), line.vatCategoryRaw(),
        line.discountValue(), line.discountIsPercentage(), line.itemType(), owner && owner->pricesIncludeVat());
}
