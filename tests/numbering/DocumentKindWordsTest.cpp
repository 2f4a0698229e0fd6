// Every kind of document is called by its own name wherever a screen names its number, its date,
// its sending, its issuing, its copy, its cancellation or its payment.
#include "numbering/vocabulary/DocumentKindWords.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

// The German words expected for one kind of document. Texts that are simply the name plus a fixed
// phrase are not listed; the test builds them from name.
struct KindCase
{
    DocumentKind kind;
    const char* name;
    const char* numberLabel;
    const char* dateLabel;
    // Written out per kind because the pronoun follows the gender: "Diese Rechnung", "Dieses
    // Angebot", "Dieser Lieferschein".
    const char* cancelledNotice;
    // The accusative changes the masculine form once more, to "diesen Lieferschein", so this text
    // cannot be derived from the cancelled notice.
    const char* paymentSubtitle;
    // Only the plain invoice uses the compound "Rechnungsnummer"; the other kinds say "Nummer der"
    // or "Nummer des" with their name in the genitive.
    const char* uncertainty;
};

// clang-format off
const KindCase kindCases[] = {
    {DocumentKind::standardInvoice, "Rechnung", "Rechnungsnr.", "Rechnungsdatum", "Diese Rechnung wurde storniert",
     "Zahlungseingang für diese Rechnung buchen", "Rechnungsnummer kann nicht eindeutig bestätigt werden"},
    {DocumentKind::cancellation, "Stornorechnung", "Stornonr.", "Stornodatum", "Diese Stornorechnung wurde storniert",
     "Zahlungseingang für diese Stornorechnung buchen", "Nummer der Stornorechnung kann nicht eindeutig bestätigt werden"},
    {DocumentKind::creditNote, "Gutschrift", "Gutschriftsnr.", "Gutschriftsdatum", "Diese Gutschrift wurde storniert",
     "Zahlungseingang für diese Gutschrift buchen", "Nummer der Gutschrift kann nicht eindeutig bestätigt werden"},
    {DocumentKind::deposit, "Abschlagsrechnung", "Abschlagsrechnungsnr.", "Datum der Abschlagsrechnung",
     "Diese Abschlagsrechnung wurde storniert", "Zahlungseingang für diese Abschlagsrechnung buchen",
     "Nummer der Abschlagsrechnung kann nicht eindeutig bestätigt werden"},
    {DocumentKind::finalInvoice, "Schlussrechnung", "Schlussrechnungsnr.", "Datum der Schlussrechnung",
     "Diese Schlussrechnung wurde storniert", "Zahlungseingang für diese Schlussrechnung buchen",
     "Nummer der Schlussrechnung kann nicht eindeutig bestätigt werden"},
    {DocumentKind::correction, "Rechnungsberichtigung", "Berichtigungsnr.", "Berichtigungsdatum",
     "Diese Rechnungsberichtigung wurde storniert", "Zahlungseingang für diese Rechnungsberichtigung buchen",
     "Nummer der Rechnungsberichtigung kann nicht eindeutig bestätigt werden"},
    {DocumentKind::quote, "Angebot", "Angebotsnr.", "Angebotsdatum", "Dieses Angebot wurde storniert",
     "Zahlungseingang für dieses Angebot buchen", "Nummer des Angebots kann nicht eindeutig bestätigt werden"},
    {DocumentKind::orderConfirmation, "Auftragsbestätigung", "Auftragsbestätigungsnr.", "Datum der Auftragsbestätigung",
     "Diese Auftragsbestätigung wurde storniert", "Zahlungseingang für diese Auftragsbestätigung buchen",
     "Nummer der Auftragsbestätigung kann nicht eindeutig bestätigt werden"},
    {DocumentKind::deliveryNote, "Lieferschein", "Lieferscheinnr.", "Lieferscheindatum", "Dieser Lieferschein wurde storniert",
     "Zahlungseingang für diesen Lieferschein buchen", "Nummer des Lieferscheins kann nicht eindeutig bestätigt werden"},
    {DocumentKind::paymentReceipt, "Quittung", "Quittungsnr.", "Quittungsdatum", "Diese Quittung wurde storniert",
     "Zahlungseingang für diese Quittung buchen", "Nummer der Quittung kann nicht eindeutig bestätigt werden"},
};
// clang-format on

QString utf8(const char* text)
{
    // The table holds umlauts as UTF-8 bytes. Reading them as Latin-1 would turn each umlaut into
    // two characters, and the comparisons would fail.
    return QString::fromUtf8(text);
}

TEST(DocumentKindWordsTest, EveryKindNamesItselfInEveryPlace)
{
    // The language is shared by the whole process and is reset at the end of the test. The loop
    // uses EXPECT and no ASSERT, so a wrong word does not skip that reset.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    for (const KindCase& c : kindCases) {
        // Adds the kind's name to each failure in this round; the line number alone would not tell
        // which row of the table failed.
        SCOPED_TRACE(c.name);
        const DocumentKindWords words(c.kind);
        EXPECT_EQ(words.name(), utf8(c.name));
        EXPECT_EQ(words.numberLabel(), utf8(c.numberLabel));
        EXPECT_EQ(words.dateLabel(), utf8(c.dateLabel));
        // This phrase and the three others built below carry no article, so the bare name fits in
        // front of them whatever its gender. A new kind needs no further column for them.
        EXPECT_EQ(words.sentSubtitle(), utf8(c.name) + QStringLiteral(" wurde an den Kunden gesendet"));
        EXPECT_EQ(words.issueTitle(), utf8(c.name) + QStringLiteral(" ausstellen"));
        EXPECT_EQ(words.issuedNotice(), utf8(c.name) + QStringLiteral(" ausgestellt"));
        EXPECT_EQ(words.duplicateTitle(), utf8(c.name) + QStringLiteral(" duplizieren"));
        EXPECT_EQ(words.cancelledNotice(), utf8(c.cancelledNotice));
        EXPECT_EQ(words.paymentSubtitle(), utf8(c.paymentSubtitle));
        EXPECT_EQ(words.numberUncertaintyTitle(), utf8(c.uncertainty));
    }
    LocalizedStrings::setInterfaceLanguage(QString());
}

// Compares the words with each other and not with fixed texts. A new kind that falls back to the
// invoice's wording is caught here once it has a row in kindCases.
TEST(DocumentKindWordsTest, OnlyTheStandardInvoiceIsCalledAnInvoiceAlone)
{
    // The words of another kind never read as those of a plain invoice: no number label, date,
    // sending or status of theirs is that of the standard invoice.
    const DocumentKindWords invoice(DocumentKind::standardInvoice);
    for (const KindCase& c : kindCases) {
        // The standard invoice would be compared with itself and fail each inequality.
        if (c.kind == DocumentKind::standardInvoice)
            continue;
        SCOPED_TRACE(c.name);
        const DocumentKindWords words(c.kind);
        // A copied number label would be the most misleading case: a quote's number shown under
        // "Rechnungsnr." would pass for that of an invoice.
        EXPECT_NE(words.numberLabel(), invoice.numberLabel());
        EXPECT_NE(words.dateLabel(), invoice.dateLabel());
        EXPECT_NE(words.sentSubtitle(), invoice.sentSubtitle());
        EXPECT_NE(words.cancelledNotice(), invoice.cancelledNotice());
        EXPECT_NE(words.numberUncertaintyTitle(), invoice.numberUncertaintyTitle());
    }
}

TEST(DocumentKindWordsTest, InvoiceDocumentsTakeTheWordsOfTheirType)
{
    // Pairs an invoice's stored type with the label it must lead to. An invoice without a type is
    // treated as a standard invoice, so both rows expect the same label. Quotes, order
    // confirmations, delivery notes and receipts are missing because they are not invoice types
    // here.
    const std::pair<std::optional<DocumentType>, const char*> cases[] = {
        { std::nullopt, "Rechnungsnr." },
        { DocumentType::standard, "Rechnungsnr." },
        { DocumentType::cancellation, "Stornonr." },
        { DocumentType::creditNote, "Gutschriftsnr." },
        { DocumentType::deposit, "Abschlagsrechnungsnr." },
        { DocumentType::finalInvoice, "Schlussrechnungsnr." },
        { DocumentType::correction, "Berichtigungsnr." },
    };
    // The number label stands in for the chosen kind: apart from the first two rows, which mean
    // the same kind, no label occurs twice. It is also printed on failure to name the row.
    for (const auto& [type, label] : cases)
        EXPECT_EQ(DocumentKindWords::of(type).numberLabel(), utf8(label)) << label;
}

} // namespace
