// The amounts of one invoice as every screen shows them (detail, lists, client figures, search by
// amount), the same as its PDF and its e-invoice state them, and what it adds to its client's figures.
#pragma once

class Invoice;
class InvoicePaymentLedger;

struct InvoiceAmountFigures
{
    // The document's gross before deducted deposits, from its lines as its PDF computes it.
    double gross = 0;
    // The gross of the deposits it deducts: final invoices, their cancellations and corrections.
    double deductions = 0;
    // What the document asks for: gross less deductions. The amount a list or a search shows.
    double amountDue = 0;
    // Paid and settled so far, and what is still open: 0 once settled or for a document that asks
    // for no payment (credit notes, cancellations, corrections).
    double received = 0;
    double open = 0;
    bool requestsPayment = true;

    static InvoiceAmountFigures of(const Invoice& invoice);
    static InvoiceAmountFigures of(const Invoice& invoice, const InvoicePaymentLedger& ledger);
    // The amount due from the document's stored totals, without reading its lines: for sorting and
    // searching whole lists. It equals of(invoice).amountDue as long as the stored totals match
    // the lines, which the save path and the start-up repair of stored totals keep so.
    static double storedAmountDue(const Invoice& invoice);

    // ---- The client's figures -------------------------------------------------------------------
    // Counted as one of the client's invoices: issued, outside the trash, and an invoice that asks
    // for payment (standard, deposit, partial, final), not a credit note, cancellation or correction.
    static bool countsAsInvoice(const Invoice& invoice);
    // What the invoice adds to the client's total, each amount once: nothing for drafts, trashed
    // documents, corrections (which change no amount), cancelled invoices and their cancellations;
    // the amount due for invoices, so that a final invoice does not count its deposits again; the
    // credited amount less for credit notes.
    static double clientTotalShare(const Invoice& invoice);

    bool operator==(const InvoiceAmountFigures&) const = default;
};
