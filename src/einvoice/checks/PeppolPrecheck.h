// The check run before an invoice leaves as Peppol BIS (UBL): can both parties be addressed in the
// network, and does the data some countries require exist. The result is one warning text or none.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Invoice;
struct EInvoiceSellerValues;

class PeppolPrecheck
{
public:
    PeppolPrecheck() = delete;

    // Title, bullets and, when an identifier is missing, the closing advice; none when all is there.
    static std::optional<QString> warning(const Invoice& invoice, const EInvoiceSellerValues& seller);

    // At most one seller and one buyer issue, seller first.
    static QStringList identifierIssues(const Invoice& invoice, const EInvoiceSellerValues& seller);
    // Phone and e-mail of the seller, only between two German parties.
    static QStringList contactIssues(const Invoice& invoice, const EInvoiceSellerValues& seller);
    // The postal addresses a Dutch seller must state.
    static QStringList dutchAddressIssues(const Invoice& invoice, const EInvoiceSellerValues& seller);

    // The buyer's country code from the client values, "DE" when there is none; upper-cased.
    static QString buyerCountry(const Invoice& invoice);
};
