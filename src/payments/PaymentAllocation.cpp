// Receipts, due categories, the cent split and the payment and refund events of invoices.
#include "payments/PaymentAllocation.h"

#include "payments/InvoicePaymentLedger.h"
#include "payments/PaymentAllocationLookup.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using Money::roundedToCents;
using Money::wholeCents;

namespace {

// A receipt before the cap: its place in the ledger orders receipts of one day.
struct Candidate
{
    Date date;
    qint64 position = 0;
    // Integer cents keep the cap and the running remainder exact; amounts turn back into doubles
    // only when a receipt is built.
    qint64 cents = 0;
    std::optional<PaymentMethod> method;
    PaymentEvent::Source source;
};

// A part must lie between zero and its weight, on the weight's own side: a weight of -50 accepts
// -50 to 0, and a weight of 0 accepts only 0.
bool withinWeight(qint64 part, qint64 weight)
{
    return weight >= 0 ? part >= 0 && part <= weight : part <= 0 && part >= weight;
}

// A due of 0 gives 0 instead of a division by zero, and anything beyond the due counts as 1.
// Callers pass the absolute due, so the sign of a refund document does not matter here.
double fraction(double covered, double due)
{
    return due == 0 ? 0 : std::min(covered / due, 1.0);
}

// The shares of each amount over the document's due categories, when the lookup's reader asks for them;
// an empty list for each amount otherwise.
QList<QList<PaymentShare>> sharesFor(const QList<double>& amounts, const Invoice& document,
    const EInvoiceAmounts& documentAmounts, const PaymentAllocationLookup& lookup)
{
    // One empty list per amount keeps the result as long as the input, because the callers read
    // split[i] without a check.
    if (!lookup.splitsByCategory)
        return QList<QList<PaymentShare>>(amounts.size());
    return PaymentAllocation::shares(amounts, PaymentAllocation::dueCategories(document, &documentAmounts));
}

QString allocationIdText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

bool PaymentAllocation::mayReceiveWithin(const Invoice& invoice, const Date& start, const Date& end)
{
    // The range is half-open, so a date equal to the end belongs to the next range and adjoining
    // periods do not both claim it.
    const auto inside = [&start, &end](const Date& date) { return !(date < start) && date < end; };
    // Receipts come from the ledger's entries (payment rows, or one derived from the paid date or
    // the invoice date) and from a legacy mark (the paid date or the invoice date).
    if (inside(invoice.invoiceDate()))
        return true;
    if (const std::optional<Date> paid = invoice.paidDate(); paid && inside(*paid))
        return true;
    const QList<InvoicePayment*> rows = invoice.payments();
    return std::any_of(rows.cbegin(), rows.cend(),
        [&inside](const InvoicePayment* row) { return !row->isDeleted() && inside(row->date()); });
}

// Sorts the ledger's entries into money received and settlements, lowers the cap by the
// settlements, then hands the cap out to the candidates one after another.
QList<PaymentAllocation::Receipt> PaymentAllocation::receipts(
    const Invoice& invoice, const InvoicePaymentLedger* ledger)
{
    if (!invoice.documentType().isOrdinaryInvoice())
        return {};
    // Declared outside the branch because the ledger pointer refers to it until the function
    // returns.
    std::optional<InvoicePaymentLedger> built;
    if (!ledger) {
        built.emplace(invoice, EInvoiceAmounts::forInvoice(invoice));
        ledger = &*built;
    }

    qint64 nonCash = 0;
    // A handful per invoice: kept on the stack, as this runs for every invoice a report counts.
    QVarLengthArray<Candidate, 4> candidates;
    for (qsizetype i = 0; i < ledger->entries.size(); ++i) {
        const InvoicePaymentLedger::Entry& entry = ledger->entries[i];
        // A settlement for fees stays a receipt, while other settlements only lower the cap. With
        // 1000 due, a settlement of 20 for another reason and a payment of 980, the cap is 980 and
        // the payment fits exactly.
        const bool fee = entry.isSettlement() && entry.reason == SettlementReason::fees;
        if (entry.isSettlement() && !fee)
            nonCash += wholeCents(entry.amount);
        else
            candidates.append(
                { entry.date, i, wholeCents(entry.amount), entry.method, PaymentEvent::Source::entry(entry.id) });
    }
    // The lower bound of 0 means that a negative due, or settlements above the due, leave no
    // receipts at all.
    const qint64 cap = std::max<qint64>(0, wholeCents(ledger->amountDue) - nonCash);

    if (const auto& mark = ledger->legacyMark) {
        qint64 others = 0;
        for (const Candidate& candidate : candidates)
            others += candidate.cents;
        // A mark without an amount stands for whatever the other candidates leave of the cap: with
        // a cap of 500 and payments of 200 it counts as 300, and with payments above the cap as 0.
        const qint64 cents = mark->amount ? wholeCents(*mark->amount) : std::max<qint64>(0, cap - others);
        // The largest position puts the mark behind the ledger entries of the same day, so
        // recorded payments use up the cap first.
        candidates.append({ mark->date.value_or(invoice.invoiceDate()), std::numeric_limits<qint64>::max(), cents,
            mark->method, PaymentEvent::Source::legacyMark() });
        // Sorting is needed only because the mark was appended at the end; without a mark the
        // ledger's own order stands.
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.date != b.date ? a.date < b.date : a.position < b.position;
        });
    }

    QList<Receipt> result;
    qint64 remaining = cap;
    for (const Candidate& candidate : candidates) {
        // The receipt that crosses the cap is shortened and later ones drop out: a cap of 100 with
        // payments of 80 and 50 gives 80 and 20. Candidates of zero or less are skipped and do not
        // give anything back to the remainder.
        const qint64 taken = std::min(candidate.cents, remaining);
        if (taken <= 0)
            continue;
        result.append({ candidate.date, double(taken) / 100, candidate.method, candidate.source });
        remaining -= taken;
    }
    return result;
}

// Starts from the document's gross and tax per category, then takes off the deducted deposits. A
// category of 1190 with 190 tax and a deposit of 300 net plus 57 VAT leaves 833 with 133 tax.
QList<PaymentAllocation::DueCategory> PaymentAllocation::dueCategories(
    const Invoice& invoice, const EInvoiceAmounts* amounts)
{
    std::optional<EInvoiceAmounts> computed;
    if (!amounts) {
        computed = EInvoiceAmounts::forInvoice(invoice);
        amounts = &*computed;
    }
    QList<DueCategory> result;
    for (const EInvoiceAmounts::Category& category : amounts->categories)
        result.append(
            { category.rate, category.categoryCode, roundedToCents(category.basis() + category.tax), category.tax });

    if (!invoice.subtractsDepositDeductions())
        return result;
    for (const DepositDeduction& deduction : invoice.depositDeductions()) {
        for (const DepositDeduction::VatLine& line : deduction.vatBreakdown) {
            const double gross = roundedToCents(line.net + line.vat);
            // Matching goes by rate alone, with a tolerance for floating-point values; the first
            // category with that rate takes the deduction whatever its code.
            const auto match = std::find_if(result.begin(), result.end(),
                [&](const DueCategory& category) { return std::fabs(category.rate - line.rate) < 0.00001; });
            if (match != result.end()) {
                match->gross = roundedToCents(match->gross - gross);
                match->tax = roundedToCents(match->tax - line.vat);
            } else {
                // A deposit rate the document does not have becomes a negative category of its
                // own, so the sum over all categories still falls by the full deduction.
                result.append(
                    { line.rate, line.rate > 0 ? QStringLiteral("S") : QStringLiteral("Z"), -gross, -line.vat });
            }
        }
    }
    return result;
}

// The parts add up to the amount only while it is smaller than the total weight and has the same
// sign. Weights may be of mixed sign, as deducted deposits can make a category negative.
QList<qint64> PaymentAllocation::splitCents(qint64 amount, const QList<qint64>& weights)
{
    const qsizetype count = weights.size();
    QList<qint64> parts(count, 0);
    if (count == 0)
        return parts;
    const qint64 total = std::accumulate(weights.cbegin(), weights.cend(), qint64(0));
    // An amount against the direction of the total, or a total of 0, has no proportion to follow
    // and is left unassigned.
    if (amount == 0 || total == 0 || (amount < 0) != (total < 0))
        return parts;
    // An amount at or beyond the total fills each weight exactly; the excess is dropped, so 120
    // over weights of 60 and 40 gives 60 and 40.
    if (std::llabs(amount) >= std::llabs(total))
        return weights;
    // Less than the one weight: all of it goes there, as the general way below would give it.
    if (count == 1)
        return { amount };

    QVarLengthArray<double, 8> remainders(count);
    qint64 assigned = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double raw = double(weights[i]) * double(amount) / double(total);
        // Truncating towards zero keeps positive and negative parts alike inside their weights.
        // For 100 over 333, 333 and 334 the raw values 33.3, 33.3 and 33.4 become 33 each, and the
        // one cent left goes to the third.
        parts[i] = qint64(std::trunc(raw));
        remainders[i] = raw - double(parts[i]);
        assigned += parts[i];
    }
    qint64 left = amount - assigned;
    // The left-over can be negative, for a negative amount or mixed weights; cents are then taken
    // away one by one instead of added.
    const qint64 step = left > 0 ? 1 : -1;

    QVarLengthArray<qsizetype, 8> order(count);
    std::iota(order.begin(), order.end(), 0);
    // The part that truncation moved furthest against the step comes first. The stable sort is
    // what gives ties to the lower index.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return step > 0 ? remainders[a] > remainders[b] : remainders[a] < remainders[b];
    });
    for (qsizetype index : order) {
        if (left == 0)
            break;
        // The check skips weights that are already full, and those of 0, which must not receive a
        // cent.
        if (withinWeight(parts[index] + step, weights[index])) {
            parts[index] += step;
            left -= step;
        }
    }
    // Picks up cents the ranked pass could not place because weights were full; here one weight
    // may take several, from the first index on.
    for (qsizetype index = 0; index < count && left != 0; ++index) {
        while (left != 0 && withinWeight(parts[index] + step, weights[index])) {
            parts[index] += step;
            left -= step;
        }
    }
    return parts;
}

// Amounts are worked through in order, and each one sees what the earlier ones have left open.
// Reordering them therefore changes the shares of the single amounts.
QList<QList<PaymentShare>> PaymentAllocation::shares(const QList<double>& amounts, const QList<DueCategory>& categories)
{
    QList<QList<PaymentShare>> result;
    result.reserve(amounts.size());
    if (categories.isEmpty()) {
        for (qsizetype i = 0; i < amounts.size(); ++i)
            result.append(QList<PaymentShare>());
        return result;
    }
    const qsizetype count = categories.size();
    // One or two categories for nearly every invoice: the running sums stay on the stack.
    QVarLengthArray<qint64, 8> gross(count);
    QVarLengthArray<qint64, 8> tax(count);
    qint64 grossSum = 0;
    for (qsizetype c = 0; c < count; ++c) {
        gross[c] = wholeCents(categories[c].gross);
        tax[c] = wholeCents(categories[c].tax);
        grossSum += gross[c];
    }
    // Amounts are used by magnitude and take their sign from the document, so a credit note with a
    // negative gross gets negative shares. Without this, splitCents would assign nothing.
    const qint64 direction = grossSum < 0 ? -1 : 1;
    QVarLengthArray<qint64, 8> allocatedGross(count, 0);
    QVarLengthArray<qint64, 8> allocatedTax(count, 0);

    for (double amount : amounts) {
        // Splitting over what is still open, not over the original gross, makes up for earlier
        // rounding: the amount that completes the document fills each category exactly.
        QList<qint64> open(count);
        for (qsizetype c = 0; c < count; ++c)
            open[c] = gross[c] - allocatedGross[c];
        const QList<qint64> parts = splitCents(direction * std::llabs(wholeCents(amount)), open);
        // This must be known across all categories before the tax loop starts, which is why the
        // two loops are separate.
        bool fullyAllocated = true;
        for (qsizetype c = 0; c < count; ++c) {
            allocatedGross[c] += parts[c];
            fullyAllocated = fullyAllocated && allocatedGross[c] == gross[c];
        }
        QList<PaymentShare> amountShares;
        amountShares.reserve(count);
        for (qsizetype c = 0; c < count; ++c) {
            qint64 target;
            // The tax share is the difference between two rounded running totals. With gross 119
            // and tax 19, a receipt of 50 brings the tax to 7.98, and one of 69 brings it to 19, a
            // share of 11.02. Rounding each share alone could miss the total by a cent.
            if (gross[c] != 0)
                target = qint64(std::round(double(allocatedGross[c]) * double(tax[c]) / double(gross[c])));
            else
                target = fullyAllocated ? tax[c] : 0;
            // A category with a gross of 0 has no ratio, so its tax is handed out in one piece
            // with the amount that completes the document; afterwards the difference is 0.
            const qint64 taxShare = target - allocatedTax[c];
            allocatedTax[c] = target;
            amountShares.append(
                { categories[c].rate, categories[c].categoryCode, double(parts[c]) / 100, double(taxShare) / 100 });
        }
        result.append(amountShares);
    }
    return result;
}

QList<PaymentEvent> PaymentAllocation::paymentEvents(const Invoice& invoice, PaymentAllocationLookup& lookup)
{
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    const InvoicePaymentLedger ledger(invoice, amounts);
    // Handing over the ledger saves building it a second time; it is used only if the receipts are
    // not cached yet.
    const QList<Receipt> received = lookup.receipts(invoice, &ledger);
    if (received.isEmpty())
        return {};
    QList<double> receiptAmounts;
    for (const Receipt& receipt : received)
        receiptAmounts.append(receipt.amount);
    const QList<QList<PaymentShare>> split = sharesFor(receiptAmounts, invoice, amounts, lookup);

    QList<PaymentEvent> events;
    // Each event carries the stretch of the due it covers: with 200 due, receipts of 50 and 150
    // cover 0 to 0.25 and 0.25 to 1.
    const double due = std::fabs(ledger.amountDue);
    double before = 0;
    for (qsizetype i = 0; i < received.size(); ++i) {
        const Receipt& receipt = received[i];
        events.append({ &invoice, receipt.date, receipt.amount, split[i], receipt.method, receipt.source,
            fraction(before, due), fraction(before + receipt.amount, due) });
        before += receipt.amount;
    }
    return events;
}

// Works out all refund documents of the original in one go, because what one document can return
// depends on what the earlier ones have used up. The result is kept under the original's id, and
// each document picks its own events from it.
QList<PaymentEvent> PaymentAllocation::refundEvents(const Invoice& invoice, PaymentAllocationLookup& lookup)
{
    const std::optional<QUuid> originalID = invoice.originalInvoiceID();
    ObjectContext* context = invoice.managedObjectContext();
    if (!originalID || !context)
        return {};
    const auto known = lookup.refundsByOriginal.constFind(*originalID);
    // An empty list comes back for a document that had nothing to refund, since only documents
    // with pieces are entered.
    if (known != lookup.refundsByOriginal.cend())
        return known->value(invoice.id());

    QHash<QUuid, QList<PaymentEvent>> eventsByDocument;
    const Invoice* original = Invoice::fetch(*originalID, *context);
    if (!original || original->isDeleted()) {
        // The empty result is stored as well, so the other refund documents of a missing original
        // do not fetch it again.
        lookup.refundsByOriginal.insert(*originalID, eventsByDocument);
        return {};
    }

    const QList<Receipt> received = lookup.receipts(*original);
    QList<qint64> remaining;
    for (const Receipt& receipt : received)
        remaining.append(wholeCents(receipt.amount));
    // The cursor and the remaining cents live outside the document loop, so the documents share
    // one supply. With receipts of 100 and 50, a first credit note of 120 takes 100 and 20, and a
    // second of 60 finds only 30.
    qsizetype cursor = 0;

    for (const Invoice* document : refundDocuments(*originalID, &invoice, *context)) {
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*document);
        const double due = InvoicePaymentLedger::amountDueOf(*document, amounts);
        qint64 open = std::llabs(wholeCents(due));
        if (open < 1)
            continue;
        QList<std::pair<Date, qint64>> pieces;
        while (open >= 1 && cursor < received.size()) {
            if (remaining[cursor] > 0) {
                const qint64 taken = std::min(remaining[cursor], open);
                // Money cannot go back before it came in or before the refund document exists, so
                // the later of the two dates counts.
                pieces.append({ std::max(received[cursor].date, document->invoiceDate()), taken });
                remaining[cursor] -= taken;
                open -= taken;
            }
            // The cursor moves on only when a receipt is used up; a partly used one stays for the
            // next document.
            if (remaining[cursor] <= 0)
                ++cursor;
        }
        if (pieces.isEmpty())
            continue;
        QList<double> pieceAmounts;
        for (const auto& piece : pieces)
            pieceAmounts.append(double(piece.second) / 100);
        const QList<QList<PaymentShare>> split = sharesFor(pieceAmounts, *document, amounts, lookup);
        // Pieces are positive up to here; the sign turns the event amount negative for a document
        // with a negative due, while the covered fractions keep using magnitudes.
        const double sign = due < 0 ? -1 : 1;
        const double documentDue = std::fabs(due);
        double before = 0;
        QList<PaymentEvent> events;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            events.append({ document, pieces[i].first, sign * pieceAmounts[i], split[i], std::nullopt,
                PaymentEvent::Source::refund(document->id()), fraction(before, documentDue),
                fraction(before + pieceAmounts[i], documentDue) });
            before += pieceAmounts[i];
        }
        eventsByDocument.insert(document->id(), events);
    }
    lookup.refundsByOriginal.insert(*originalID, eventsByDocument);
    return eventsByDocument.value(invoice.id());
}

// The order of the result decides which document gets the receipts first, so it has to be the same
// on each run.
QList<Invoice*> PaymentAllocation::refundDocuments(
    const QUuid& originalID, const Invoice* including, ObjectContext& context)
{
    const auto fetched = context.fetch<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("originalInvoiceID"), originalID)
            && (Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("cancellation"))
                || Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("creditNote")))));
    QList<Invoice*> documents;
    // A failed fetch is not reported; the list then holds just the including document, if there is
    // one.
    if (fetched.ok()) {
        static const QStringList issued = { QStringLiteral("sent"), QStringLiteral("paid"), QStringLiteral("overdue"),
            QStringLiteral("cancelled") };
        for (Invoice* document : fetched.value()) {
            if (document->isDeleted() || !issued.contains(document->statusRaw()))
                continue;
            // A document in the trash takes no part in the refunds unless it is the very one being
            // asked about.
            if (document->trashedAt() && document != including)
                continue;
            documents.append(document);
        }
    }
    // The including document is added even if its status or the query left it out, so that it has
    // a place in the order.
    if (including && !documents.contains(including))
        documents.append(const_cast<Invoice*>(including));
    std::stable_sort(documents.begin(), documents.end(), [](const Invoice* a, const Invoice* b) {
        if (a->invoiceDate() != b->invoiceDate())
            return a->invoiceDate() < b->invoiceDate();
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        // The id is the last resort when both date and creation time agree, so ties do not depend
        // on the fetch order.
        return allocationIdText(a->id()) < allocationIdText(b->id());
    });
    return documents;
}

QList<PaymentAllocation::DueCategory> PaymentAllocation::receiptsByCategory(const Invoice& invoice)
{
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    const QList<DueCategory> due = dueCategories(invoice, &amounts);
    QList<DueCategory> result;
    // The zeroed copy keeps the order of the due categories, because the shares below are added by
    // index.
    for (const DueCategory& category : due)
        result.append({ category.rate, category.categoryCode, 0, 0 });
    QList<double> receiptAmounts;
    for (const Receipt& receipt : receipts(invoice))
        receiptAmounts.append(receipt.amount);
    for (const QList<PaymentShare>& amountShares : shares(receiptAmounts, due)) {
        for (qsizetype c = 0; c < amountShares.size(); ++c) {
            // Rounding after each addition stops floating-point errors from building up over many
            // receipts.
            result[c].gross = roundedToCents(result[c].gross + amountShares[c].gross);
            result[c].tax = roundedToCents(result[c].tax + amountShares[c].tax);
        }
    }
    return result;
}
