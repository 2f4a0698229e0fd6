// One receipt or refund of a document, dated and split over the document's VAT categories, with
// the part of the document it covers: what bookkeeping on the payment basis books.
#pragma once

#include "payments/PaymentShare.h"

#include "payments/vocabulary/PaymentMethod.h"
#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QUuid>

#include <optional>

class Invoice;

struct PaymentEvent
{
    // Where the money comes from: a ledger entry, a cancellation or credit note that gave it back,
    // or the paid mark of an older version.
    struct Source
    {
        enum class Kind : quint8 { entry, refund, legacyMark };

        Kind kind = Kind::entry;
        // The entry's id, or the refund document's; none for a legacy mark.
        QUuid id;

        static Source entry(const QUuid& id) { return { Kind::entry, id }; }
        static Source refund(const QUuid& id) { return { Kind::refund, id }; }
        static Source legacyMark() { return { Kind::legacyMark, QUuid() }; }
        bool operator==(const Source&) const = default;
    };

    // For a refund, the cancellation or credit note.
    const Invoice* invoice = nullptr;
    Date date;
    // Positive for a payment; a refund carries the sign of its document's amount due.
    double gross = 0;
    // One share per due category, in category order.
    QList<PaymentShare> shares;
    // Always none for refunds.
    std::optional<PaymentMethod> method;
    Source source;
    // The part of the document's amount due covered before and after this event, 0 to 1.
    double fractionBefore = 0;
    double fractionAfter = 0;

    // The net of the event, with the part of the document's tax-net adjustment (flat rate, margin
    // VAT) that this event covers.
    double netAmount(std::optional<CompanyCountry> companyCountry) const;
    // The VAT in the margin of a margin-scheme document that this event covers; 0 otherwise.
    double marginTax(CompanyCountry companyCountry) const;
};
