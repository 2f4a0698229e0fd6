// The one-time rewrite of stored document totals.
#include "einvoice/amounts/StoredTotalsRepair.h"

#include "einvoice/amounts/EInvoiceAmounts.h"

#include "model/Invoice.h"
#include "model/Quote.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/UserDefaults.h"

#include <cmath>

namespace {

// Writes the totals of the amounts into the document when any stored one is off; true when written.
template <typename Document> bool rewriteTotals(Document& document, const EInvoiceAmounts& amounts)
{
    const double net = amounts.taxBasisTotal();
    const double vat = amounts.taxTotal();
    // Gross is the sum of the two recomputed parts, so after a rewrite the three stored values
    // agree with each other.
    const double gross = net + vat;
    const auto close
        = [](double stored, double computed) { return std::fabs(stored - computed) <= StoredTotalsRepair::tolerance; };
    // One value out of range is enough to rewrite all three: a net of 100.0004 against 100 passes,
    // a VAT of 19.01 against 19.00 does not. A stored NaN fails the comparison and is replaced
    // too.
    if (close(document.netTotal(), net) && close(document.vatTotal(), vat) && close(document.grossTotal(), gross))
        return false;
    document.setNetTotal(net);
    document.setVatTotal(vat);
    document.setGrossTotal(gross);
    return true;
}

// Live documents whose status is none of the given ones: the store hands over only the drafts
// (and documents of an unknown status) instead of every document of many years.
template <typename Status> FetchRequest liveWithStatusOtherThan(FetchRequest request, Status kept)
{
    QList<Predicate> conditions = { Predicate::equal(QStringLiteral("trashedAt"), QVariant()) };
    // Excluding every other known status, rather than asking for the kept one, lets a raw value
    // outside allCases through to the caller's own check.
    for (const Status status : Status::allCases()) {
        if (status != kept)
            conditions.append(Predicate::notEqual(QStringLiteral("statusRaw"), status.rawValue()));
    }
    request.where(Predicate::all(conditions));
    return request;
}

} // namespace

namespace StoredTotalsRepair {

int runOnce(ObjectContext& context, UserDefaults& defaults)
{
    if (!isDue(defaults))
        return 0;
    const std::optional<int> repaired = repairAndSave(context);
    if (!repaired)
        return 0;
    // Reached only after a successful save. A run that found nothing to rewrite is recorded as
    // well.
    recordDone(defaults);
    return *repaired;
}

bool isDue(UserDefaults& defaults)
{
    // A value that does not convert to a number counts as 0, so the repair is due; from 1 upwards
    // it is not.
    return defaults.value(QString::fromLatin1(versionKey)).toInt() < 1;
}

std::optional<int> repairAndSave(ObjectContext& context)
{
    // Taken before repairAll changes anything, because a failed save rolls back to this point.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    int counter = 0;
    repairAll(context, counter);
    // One save covers invoices and quotes together, so a failure undoes both.
    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Gespeicherte Summen nachziehen"));
        return std::nullopt;
    }
    return counter;
}

void recordDone(UserDefaults& defaults)
{
    defaults.setValue(QString::fromLatin1(versionKey), 1);
}

// Adds to the counter without resetting it, so the caller sets the start value.
void repairAll(ObjectContext& context, int& counter)
{
    if (const Result<QList<Invoice*>> invoices = context.fetch<Invoice>(
            liveWithStatusOtherThan(Invoice::fetchRequest(), DocumentStatus(DocumentStatus::draft)))) {
        for (Invoice* invoice : invoices.value()) {
            // The query also returns documents of unknown status, so each loaded one is checked
            // again before its totals change.
            if (invoice->isIssued() || invoice->isTrashed())
                continue;
            if (rewriteTotals(*invoice, EInvoiceAmounts::forInvoice(*invoice)))
                ++counter;
        }
    }
    if (const Result<QList<Quote*>> quotes = context.fetch<Quote>(liveWithStatusOtherThan(Quote::fetchRequest(), QuoteStatus(QuoteStatus::draft)))) {
        for (Quote* quote : quotes.value()) {
            // A quote whose status is not recognised counts as a draft here, so its totals are
            // rewritten too.
            if (quote->status().value_or(QuoteStatus::draft) != QuoteStatus::draft || quote->isTrashed())
                continue;
            if (rewriteTotals(*quote, EInvoiceAmounts::forQuote(*quote)))
                ++counter;
        }
    }
}

} // namespace StoredTotalsRepair
