// Placeholder values and e-mails built from stored invoices, quotes and clients.
#include "NumberingTestSupport.h"

#include "numbering/DocumentPlaceholders.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

using NumberingTestSupport::localNoon;

namespace {

// The salutation has to be the lower-case code "herr". With "Herr" the client would have no
// salutation, and the letters below would open with the general greeting instead of the name.
Client* weber(ObjectContext& context)
{
    auto* client = context.insert<Client>();
    client->setSalutation(QStringLiteral("herr"));
    client->setAcademicTitle(QStringLiteral("Dr."));
    client->setFirstName(QStringLiteral("Jan"));
    client->setLastName(QStringLiteral("Weber"));
    return client;
}

} // namespace

// The snapshot language stored on the invoice decides the kind word, the number and date formats
// and the month name. The amount and the service period are handed in by the caller.
TEST_F(NumberingTest, InvoiceContextInTheDocumentLanguage)
{
    Invoice* invoice = addInvoice(QStringLiteral("RE-2025-007"));
    invoice->setDocumentTypeRaw(QStringLiteral("deposit"));
    invoice->setLanguageCodeSnapshot(QStringLiteral("en"));
    invoice->setInvoiceDate(localNoon(2025, 3, 7));
    invoice->setDueDate(localNoon(2025, 3, 21));
    invoice->setPaymentTermDays(14);

    // With false as the second argument the amount is in euros. The service period is already
    // finished text and is passed through unchanged.
    const DocumentPlaceholderContext context
        = DocumentPlaceholders::invoiceContext(*invoice, false, 1234.5, QStringLiteral("February 2025"));
    EXPECT_EQ(context.typeName, QStringLiteral("Deposit invoice"));
    EXPECT_EQ(context.number, QStringLiteral("RE-2025-007"));
    EXPECT_EQ(context.amount, QStringLiteral("€1,234.50"));
    // English dates put the day first: 07/03/2025 is 7 March, not 3 July.
    EXPECT_EQ(context.date, QStringLiteral("07/03/2025"));
    EXPECT_EQ(context.dueDate, QStringLiteral("21/03/2025"));
    EXPECT_EQ(context.paymentDays, QStringLiteral("14"));
    EXPECT_EQ(context.month, QStringLiteral("March"));
    EXPECT_EQ(context.year, QStringLiteral("2025"));
    EXPECT_EQ(context.servicePeriod, QStringLiteral("February 2025"));

    // An unknown stored code is no language; an unknown type is a standard invoice.
    invoice->setLanguageCodeSnapshot(QStringLiteral("EN"));
    // Both stored codes are matched by exact case: "Deposit" is not "deposit", just as "EN" is not
    // "en".
    invoice->setDocumentTypeRaw(QStringLiteral("Deposit"));
    // Fixes the interface language, so that the word expected for an invoice without a known
    // language does not depend on the machine running the test.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    EXPECT_EQ(DocumentPlaceholders::invoiceContext(*invoice, false, 0, QString()).typeName, QStringLiteral("Rechnung"));
    // The interface language is not held by an object of this test, so "de" would carry over into
    // later ones. The check above is an EXPECT, which lets this line run even when it fails.
    LocalizedStrings::setInterfaceLanguage(QString());
}

TEST_F(NumberingTest, SwissSellersShowFrancsInTheLocaleOfTheLanguage)
{
    // The country code is accepted in lower case.
    m_company->setCountry(QStringLiteral("ch"));
    EXPECT_TRUE(DocumentPlaceholders::isSwiss(m_company));
    EXPECT_FALSE(DocumentPlaceholders::isSwiss(nullptr));
    // The last argument selects francs. The English text is checked in two parts, which leaves
    // open where CHF stands and which kind of space separates it.
    const QString english = DocumentPlaceholders::amountText(1234.5, DocumentLanguage::english, true);
    EXPECT_TRUE(english.contains(QStringLiteral("CHF"))) << qPrintable(english);
    EXPECT_TRUE(english.contains(QStringLiteral("1,234.50"))) << qPrintable(english);
    // French of a Swiss seller is written as in Switzerland (a point before the centimes, where
    // France writes a comma), German of a German one as in Germany.
    const QString french = DocumentPlaceholders::amountText(1234.5, DocumentLanguage::french, true);
    // The thousands are separated by a narrow no-break space (U+202F) and the currency by a
    // no-break space (U+00A0). An ordinary space looks the same but fails the comparison.
    EXPECT_EQ(french, QString::fromUtf8("1\u202F234.50\u00A0CHF")) << qPrintable(french);
    EXPECT_EQ(DocumentPlaceholders::amountText(1234.5, DocumentLanguage::french, false),
        QString::fromUtf8("1\u202F234,50\u00A0€"));
    EXPECT_EQ(DocumentPlaceholders::amountText(1234.5, DocumentLanguage::german, false),
        QString::fromUtf8("1.234,50\u00A0€"));
    // LLLL is the month name standing alone. In Polish that matters: the month is "maj", while
    // inside a full date it would be "maja".
    EXPECT_EQ(DocumentPlaceholders::dateText(localNoon(2025, 5, 1), QStringLiteral("LLLL"), DocumentLanguage::polish),
        QStringLiteral("maj"));
    EXPECT_EQ(DocumentPlaceholders::dateText(localNoon(2025, 5, 1), QStringLiteral("LLLL"), DocumentLanguage::dutch),
        QStringLiteral("mei"));
}

TEST_F(NumberingTest, InvoiceMailsUseTheTemplatesOrTheDefaults)
{
    Client* client = weber(view());
    Invoice* invoice = addInvoice(QStringLiteral("RE-2025-001"));
    invoice->setClient(client);
    invoice->setLanguageCodeSnapshot(QStringLiteral("de"));
    invoice->setInvoiceDate(localNoon(2025, 3, 7));

    // Neither the client nor the company has a template yet, so both parts are the German
    // defaults. The amount does not appear in them.
    auto mail = DocumentPlaceholders::invoiceEmail(*invoice, m_company, 119, QString());
    EXPECT_EQ(mail.subject, QStringLiteral("Rechnung RE-2025-001"));
    EXPECT_EQ(mail.body,
        QStringLiteral("Sehr geehrter Herr Dr. Weber,\n\nanbei erhalten Sie unsere Rechnung RE-2025-001.\n\nMit "
                       "freundlichen Grüßen"));

    // The company sets only a subject and the client only a body, so the next mail takes one part
    // from each.
    m_company->setEmailSubjectTemplate(QStringLiteral("{belegart} {nummer} über {betrag}"));
    client->setEmailBodyTemplate(QStringLiteral("{briefanrede}\nIhr {belegart} vom {datum}"));
    mail = DocumentPlaceholders::invoiceEmail(*invoice, m_company, 119, QString());
    EXPECT_EQ(mail.subject, QString::fromUtf8("Rechnung RE-2025-001 über 119,00\u00A0€"));
    EXPECT_EQ(mail.body, QStringLiteral("Sehr geehrter Herr Dr. Weber,\nIhr Rechnung vom 07.03.2025"));

    // The receipt passes no company, so its subject is the default again, while the client's body
    // template still applies. There {belegart} becomes "Quittung" and {datum} the date passed in,
    // 02.04.2025, not the invoice date of 7 March.
    const auto receipt = DocumentPlaceholders::receiptEmail(*invoice, localNoon(2025, 4, 2), nullptr, 50);
    EXPECT_EQ(receipt.subject, QStringLiteral("Quittung zu Rechnung RE-2025-001"));
    EXPECT_EQ(receipt.body, QStringLiteral("Sehr geehrter Herr Dr. Weber,\nIhr Quittung vom 02.04.2025"));
}

TEST_F(NumberingTest, QuoteAndOrderConfirmationContexts)
{
    Quote* quote = addQuote(QStringLiteral("AN-2025-004"));
    quote->setLanguageCodeSnapshot(QStringLiteral("fr"));
    quote->setQuoteDate(localNoon(2025, 2, 3));
    // Differs from the 150 passed to the order confirmation below, so the amount shows which of
    // the two was used.
    quote->setGrossTotal(200);
    const DocumentPlaceholderContext context = DocumentPlaceholders::quoteContext(*quote, false);
    EXPECT_EQ(context.typeName, QStringLiteral("Devis"));
    EXPECT_EQ(context.month, QStringLiteral("février"));
    // A quote leaves these fields empty instead of unresolved, which lets a template with
    // {zahlungsziel} close up without a gap.
    EXPECT_TRUE(context.dueDate.isEmpty());
    EXPECT_TRUE(context.servicePeriod.isEmpty());
    EXPECT_EQ(DocumentPlaceholderContext::apply(
                  QStringLiteral("Échéance {zahlungsziel}."), std::nullopt, DocumentLanguage::french, context),
        QStringLiteral("Échéance."));

    // Without an order-confirmation date the quote date counts; ordered lines replace the total.
    const DocumentPlaceholderContext confirmation
        = DocumentPlaceholders::orderConfirmationContext(*quote, false, 150.0);
    EXPECT_EQ(confirmation.typeName, QStringLiteral("Confirmation de commande"));
    // The quote's own number AN-2025-004 is not borrowed for the order confirmation.
    EXPECT_EQ(confirmation.number, QString());
    EXPECT_EQ(confirmation.date, QStringLiteral("03/02/2025"));
    // Only the start is compared, which leaves out the space and the currency sign. The stored
    // total would begin with "200,00".
    EXPECT_TRUE(confirmation.amount.startsWith(QStringLiteral("150,00"))) << qPrintable(confirmation.amount);

    // This test gives the quote no client and passes no company, so the mail is the French default
    // with the general greeting.
    const auto mail = DocumentPlaceholders::quoteEmail(*quote, nullptr);
    EXPECT_EQ(mail.subject, QStringLiteral("Devis AN-2025-004"));
    EXPECT_EQ(mail.body,
        QStringLiteral("Madame, Monsieur,\n\nVeuillez trouver ci-joint notre devis AN-2025-004.\n\nCordialement"));

    // A delivery note is described by number, date and language alone, without a stored object,
    // and has no amount.
    const DocumentPlaceholderContext note = DocumentPlaceholders::deliveryNoteContext(
        QStringLiteral("LS-1"), localNoon(2025, 2, 3), DocumentLanguage::dutch);
    EXPECT_EQ(note.typeName, QStringLiteral("Pakbon"));
    EXPECT_EQ(note.month, QStringLiteral("februari"));
    EXPECT_TRUE(note.amount.isEmpty());
}

// The stored text must match a code exactly. Missing and unknown texts both give no salutation;
// neither is turned into the neutral one.
TEST_F(NumberingTest, ClientSalutationIsReadFromTheStoredText)
{
    Client* client = addClient(std::nullopt);
    EXPECT_FALSE(client->clientSalutation().has_value());
    client->setSalutation(QStringLiteral("Herr"));
    EXPECT_FALSE(client->clientSalutation().has_value());
    client->setSalutation(QStringLiteral("frau"));
    EXPECT_EQ(client->clientSalutation(), ClientSalutation(ClientSalutation::frau));
    EXPECT_EQ(DocumentPlaceholders::recipient(client)->clientSalutation, ClientSalutation(ClientSalutation::frau));
    // No client means no recipient, not a recipient with empty fields.
    EXPECT_FALSE(DocumentPlaceholders::recipient(nullptr).has_value());
}
