// What a document says about its own payment: the payments and settlements to print, whether it
// counts as settled, since when, by which method, and whether the list is printed at all. Issued
// invoices carry it sealed in their archive under "payments".
#pragma once

#include "store/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <plist/plist.h>

#include <optional>

class Invoice;
class InvoicePaymentLedger;
struct EInvoiceAmounts;

struct DocumentPaymentState
{
    struct Line
    {
        Date date;
        // As the entry holds it, not rounded again.
        double amount = 0;
        // "payment" or "settlement".
        QString kindRaw;
        std::optional<QString> methodRaw;
        std::optional<QString> reasonRaw;

        bool operator==(const Line&) const = default;
    };

    QList<Line> lines;
    bool isSettled = false;
    std::optional<Date> settledDate;
    std::optional<QString> methodRaw;
    // False: the document prints at most the single statement that it is paid.
    bool showsList = false;

    bool operator==(const DocumentPaymentState&) const = default;

    // No lines, not settled, no list: a document that asks for no payment.
    static const DocumentPaymentState& empty();

    // The sealed state of an issued ordinary invoice, else the live ledger's; for cancellations,
    // credit notes and corrections the state their status and paid fields give.
    static DocumentPaymentState forInvoice(const Invoice& invoice, const EInvoiceAmounts& amounts);
    static DocumentPaymentState fromLedger(const InvoicePaymentLedger& ledger);

    // The sum of all lines, rounded to cents once.
    double paidTotal() const;
    // What is still open of an amount due on the invoice: the due itself when its state is settled,
    // else the due less the paid total, never negative.
    static double openAmount(double due, const Invoice& invoice);
    // The invoice's amounts with its payment state: settled, or the paid total as payments.
    static EInvoiceAmounts amountsWithPayments(const Invoice& invoice);

    // The persisted form: a dictionary with the field names as keys, optional fields left out.
    plist_t toPropertyList() const;
    // None when "lines", "isSettled" or "showsList" (or a line's "date", "amount" or "kindRaw") is
    // missing or of the wrong type. An optional field that does not read is taken as absent.
    static std::optional<DocumentPaymentState> fromPropertyList(plist_t node);
    QByteArray toBinaryPropertyList() const;
    static std::optional<DocumentPaymentState> fromBinaryPropertyList(const QByteArray& bytes);
};
