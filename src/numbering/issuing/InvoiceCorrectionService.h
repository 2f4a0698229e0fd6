// Cancellations, credit notes and corrections of issued invoices: whether an invoice may be
// cancelled or credited, the cancellation draft, the last check before a cancellation or credit
// note is issued, the mark on the original, and the lookups of the documents that refer to it.
#pragma once

#include "numbering/issuing/InvoiceArchiving.h"

#include "store/Error.h"

#include <QList>
#include <QString>

#include <optional>

class Invoice;
class ObjectContext;

class InvoiceCorrectionService
{
public:
    class CorrectionError
    {
    public:
        enum class Kind { creditExceedsInvoice, alreadyCancelled, unsupportedSource, draftSource, creditNoteIssued };
        static constexpr char errorDomain[] = "Tallwick.Correction";

        explicit CorrectionError(Kind kind, double remaining = 0)
            : m_kind(kind)
            , m_remaining(remaining)
        { }
        Kind kind() const { return m_kind; }
        // The gross amount still creditable (only for `creditExceedsInvoice`).
        double remaining() const { return m_remaining; }
        QString localizedDescription() const;
        // A rule error carrying the description, for outcomes that pass errors on.
        Error toError() const;
        bool operator==(const CorrectionError&) const = default;

    private:
        Kind m_kind;
        double m_remaining;
    };

    explicit InvoiceCorrectionService(ObjectContext& viewContext, InvoiceArchiving archiving = InvoiceArchiving::installed())
        : m_context(viewContext)
        , m_archiving(std::move(archiving))
    { }

    // Whether the invoice may be cancelled or credited; the first failing check answers.
    static std::optional<CorrectionError> validateSource(const Invoice& invoice);
    // Whether the cancel action is offered.
    static bool canCancel(const Invoice& invoice);
    // A new draft in the view context that reverses the invoice line by line; nothing is saved.
    // Refused (and nothing inserted) when the invoice may not be cancelled or has an issued credit note.
    Result<Invoice*> makeCancellation(Invoice& original) const;
    // The last check before a cancellation or credit note is issued; other documents pass.
    std::optional<CorrectionError> validateBeforeIssue(const Invoice& document) const;
    // For an issued cancellation: its original is marked cancelled (once) and releases its links.
    void applyIssuedCancellation(const Invoice& document) const;
    // For an issued credit note: what it credits is taken off what its original still asks for, so
    // that an invoice credited over its open rest is settled.
    void applyIssuedCreditNote(const Invoice& document) const;
    // The same for the credit notes an earlier version issued without it: each original takes off
    // what its issued credit notes credit beyond the credit-note settlements it holds. Saves what it
    // changed (a failed save is rolled back and logged); the number of originals changed.
    static int settleCreditedOriginals(ObjectContext& context);

    // The issued credit notes of the invoice (not in the trash, not deleted), by date then creation.
    static QList<Invoice*> issuedCreditNotes(const Invoice& invoice, ObjectContext& context);
    static QList<Invoice*> corrections(const Invoice& invoice, ObjectContext& context);
    static Invoice* latestIssuedCorrection(const Invoice& invoice, ObjectContext& context);
    static Invoice* originalInvoice(const Invoice& document, ObjectContext& context);
    static Invoice* cancellingInvoice(const Invoice& document, ObjectContext& context);

private:
    ObjectContext& m_context;
    InvoiceArchiving m_archiving;
};
