// A Swiss or Liechtenstein account a Swiss QR bill can pay into, and whether it is a QR-IBAN.
#pragma once

#include <QString>

#include <optional>

class CompanyProfile;

struct SwissQRAccount
{
    // Without white space, upper-cased, 21 characters.
    QString iban;
    // The institution identifier (characters 5 to 9) lies from 30000 to 31999.
    bool isQRIBAN = false;

    bool operator==(const SwissQRAccount&) const = default;

    // None unless the text, compacted, is a Swiss or Liechtenstein IBAN with correct check digits.
    static std::optional<SwissQRAccount> fromIBAN(const std::optional<QString>& text);
    // The company's QR-IBAN field, then its IBAN field: the first valid QR-IBAN, else the first
    // valid account; none when neither field holds one.
    static std::optional<SwissQRAccount> preferred(const CompanyProfile& company);
};
