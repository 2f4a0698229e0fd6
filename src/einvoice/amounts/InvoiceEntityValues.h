// Derived values of an invoice that the amounts and the payments read, taken from its stored
// attributes with the fallbacks of the entity, until the entity carries them itself.
#pragma once

#include "einvoice/amounts/AmountLine.h"

#include "model/Date.h"
#include "numbering/vocabulary/DocumentType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class Invoice;
class InvoiceLineItem;

class InvoiceEntityValues
{
public:
    InvoiceEntityValues() = delete;

    // A deposit deducted on a final invoice: what was received on it, per rate and in total.
    struct DepositDeduction
    {
        struct VatLine
        {
            double rate = 0;
            double net = 0;
            double vat = 0;
            bool operator==(const VatLine&) const = default;
        };

        QUuid id;
        QString number;
        Date date;
        double netTotal = 0;
        QList<VatLine> vatBreakdown;
        double grossTotal = 0;

        bool operator==(const DepositDeduction&) const = default;

        // The stored JSON array; a record lacking a key or holding a value of the wrong type makes
        // the whole array read as empty.
        static QList<DepositDeduction> decodeList(const QByteArray& json);
        static QByteArray encodeList(const QList<DepositDeduction>& deductions);
    };

    // `documentTypeRaw` as a type; none when missing or unknown.
    static std::optional<DocumentType> storedDocumentType(const Invoice& invoice);
    // Missing or unknown reads as a standard invoice.
    static DocumentType documentType(const Invoice& invoice);
    // Sent, paid, overdue or cancelled; false for a draft and an unknown status.
    static bool isIssued(const Invoice& invoice);

    static QList<DepositDeduction> depositDeductions(const Invoice& invoice);
    // Only a stored cancellation, final invoice or correction subtracts its deductions; a missing
    // or unknown type never does.
    static bool subtractsDeductions(const Invoice& invoice);
    // The plain sum of the deductions' gross, when the document subtracts them; else 0.
    static double subtractedDeductionsGross(const Invoice& invoice);
    // The same for their net.
    static double subtractedDeductionsNet(const Invoice& invoice);

    // The stored version of the amount rules, except that a draft of an ordinary type stored below
    // version 1 is computed with the current rules.
    static int effectiveAmountsVersion(const Invoice& invoice);
    // Gross prices under regular taxation with the current rules.
    static bool usesGrossPricing(const Invoice& invoice);

    // The lines by ascending `position`; equal positions keep the relationship's order.
    static QList<InvoiceLineItem*> sortedLineItems(const Invoice& invoice);
    // The line as input of the amount engine.
    static AmountLine amountInput(const InvoiceLineItem& line);
};
