// The payment state of a document.
#include "payments/DocumentPaymentState.h"

#include "payments/ArchivedPaymentState.h"
#include "payments/InvoicePaymentLedger.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/PropertyList.h"
#include "tax/Money.h"

namespace {

// Builds a document's payment state from the archive, the ledger or the invoice's own paid fields,
// and converts it to and from a property list. forInvoice chooses the source, and the amount
// helpers start from its result. Writing and reading use the same literal keys, so a key changed
// on one side only makes stored states unreadable or loses a value. Optional values are left out
// when absent and read back as none.
void setOptionalString(plist_t dictionary, const char* key, const std::optional<QString>& value)
{
    if (value)
        plist_dict_set_item(dictionary, key, PropertyList::newString(*value));
}

// Date, amount and kind are required, and a line lacking one of them is refused. Method and reason
// may be missing.
std::optional<DocumentPaymentState::Line> lineFromPropertyList(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    const std::optional<Date> date = PropertyList::date(plist_dict_get_item(node, "date"));
    const std::optional<double> amount = PropertyList::real(plist_dict_get_item(node, "amount"));
    const std::optional<QString> kind = PropertyList::string(plist_dict_get_item(node, "kindRaw"));
    if (!date || !amount || !kind)
        return std::nullopt;
    return DocumentPaymentState::Line { *date, *amount, *kind,
        PropertyList::string(plist_dict_get_item(node, "methodRaw")),
        PropertyList::string(plist_dict_get_item(node, "reasonRaw")) };
}

} // namespace

const DocumentPaymentState& DocumentPaymentState::empty()
{
    static const DocumentPaymentState state;
    return state;
}

DocumentPaymentState DocumentPaymentState::forInvoice(const Invoice& invoice, const EInvoiceAmounts& amounts)
{
    if (invoice.documentType().isOrdinaryInvoice()) {
        if (invoice.isIssued()) {
            // For an issued invoice the sealed state wins over the current rows. If none can be
            // read, the ledger below answers instead.
            if (std::optional<DocumentPaymentState> sealed = ArchivedPaymentState::load(invoice))
                return *sealed;
        }
        return fromLedger(InvoicePaymentLedger(invoice, amounts));
    }

    // Cancellations, credit notes and corrections keep no entries of their own.
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    // The paid date counts only while the status is draft or unreadable. A sent credit note with a
    // paid date is therefore not settled, whereas a draft with one is.
    const bool settled = status == DocumentStatus::paid
        || ((!status || *status == DocumentStatus::draft) && invoice.paidDate().has_value());
    if (!settled)
        return empty();
    DocumentPaymentState state;
    state.isSettled = true;
    state.settledDate = invoice.paidDate();
    state.methodRaw = invoice.paidMethodRaw();
    return state;
}

DocumentPaymentState DocumentPaymentState::fromLedger(const InvoicePaymentLedger& ledger)
{
    if (!ledger.requestsPayment)
        return empty();
    DocumentPaymentState state;
    for (const InvoicePaymentLedger::Entry& entry : ledger.entries) {
        state.lines.append({ entry.date, entry.amount, entry.kind.rawValue(),
            entry.method ? std::optional<QString>(entry.method->rawValue()) : std::nullopt,
            entry.reason ? std::optional<QString>(entry.reason->rawValue()) : std::nullopt });
    }
    state.isSettled = ledger.isSettled();
    state.settledDate = ledger.settledDate();
    // The method is filled in only for a settled document, and stays none when the ledger reports
    // no common method.
    if (state.isSettled) {
        const std::optional<PaymentMethod> method = ledger.commonPaymentMethod();
        state.methodRaw = method ? std::optional<QString>(method->rawValue()) : std::nullopt;
    }
    // One payment of 119 that settles the invoice needs no list. Two payments of 50 and 69 get
    // one, as does a single partial payment, provided the entries are stored and no legacy mark is
    // set.
    const bool singleFullPayment = ledger.entries.size() == 1 && ledger.entries.first().isPayment() && state.isSettled;
    state.showsList = ledger.hasStoredEntries() && !ledger.legacyMark && !singleFullPayment;
    return state;
}

// Adds lines of every kind, settlements included. Rounding once at the end removes binary residue,
// so 0.1 + 0.2 gives 0.3.
double DocumentPaymentState::paidTotal() const
{
    double sum = 0;
    for (const Line& line : lines)
        sum += line.amount;
    return Money::roundedToCents(sum);
}

double DocumentPaymentState::openAmount(double due, const Invoice& invoice)
{
    const DocumentPaymentState state = forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
    if (state.isSettled)
        return due;
    // Rounded before the comparison, so a residue below half a cent does not count as open. With
    // 119 due, 50 paid leaves 69, and 130 paid gives 0 rather than -11.
    const double open = Money::roundedToCents(due - state.paidTotal());
    return open > 0 ? open : 0.0;
}

EInvoiceAmounts DocumentPaymentState::amountsWithPayments(const Invoice& invoice)
{
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    // The same amounts feed the ledger and the result, so both rest on one calculation.
    const DocumentPaymentState state = forInvoice(invoice, amounts);
    return amounts.withPaymentState(state.isSettled, state.paidTotal());
}

// The caller owns the returned tree and must free it or hand it to a container, as the archive
// code and toBinaryPropertyList do.
plist_t DocumentPaymentState::toPropertyList() const
{
    plist_t dictionary = plist_new_dict();
    plist_t array = plist_new_array();
    for (const Line& line : lines) {
        plist_t entry = plist_new_dict();
        plist_dict_set_item(entry, "date", PropertyList::newDate(line.date));
        plist_dict_set_item(entry, "amount", plist_new_real(line.amount));
        plist_dict_set_item(entry, "kindRaw", PropertyList::newString(line.kindRaw));
        setOptionalString(entry, "methodRaw", line.methodRaw);
        setOptionalString(entry, "reasonRaw", line.reasonRaw);
        // The array takes over the entry here and the dictionary takes over the array below, so
        // freeing the root frees everything.
        plist_array_append_item(array, entry);
    }
    plist_dict_set_item(dictionary, "lines", array);
    plist_dict_set_item(dictionary, "isSettled", plist_new_bool(isSettled));
    if (settledDate)
        plist_dict_set_item(dictionary, "settledDate", PropertyList::newDate(*settledDate));
    setOptionalString(dictionary, "methodRaw", methodRaw);
    plist_dict_set_item(dictionary, "showsList", plist_new_bool(showsList));
    return dictionary;
}

std::optional<DocumentPaymentState> DocumentPaymentState::fromPropertyList(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    const plist_t array = plist_dict_get_item(node, "lines");
    const std::optional<bool> settled = PropertyList::boolean(plist_dict_get_item(node, "isSettled"));
    const std::optional<bool> showsList = PropertyList::boolean(plist_dict_get_item(node, "showsList"));
    // The array type is confirmed before its size is read. Both flags are required, since a
    // guessed value could present an open document as settled.
    if (!PropertyList::isArray(array) || !settled || !showsList)
        return std::nullopt;
    DocumentPaymentState state;
    const uint32_t count = plist_array_get_size(array);
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<Line> line = lineFromPropertyList(plist_array_get_item(array, i));
        // One unreadable line rejects the whole state; skipping it would make the paid total wrong
        // without notice.
        if (!line)
            return std::nullopt;
        state.lines.append(*line);
    }
    state.isSettled = *settled;
    // Date and method are optional: a missing one reads as none and does not reject the state.
    state.settledDate = PropertyList::date(plist_dict_get_item(node, "settledDate"));
    state.methodRaw = PropertyList::string(plist_dict_get_item(node, "methodRaw"));
    state.showsList = *showsList;
    return state;
}

QByteArray DocumentPaymentState::toBinaryPropertyList() const
{
    // The Node owns the tree and frees it once the bytes have been produced.
    const PropertyList::Node node(toPropertyList());
    return PropertyList::toBinary(node.get());
}

std::optional<DocumentPaymentState> DocumentPaymentState::fromBinaryPropertyList(const QByteArray& bytes)
{
    const PropertyList::Node node = PropertyList::fromBinary(bytes);
    // Bytes that do not parse give none, the same answer as a list of the wrong shape.
    return node ? fromPropertyList(node.get()) : std::nullopt;
}
