// Every kind of outgoing document with a word of its own.
#include "numbering/vocabulary/DocumentKind.h"

// Maps a stored invoice type to a document kind, and a kind to the text keys for its word, its
// default e-mail subject and its default e-mail body. The methods return keys, not finished texts:
// DocumentPlaceholderContext looks them up in the document language and fills in the number or the
// greeting. Quotes, order confirmations, delivery notes and receipts do not come out of this
// mapping, so code dealing with them names the kind directly. The switches have no default branch,
// which lets a compiler warn when an enumerator is added without a case.
DocumentKind DocumentKind::of(std::optional<DocumentType> type)
{
    // A missing type becomes standard before the switch, so absence needs no branch of its own.
    switch (type.value_or(DocumentType::standard)) {
    case DocumentType::standard:
        return standardInvoice;
    case DocumentType::cancellation:
        return cancellation;
    case DocumentType::creditNote:
        return creditNote;
    case DocumentType::deposit:
        return deposit;
    case DocumentType::finalInvoice:
        return finalInvoice;
    case DocumentType::correction:
        return correction;
    }
    // Reached when the stored number matches none of the cases, which an enum variable can hold
    // after a cast.
    return standardInvoice;
}

// The returned text is both a lookup key and a German pattern with one slot, so it has to match
// the key in the text tables character for character. typeNameFor() fills the slot with nothing to
// get the bare word, and defaultEmail() fills it with the document number.
QString DocumentKind::kindKey() const
{
    switch (m_value) {
    case standardInvoice:
        return QStringLiteral("Rechnung %@");
    case cancellation:
        return QStringLiteral("Stornorechnung %@");
    case creditNote:
        return QStringLiteral("Gutschrift %@");
    case deposit:
        return QStringLiteral("Abschlagsrechnung %@");
    case finalInvoice:
        return QStringLiteral("Schlussrechnung %@");
    case correction:
        return QStringLiteral("Rechnungsberichtigung %@");
    case quote:
        return QStringLiteral("Angebot %@");
    case orderConfirmation:
        return QStringLiteral("Auftragsbestätigung %@");
    case deliveryNote:
        return QStringLiteral("Lieferschein %@");
    case paymentReceipt:
        return QStringLiteral("Quittung %@");
    }
    return QStringLiteral("Rechnung %@");
}

// A receipt's subject names the invoice that was paid. Filled with 17 as they stand, the keys read
// "Angebot 17" for a quote but "Quittung zu Rechnung 17" for a receipt.
QString DocumentKind::defaultSubjectKey() const
{
    return m_value == paymentReceipt ? QStringLiteral("Quittung zu Rechnung %@") : kindKey();
}

// An empty result tells defaultEmail() to leave the body of the draft untouched, so callers must
// test it before using it as a key.
std::optional<QString> DocumentKind::defaultBodyKey() const
{
    switch (m_value) {
    case standardInvoice:
        return QStringLiteral("email_invoice_body");
    case cancellation:
        return QStringLiteral("email_cancellation_body");
    case creditNote:
        return QStringLiteral("email_creditnote_body");
    case deposit:
        return QStringLiteral("email_deposit_body");
    case finalInvoice:
        return QStringLiteral("email_final_body");
    case correction:
        return QStringLiteral("email_correction_body");
    case quote:
        return QStringLiteral("email_quote_body");
    case orderConfirmation:
        return QStringLiteral("email_orderconfirmation_body");
    case paymentReceipt:
        return QStringLiteral("email_receipt_body");
    // Listed although it gives the same result as the end of the method, so that having no body is
    // a stated choice for this kind and not a forgotten case.
    case deliveryNote:
        return std::nullopt;
    }
    return std::nullopt;
}
