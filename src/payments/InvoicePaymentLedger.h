// The payment ledger of an invoice: what has been paid, what is still open and whether the invoice
// counts as settled, built on demand from its payment rows (or, for invoices of older versions,
// from their paid fields) and never stored. The operations that record and remove payments end by
// writing the ledger's result back into the invoice's status and paid fields; none of them saves.
#pragma once

#include "payments/PaymentDraft.h"
#include "payments/RemainderHandling.h"

#include "model/InvoicePayment.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/vocabulary/PaymentMethod.h"
#include "payments/vocabulary/SettlementReason.h"
#include "store/Date.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>

class Invoice;
class InvoicePayment;
struct EInvoiceAmounts;

class InvoicePaymentLedger
{
public:
    struct Entry
    {
        enum class Source : quint8 { stored, derived };

        QUuid id;
        Date date;
        // In cents.
        double amount = 0;
        InvoicePayment::Kind kind;
        // Payments only.
        std::optional<PaymentMethod> method;
        // Settlements only; derived settlements carry none.
        std::optional<SettlementReason> reason;
        Date createdAt;
        Source source = Source::stored;

        static Entry fromPayment(const InvoicePayment& payment);
        bool isSettlement() const { return kind == InvoicePayment::Kind::settlement; }
        bool isPayment() const { return kind == InvoicePayment::Kind::payment; }
        // Ledger order: date, booking moment, payments before settlements, then the id's text.
        bool precedes(const Entry& other) const;
        bool operator==(const Entry&) const = default;
    };

    // A paid mark of an older version that the rows do not explain.
    struct LegacyMark
    {
        std::optional<Date> date;
        std::optional<double> amount;
        std::optional<PaymentMethod> method;
        bool operator==(const LegacyMark&) const = default;
    };

    // What the rows say the invoice's own status and paid fields should hold.
    struct Mirror
    {
        DocumentStatus status;
        std::optional<Date> paidDate;
        std::optional<double> paidAmount;
        std::optional<PaymentMethod> paidMethod;
    };

    InvoicePaymentLedger(const Invoice& invoice, const EInvoiceAmounts& amounts);
    // The ledger on the invoice's own amounts.
    static InvoicePaymentLedger of(const Invoice& invoice);

    QList<Entry> entries;
    // What the document asks for, in cents; zero or negative when deductions exceed the gross.
    double amountDue = 0;
    std::optional<LegacyMark> legacyMark;
    bool requestsPayment = true;
    bool markedPaidWithoutEntries = false;
    std::optional<Date> markedPaidDate;

    bool operator==(const InvoicePaymentLedger&) const = default;

    // The categories' net after allowance plus their tax, rounded once; less the deducted deposits'
    // gross for cancellations, final invoices and corrections. Not clamped.
    static double amountDueOf(const Invoice& invoice, const EInvoiceAmounts& amounts);
    // The sum of the amounts, in cents.
    static double total(const QList<Entry>& entries);

    bool isSettled() const;
    // Payments and fee settlements: what the customer actually paid.
    double paidAmount() const;
    double paymentEntriesTotal() const;
    // The method all payments share; none without payments, with a payment without method or mixed.
    std::optional<PaymentMethod> commonPaymentMethod() const;
    std::optional<Date> settledDate() const;
    // The first entry at which the running sum in cents reaches the amount due.
    std::optional<Entry> settlingEntry() const;
    std::optional<Entry> lastPayment() const;
    bool hasStoredEntries() const;
    // The amount due less every entry, in cents, never negative; 0 for a document that asks for no payment.
    double openAmount() const;

    // The building blocks.
    static QList<Entry> storedEntries(const Invoice& invoice);
    static QList<Entry> derivedEntries(const Invoice& invoice, double amountDue);
    static bool isMarkedPaidWithoutEntries(const Invoice& invoice);
    static std::optional<LegacyMark> legacyMarkOf(
        const Invoice& invoice, const QList<Entry>& entries, double amountDue);
    // The invoice's first derived ids: its own id with the last byte XORed with the given bits.
    static QUuid derivedID(const QUuid& invoiceID, quint8 bits);

    static Mirror mirror(const Invoice& invoice);
    // Writes the mirror into the invoice where it differs; true when a field was written.
    static bool applyStatus(Invoice& invoice);

    // ---- Recording and removing ---------------------------------------------------------------
    // Books a payment (the open amount with `payRemaining`) dated 12:00 of the day, and closes the
    // rest by a settlement unless `remainder` keeps it open. False when the invoice takes no payment
    // or the amount is below a cent while something is due.
    static bool recordPayment(Invoice& invoice, double amount, bool payRemaining, const Date& date,
        std::optional<PaymentMethod> method, const RemainderHandling& remainder);
    // Whether a payment of the amount on the date earns one of the invoice's early-payment discounts.
    bool qualifiesForSkonto(const Invoice& invoice, const Date& date, double amount) const;
    // What removing the entry takes with it: a payment its own rest settlement.
    QList<Entry> entriesToRemove(const Entry& entry) const;
    static bool removeEntry(const QUuid& id, Invoice& invoice);
    // For a deposit whose final invoice is cancelled or deleted: the settlement that the final
    // invoice booked on it goes, and the deposit's status follows its remaining payments.
    static void removeFinalInvoiceSettlements(Invoice& deposit);
    static bool revertPayments(Invoice& invoice);
    static bool discardLegacyMark(Invoice& invoice);
    static bool recordDirectDebitReturn(Invoice& invoice, const Date& date);
    // Turns the derived payments of an invoice without rows into rows, except the given ids.
    static void storeDerivedPayments(Invoice& invoice, const QSet<QUuid>& except);

    // ---- Saving a document: editor payments and deposit settlement ----------------------------
    // Books the editor's payments of a draft: a row that still matches its draft (same id, day,
    // cents and method) stays, every other row goes, and each remaining draft of a cent or more
    // becomes a new row. False, changing nothing, when the invoice is no draft.
    static bool bookDrafts(const QList<PaymentDraft>& drafts, Invoice& invoice);
    // Marks the deposit invoice as settled by the final invoice and closes what is still open on it.
    static void settleDeposits(Invoice& deposit, const Invoice& finalInvoice);
    // Closes the deposit's open rest by one final-invoice settlement dated 12:00 of the day; never twice.
    static void bookFinalInvoiceSettlement(Invoice& deposit, const Date& date);
    // The deduction is gone: the deposit is free again and its final-invoice settlement removed.
    static void releaseDeposit(Invoice& deposit);

    // ---- Credit notes ---------------------------------------------------------------------------
    // An issued credit note over `credited` (gross, positive) takes that much of what is still open
    // off its original, by one settlement dated 12:00 of the credit note's day; a credit note over
    // the open rest settles the invoice. Nothing when the invoice asks for nothing more.
    static void bookCreditNoteSettlement(Invoice& original, double credited, const Date& date);
};
