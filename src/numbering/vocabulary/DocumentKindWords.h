// The words the screens, alerts and notices use for each kind of document, so that a credit note
// is never called an invoice: its number, its date, its sending, its issuing and its status.
#pragma once

#include "numbering/vocabulary/DocumentKind.h"

#include <QString>

class DocumentKindWords
{
public:
    explicit DocumentKindWords(DocumentKind kind)
        : m_kind(kind)
    { }
    // The words of an invoice document; no type counts as a standard invoice.
    static DocumentKindWords of(std::optional<DocumentType> type) { return DocumentKindWords(DocumentKind::of(type)); }

    DocumentKind kind() const { return m_kind; }

    // "Gutschrift", "Angebot", "Lieferschein", …
    QString name() const;
    // The label of the number field: "Gutschriftsnr.", "Angebotsnr.", …
    QString numberLabel() const;
    // The label of the document's date: "Gutschriftsdatum", "Angebotsdatum", …
    QString dateLabel() const;
    // The subtitle of "Als versendet markieren": "Gutschrift wurde an den Kunden gesendet".
    QString sentSubtitle() const;
    // The button that issues a draft: "Gutschrift ausstellen".
    QString issueTitle() const;
    // The notice once a draft is issued: "Gutschrift ausgestellt".
    QString issuedNotice() const;
    // The action that copies the document into a new draft: "Gutschrift duplizieren".
    QString duplicateTitle() const;
    // The notice on a cancelled document: "Diese Gutschrift wurde storniert".
    QString cancelledNotice() const;
    // The subtitle of the first payment: "Zahlungseingang für diese Abschlagsrechnung buchen".
    QString paymentSubtitle() const;
    // The title of the alert when the number could not be confirmed by the shared counter:
    // "Nummer der Gutschrift kann nicht eindeutig bestätigt werden".
    QString numberUncertaintyTitle() const;

private:
    DocumentKind m_kind;
};
