// The data of a Swiss QR bill and the "SPC" text its QR code carries: the cleaning of free text into
// the bill's character set, the field limits, and the filling from an invoice, its client and company.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

class Client;
class CompanyProfile;
class Invoice;

struct SwissQRPayload
{
    // Written and compared by its raw text: "QRR", "SCOR", "NON".
    enum class ReferenceType { qrr, scor, non };
    static QString rawValue(ReferenceType type);
    static std::optional<ReferenceType> referenceTypeFromRawValue(QStringView text);

    // The payer as the client of a document names it; every text already cleaned.
    struct Debtor
    {
        QString name;
        QString street;
        QString buildingNumber;
        QString postalCode;
        QString city;
        QString country;

        bool operator==(const Debtor&) const = default;

        // None without a name, without a town line, with a postal code lacking any digit, without
        // a town, or when the client's country is not recognised.
        static std::optional<Debtor> fromInvoice(const Invoice& invoice, const QString& defaultCountry);
        // The same from a letter's own addressee: its name and stored address lines (a trailing
        // country line allowed) with the live client, when there is one.
        static std::optional<Debtor> fromAddress(const QString& name, const QString& addressSnapshot,
            const Client* client, const QString& defaultCountry);
    };

    // ---- Fields ---------------------------------------------------------------------------------
    // As entered; compacted and upper-cased when written.
    QString iban;
    QString creditorName;
    QString creditorStreet;
    QString creditorBuildingNumber;
    QString creditorPostalCode;
    QString creditorCity;
    QString creditorCountry;
    // Absent, or outside (0, 999999999.99] after rounding: the bill carries no amount.
    std::optional<double> amount;
    QString currency;
    // Absent or empty: the bill names no payer.
    std::optional<QString> debtorName;
    std::optional<QString> debtorStreet;
    std::optional<QString> debtorBuildingNumber;
    std::optional<QString> debtorPostalCode;
    std::optional<QString> debtorCity;
    // Absent counts as "CH".
    std::optional<QString> debtorCountry;
    ReferenceType referenceType = ReferenceType::non;
    std::optional<QString> reference;
    std::optional<QString> message;
    std::optional<QString> billingInfo;

    bool operator==(const SwissQRPayload&) const = default;

    // Takes every payer field from `debtor`.
    void setDebtor(const Debtor& debtor);
    bool hasDebtor() const { return debtorName && !debtorName->isEmpty(); }

    // ---- Text -----------------------------------------------------------------------------------
    // The lines of the payload joined with line feeds, without one after the last line.
    QString payloadText() const;

    // The amount rounded to cents (halves away from zero, through an intermediate rounding to
    // millionths of a cent so that 1.005 stays 1.01), or none when it is absent or not within
    // (0, 999999999.99]. The payload text and the drawing agree through it.
    static std::optional<double> printableAmount(std::optional<double> amount);

    // The text in the bill's character set: canonically composed, typographic marks replaced, white
    // space and control characters as one blank, other letters transliterated or dropped, blanks
    // collapsed and trimmed.
    static QString sanitized(QStringView text);
    // The cleaned text cut to at most `maximum` characters (Unicode scalars), a cut piece trimmed
    // of blanks and tabs.
    static QString field(QStringView text, qsizetype maximum);

    // The hints under the banking fields of a Swiss company's profile, as texts.
    static QStringList accountHints(const QString& iban, const QString& qrIban);

    // ---- From documents -------------------------------------------------------------------------
    // The bill of the invoice: the company's preferred Swiss account, its address, the client as
    // payer. `amount` defaults to what is still due, `message` to the remittance text of the
    // document language. None without a usable account or with an incomplete company address.
    static std::optional<SwissQRPayload> fromInvoice(const Invoice& invoice, const CompanyProfile& company,
        std::optional<double> amount = std::nullopt, const std::optional<QString>& message = std::nullopt);

    // The gross total of the invoice less what was prepaid on it, its payment state applied; not rounded.
    static double amountDue(const Invoice& invoice);

    // The 27-digit QR reference: the document type's two digits, the invoice number's digits
    // (or a digest of the number) padded to 24, and the check digit.
    static QString qrReference(const Invoice& invoice);
    // 24 digits from the SHA-256 digest of the text's UTF-8 bytes.
    static QString hashDigits(const QString& text);
    // Up to eight bytes as a big-endian number modulo 10^12, written with 12 digits.
    static QString twelveDigits(QByteArrayView bytes);
    // The modulo 10 recursive check digit over the digits of the text; other characters are skipped.
    static int mod10RecursiveCheckDigit(QStringView text);

    // "Seestrasse 12b" → ("Seestrasse", "12b"); a text without a trailing number is all street.
    static std::pair<QString, QString> splitStreet(const QString& text);
    // "CH-8000" → "8000": one to three ASCII letters and a hyphen before the code are dropped.
    static QString strippingCountryPrefix(const QString& text);
};
