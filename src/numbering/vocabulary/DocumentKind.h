// Every kind of outgoing document that has a word of its own in the document texts and e-mails.
#pragma once

#include "numbering/vocabulary/DocumentType.h"

#include <QString>

#include <optional>

class DocumentKind
{
public:
    enum Value : quint8 {
        standardInvoice,
        cancellation,
        creditNote,
        deposit,
        finalInvoice,
        correction,
        quote,
        orderConfirmation,
        deliveryNote,
        paymentReceipt,
    };

    constexpr DocumentKind(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // The kind of an invoice document; no type (or an unknown stored one) is a standard invoice.
    static DocumentKind of(std::optional<DocumentType> type);

    // The document text "Rechnung %@", "Angebot %@", …: the word of the kind and, as the default
    // e-mail subject, the word with the document number.
    QString kindKey() const;
    // The default e-mail subject: the kind key, except "Quittung zu Rechnung %@" for a receipt.
    QString defaultSubjectKey() const;
    // The document text of the default e-mail body, taking the greeting and the number; none for
    // delivery notes, whose mails are written by their own screen.
    std::optional<QString> defaultBodyKey() const;

private:
    Value m_value;
};
