// The check run before an invoice leaves as XRechnung: every datum the German rules of EN 16931
// need from the document and the seller, as an ordered list of issues, each naming its form field.
#pragma once

#include "einvoice/checks/EInvoiceValidationIssue.h"

#include <QList>
#include <QString>

class Invoice;
struct EInvoiceSellerValues;

class EInvoicePrecheck
{
public:
    EInvoicePrecheck() = delete;

    // The general rules, then the XRechnung rules; every issue blocks the export.
    static QList<EInvoiceValidationIssue> issues(const Invoice& invoice, const EInvoiceSellerValues& seller);
    static QList<EInvoiceValidationIssue> xRechnungIssues(const Invoice& invoice, const EInvoiceSellerValues& seller);

    // A mail address of one part before the at sign and at least two dot-separated parts after it.
    static bool isPlausibleEmail(const QString& address);
    // Whether a phone number holds at least three numeric characters.
    static bool hasEnoughPhoneDigits(const QString& phone);
};
