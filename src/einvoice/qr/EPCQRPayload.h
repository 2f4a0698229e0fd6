// The EPC QR code ("BCD", version 002) that invoices and reminders print so that a banking app can
// fill in a SEPA credit transfer: when a document gets one, its eleven lines, and its image.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QImage>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;
class Reminder;

struct EPCQRPayload
{
    struct Beneficiary
    {
        QString name;
        QString iban;
        std::optional<QString> bic;
        bool operator==(const Beneficiary&) const = default;
    };

    QString name;
    // As stored, trimmed.
    QString iban;
    std::optional<QString> bic;
    double amount = 0;
    QString remittanceText;

    bool operator==(const EPCQRPayload&) const = default;

    // A company in Germany or Austria (or outside the six company countries) with payment codes on,
    // an IBAN and a name; none otherwise.
    static std::optional<Beneficiary> beneficiary(const CompanyProfile& company);
    // An unsettled invoice not collected by direct debit with more than half a cent open.
    static std::optional<EPCQRPayload> forInvoice(const Invoice& invoice, const CompanyProfile& company, bool isDirectDebit);
    static std::optional<EPCQRPayload> forReminder(
        const Reminder& reminder, const CompanyProfile& company, std::optional<DocumentLanguage> language);

    // The eleven lines joined with line feeds, without a final one.
    QString text() const;
    // Line breaks become blanks, white space at both ends goes.
    static QString singleLine(const QString& text);
    // The QR code of the payload text with error correction "M", 331 pixels wide; none when it
    // cannot be encoded.
    static std::optional<QImage> image(const QString& payloadText);
};
