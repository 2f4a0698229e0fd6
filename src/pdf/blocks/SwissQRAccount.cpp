// A Swiss or Liechtenstein account of a Swiss QR bill.
#include "pdf/blocks/SwissQRAccount.h"

#include "company/BankAccountHints.h"
#include "model/CompanyProfile.h"
#include "model/IBANChecks.h"

// Turns entered account text into a checked account and picks the one a company's bill should use,
// passing both profile fields through the same checks.
std::optional<SwissQRAccount> SwissQRAccount::fromIBAN(const std::optional<QString>& text)
{
    const QString compact = compactUppercased(text.value_or(QString()));
    if (!BankAccountHints::isValidSwissAccount(compact))
        return std::nullopt;
    bool isNumber = false;
    // Index 4 skips the country code and check digits: "30123" makes a QR-IBAN, "00762" does not.
    const int institution = compact.mid(4, 5).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return SwissQRAccount { compact, institution >= 30000 && institution <= 31999 };
}

std::optional<SwissQRAccount> SwissQRAccount::preferred(const CompanyProfile& company)
{
    std::optional<SwissQRAccount> first;
    for (const std::optional<QString>& field : { company.qrIban(), company.iban() }) {
        const std::optional<SwissQRAccount> account = fromIBAN(field);
        if (!account)
            continue;
        if (account->isQRIBAN)
            return account;
        // A plain account does not end the search, so a QR-IBAN in the second field still wins.
        if (!first)
            first = account;
    }
    return first;
}
