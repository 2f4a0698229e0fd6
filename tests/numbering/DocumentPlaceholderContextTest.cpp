// Placeholders of document and e-mail texts, letter greetings and the default e-mail texts in the
// five document languages.
#include "numbering/vocabulary/DocumentPlaceholderContext.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Recipient = DocumentPlaceholderContext::Recipient;

// Builds a recipient from the four name parts. The display name repeats the last name, or is empty
// without one; fields that are not set here keep their defaults.
Recipient person(std::optional<ClientSalutation> salutation, std::optional<QString> title, std::optional<QString> first,
    std::optional<QString> last)
{
    Recipient recipient;
    recipient.clientSalutation = salutation;
    recipient.academicTitle = std::move(title);
    recipient.firstName = std::move(first);
    recipient.lastName = std::move(last);
    // Reads the field and not the parameter, because `last` was moved from one line earlier.
    // Swapping these two lines would be wrong.
    recipient.displayName = recipient.lastName.value_or(QString());
    return recipient;
}

// Every field holds a different text, so a token wired to the wrong field changes the expected
// string. Amounts and dates are ready-made text here; formatting them is not under test.
DocumentPlaceholderContext invoiceContext()
{
    DocumentPlaceholderContext context;
    context.typeName = QStringLiteral("Rechnung");
    context.number = QStringLiteral("RE-2025-001");
    context.amount = QStringLiteral("119,00 €");
    context.date = QStringLiteral("07.03.2025");
    context.dueDate = QStringLiteral("21.03.2025");
    context.paymentDays = QStringLiteral("14");
    context.month = QStringLiteral("März");
    context.year = QStringLiteral("2025");
    context.servicePeriod = QStringLiteral("Februar 2025");
    return context;
}

// Expands a text in German with the invoice context above. Leaving out the last argument and
// passing std::nullopt are different cases: the first supplies that context, the second supplies
// none.
QString applied(const QString& text, const std::optional<Recipient>& recipient,
    const std::optional<DocumentPlaceholderContext>& context = invoiceContext())
{
    return DocumentPlaceholderContext::apply(text, recipient, DocumentLanguage::german, context);
}

} // namespace

TEST(DocumentPlaceholderContextTest, ReplacesTokensCaseInsensitivelyInGermanAndEnglishSpelling)
{
    // The blanks around the title and the line break after the last name are deliberate. The
    // expectations below contain neither, so recipient values have to be trimmed before they are
    // inserted.
    const Recipient weber
        = person(ClientSalutation::herr, QStringLiteral(" Dr. "), QStringLiteral("Jan"), QStringLiteral("Weber\n"));
    EXPECT_EQ(applied(QStringLiteral("Beleg {nummer}"), weber), QStringLiteral("Beleg RE-2025-001"));
    EXPECT_EQ(applied(QStringLiteral("{NUMMER}|{Number}|{number}"), weber),
        QStringLiteral("RE-2025-001|RE-2025-001|RE-2025-001"));
    // Two similar tokens are easy to swap: {zahlungsziel} is the due date (21.03.2025),
    // {zahlungsfrist} the number of days (14).
    EXPECT_EQ(
        applied(QStringLiteral(
                    "{belegart} {betrag} {datum} {zahlungsziel} {zahlungsfrist} {monat} {jahr} {leistungszeitraum}"),
            weber),
        QStringLiteral("Rechnung 119,00 € 07.03.2025 21.03.2025 14 März 2025 Februar 2025"));
    // English token names do not change the language of the values: {month} still gives März,
    // because the language passed in is German.
    EXPECT_EQ(
        applied(QStringLiteral("{documenttype}/{amount}/{date}/{duedate}/{paymentdays}/{month}/{year}/{serviceperiod}"),
            weber),
        QStringLiteral("Rechnung/119,00 €/07.03.2025/21.03.2025/14/März/2025/Februar 2025"));
    // {anrede} is only the form of address, "Herr". The complete opening line of a letter is
    // {briefanrede}, checked below.
    EXPECT_EQ(
        applied(QStringLiteral("{anrede} {titel} {vorname} {nachname}"), weber), QStringLiteral("Herr Dr. Jan Weber"));
    EXPECT_EQ(applied(QStringLiteral("{salutation} {title} {firstname} {lastname}"), weber),
        QStringLiteral("Herr Dr. Jan Weber"));
    // The letter greeting leaves out the first name Jan and brings its own comma, so a template
    // must not add another one.
    EXPECT_EQ(applied(QStringLiteral("{briefanrede}"), weber), QStringLiteral("Sehr geehrter Herr Dr. Weber,"));
    EXPECT_EQ(applied(QStringLiteral("{greeting}"), weber), QStringLiteral("Sehr geehrter Herr Dr. Weber,"));
}

TEST(DocumentPlaceholderContextTest, UnknownAndUnclosedPlaceholdersStayAsWritten)
{
    const Recipient weber = person(ClientSalutation::herr, std::nullopt, std::nullopt, QStringLiteral("Weber"));
    EXPECT_EQ(applied(QStringLiteral("Kein Platzhalter"), weber), QStringLiteral("Kein Platzhalter"));
    // Blanks inside the braces belong to the name, so this is not the token {nummer}.
    EXPECT_EQ(applied(QStringLiteral("A { nummer } B"), weber), QStringLiteral("A { nummer } B"));
    EXPECT_EQ(applied(QStringLiteral("{unbekannt} {nummer"), weber), QStringLiteral("{unbekannt} {nummer"));
    // Only the inner pair is the token; the outer braces stay. Taking everything from the first
    // opening brace to the first closing one would look up "{nummer" and find nothing.
    EXPECT_EQ(applied(QStringLiteral("{{nummer}}"), weber), QStringLiteral("{RE-2025-001}"));
    EXPECT_EQ(applied(QStringLiteral("{}"), weber), QStringLiteral("{}"));
    // Without a context the document tokens keep their text; the recipient tokens still resolve.
    EXPECT_EQ(applied(QStringLiteral("{zahlungsziel} {nachname}"), weber, std::nullopt),
        QStringLiteral("{zahlungsziel} Weber"));
}

// Each empty value removes one blank, either the one after it or the one before it. With two empty
// tokens in a row, as in "Hallo {firma} {name}!", both blanks go and the exclamation mark closes
// up to the word.
TEST(DocumentPlaceholderContextTest, AnEmptyValueTakesOneNeighbouringBlankWithIt)
{
    const Recipient noTitle
        = person(ClientSalutation::frau, std::nullopt, QStringLiteral("Eva"), QStringLiteral("Roth"));
    EXPECT_EQ(applied(QStringLiteral("{titel} {nachname}"), noTitle), QStringLiteral("Roth"));
    EXPECT_EQ(applied(QStringLiteral("Frau {titel}"), noTitle), QStringLiteral("Frau"));
    EXPECT_EQ(applied(QStringLiteral("{titel}"), noTitle), QString());
    // Two blanks surround the empty title and just one is removed, so "Liebe" and "Eva" stay
    // apart.
    EXPECT_EQ(applied(QStringLiteral("Liebe {titel} {vorname}"), noTitle), QStringLiteral("Liebe Eva"));
    // Without a recipient, the recipient's values are empty, never left unresolved.
    EXPECT_EQ(applied(QStringLiteral("Hallo {firma} {name}!"), std::nullopt), QStringLiteral("Hallo!"));
    // A quote has no due date: the value is empty.
    DocumentPlaceholderContext quote = invoiceContext();
    // An empty field in an existing context resolves to nothing. That differs from a missing
    // context, where {zahlungsziel} stays in the text as written.
    quote.dueDate.clear();
    EXPECT_EQ(applied(QStringLiteral("Fällig {zahlungsziel}."), noTitle, quote), QStringLiteral("Fällig."));
}

// Herr and Frau need a last name that is more than blanks; a first name alone does not help. The
// neutral form works with whatever name parts exist and falls back to the general greeting without
// any. With no salutation at all, even a full name gets the general greeting.
TEST(DocumentPlaceholderContextTest, GreetingFollowsSalutationTitleAndName)
{
    struct Case
    {
        Recipient recipient;
        QString expected;
    };
    // The third row has the title and first name but a last name of two blanks, so "Sehr geehrte
    // Frau Prof." with nothing after it must not appear.
    const QList<Case> cases = {
        { person(ClientSalutation::herr, std::nullopt, QStringLiteral("Jan"), QStringLiteral("Weber")),
            QStringLiteral("Sehr geehrter Herr Weber,") },
        { person(ClientSalutation::frau, QStringLiteral("Prof."), std::nullopt, QStringLiteral("Roth")),
            QStringLiteral("Sehr geehrte Frau Prof. Roth,") },
        { person(ClientSalutation::frau, QStringLiteral("Prof."), QStringLiteral("Eva"), QStringLiteral("  ")),
            QStringLiteral("Sehr geehrte Damen und Herren,") },
        { person(ClientSalutation::neutral, std::nullopt, std::nullopt, std::nullopt),
            QStringLiteral("Sehr geehrte Damen und Herren,") },
        { person(ClientSalutation::neutral, std::nullopt, QStringLiteral("Kim"), std::nullopt),
            QStringLiteral("Guten Tag Kim,") },
        { person(ClientSalutation::neutral, QStringLiteral("Dr."), QStringLiteral("Kim"), QStringLiteral("Berg")),
            QStringLiteral("Guten Tag Dr. Kim Berg,") },
        { person(std::nullopt, QStringLiteral("Dr."), QStringLiteral("Kim"), QStringLiteral("Berg")),
            QStringLiteral("Sehr geehrte Damen und Herren,") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentPlaceholderContext::greeting(c.recipient, DocumentLanguage::german), c.expected);
    // No recipient at all gives the same text as a recipient without usable data.
    EXPECT_EQ(DocumentPlaceholderContext::greeting(std::nullopt, DocumentLanguage::german),
        QStringLiteral("Sehr geehrte Damen und Herren,"));
}

TEST(DocumentPlaceholderContextTest, KindWordsGreetingsAndDefaultMailsInTheFiveLanguages)
{
    // The rows below fill these QString fields from plain literals, which Qt decodes as UTF-8, so
    // the umlauts and Polish letters depend on the encoding of this source.
    struct Case
    {
        DocumentLanguage language;
        QString invoiceWord;
        // The value of {anrede} on its own. It can differ from the word inside the greeting: Dutch
        // has "Mevrouw" here but "Geachte mevrouw" in the letter.
        QString salutation;
        QString titledGreeting;
        QString fallback;
        QString subject;
        // The kind word changes inside the sentence: the Polish subject says "Faktura końcowa",
        // the body "fakturę końcową". A body put together from the subject's word would therefore
        // be wrong.
        QString body;
        // A receipt names the invoice it belongs to, again in the form the sentence needs:
        // "Faktura" becomes "faktury" in Polish.
        QString receiptSubject;
    };
    const QList<Case> cases = {
        { DocumentLanguage::german, "Rechnung", "Frau", "Sehr geehrte Frau Dr. Roth,", "Sehr geehrte Damen und Herren,",
            "Schlussrechnung SR-9",
            "Sehr geehrte Frau Dr. Roth,\n\nanbei erhalten Sie unsere Schlussrechnung SR-9.\n\nMit freundlichen Grüßen",
            "Quittung zu Rechnung SR-9" },
        { DocumentLanguage::english, "Invoice", "Ms", "Dear Dr. Roth,", "Dear Sir or Madam,", "Final invoice SR-9",
            "Dear Dr. Roth,\n\nPlease find attached our final invoice SR-9.\n\nKind regards",
            "Receipt for invoice SR-9" },
        { DocumentLanguage::french, "Facture", "Madame", "Madame Dr. Roth,", "Madame, Monsieur,", "Facture finale SR-9",
            "Madame Dr. Roth,\n\nVeuillez trouver ci-joint notre facture finale SR-9.\n\nCordialement",
            "Reçu pour la facture SR-9" },
        { DocumentLanguage::polish, "Faktura", "Pani", "Szanowna Pani Dr. Roth,", "Szanowni Państwo,",
            "Faktura końcowa SR-9",
            "Szanowna Pani Dr. Roth,\n\nW załączeniu przesyłamy fakturę końcową SR-9.\n\nZ poważaniem",
            "Pokwitowanie do faktury SR-9" },
        { DocumentLanguage::dutch, "Factuur", "Mevrouw", "Geachte mevrouw Dr. Roth,", "Geachte heer, mevrouw,",
            "Eindfactuur SR-9",
            "Geachte mevrouw Dr. Roth,\n\nBijgaand ontvangt u onze eindfactuur SR-9.\n\nMet vriendelijke groet",
            "Kwitantie bij factuur SR-9" },
    };
    // The title is stored text and is not translated: "Dr." appears unchanged in all five
    // greetings.
    const Recipient roth = person(ClientSalutation::frau, QStringLiteral("Dr."), std::nullopt, QStringLiteral("Roth"));
    for (const Case& c : cases) {
        // Adds the language code to each failure message; otherwise a failing line would not tell
        // which row it came from.
        SCOPED_TRACE(c.language.rawValue().toStdString());
        EXPECT_EQ(DocumentPlaceholderContext::typeNameFor(DocumentKind::standardInvoice, c.language), c.invoiceWord);
        // The name is passed without braces. A recipient value needs no document context, hence
        // std::nullopt.
        EXPECT_EQ(
            DocumentPlaceholderContext::value(QStringLiteral("anrede"), roth, c.language, std::nullopt), c.salutation);
        EXPECT_EQ(DocumentPlaceholderContext::greeting(roth, c.language), c.titledGreeting);
        EXPECT_EQ(DocumentPlaceholderContext::greeting(std::nullopt, c.language), c.fallback);
        // The default body starts with the same greeting that was checked alone above, followed by
        // an empty line.
        const auto mail = DocumentPlaceholderContext::defaultEmail(
            DocumentKind::finalInvoice, QStringLiteral("SR-9"), roth, c.language);
        EXPECT_EQ(mail.subject, c.subject);
        EXPECT_EQ(mail.body, c.body);
        EXPECT_EQ(DocumentPlaceholderContext::defaultEmail(
                      DocumentKind::paymentReceipt, QStringLiteral("SR-9"), roth, c.language)
                      .subject,
            c.receiptSubject);
    }
    // The words of every kind are the kind keys without the number, trimmed.
    EXPECT_EQ(DocumentPlaceholderContext::typeNameFor(DocumentKind::orderConfirmation, DocumentLanguage::german),
        QStringLiteral("Auftragsbestätigung"));
    // A missing kind counts as a standard invoice, so the word equals the one in the English row.
    EXPECT_EQ(DocumentPlaceholderContext::typeNameFor(DocumentKind::of(std::nullopt), DocumentLanguage::english),
        QStringLiteral("Invoice"));
    EXPECT_EQ(DocumentPlaceholderContext::typeNameFor(DocumentKind::deliveryNote, DocumentLanguage::dutch),
        QStringLiteral("Pakbon"));
    // A delivery note has a kind word but no default body text, so callers must test the optional
    // before they use the key.
    EXPECT_FALSE(DocumentKind(DocumentKind::deliveryNote).defaultBodyKey().has_value());
}

// Subject and body are chosen separately, in the order client, company, default. Tokens are
// expanded in whichever template was chosen.
TEST(DocumentPlaceholderContextTest, ClientTemplatesWinOverTheCompanysFieldByField)
{
    using Templates = DocumentPlaceholderContext::EmailTemplates;
    const Recipient weber = person(ClientSalutation::herr, std::nullopt, std::nullopt, QStringLiteral("Weber"));
    // Marker texts without tokens: they show up in a result only when neither the client nor the
    // company supplied that field.
    const DocumentPlaceholderContext::EmailDraft defaults { QStringLiteral("Standard-Betreff"),
        QStringLiteral("Standard-Text") };
    const Templates company { QStringLiteral("Firma: {nummer}"), QStringLiteral("{briefanrede} Firmentext") };

    // Keeps recipient, language, context and defaults fixed, so the checks below differ only in
    // the two template sources.
    auto draft = [&](const std::optional<Templates>& client, const std::optional<Templates>& companyTemplates) {
        return DocumentPlaceholderContext::emailDraft(
            client, companyTemplates, weber, DocumentLanguage::german, invoiceContext(), defaults);
    };
    // The client has no subject, so the company's is used, while the body comes from the client.
    // The expected draft stands in extra parentheses because the preprocessor would otherwise
    // split the macro's arguments at the comma between the braces.
    EXPECT_EQ(draft(Templates { std::nullopt, QStringLiteral("Kunde {nachname}") }, company),
        (DocumentPlaceholderContext::EmailDraft {
            QStringLiteral("Firma: RE-2025-001"), QStringLiteral("Kunde Weber") }));
    // A client template of blanks and line breaks does not count; a used template keeps its own blanks.
    EXPECT_EQ(draft(Templates { QStringLiteral(" \n "), QStringLiteral(" {nummer} ") }, company),
        (DocumentPlaceholderContext::EmailDraft {
            QStringLiteral("Firma: RE-2025-001"), QStringLiteral(" RE-2025-001 ") }));
    // With no client templates the company's body is used, and its {briefanrede} becomes the full
    // greeting including the comma.
    EXPECT_EQ(draft(std::nullopt, company).body, QStringLiteral("Sehr geehrter Herr Weber, Firmentext"));
    EXPECT_EQ(draft(std::nullopt, std::nullopt), defaults);
    EXPECT_EQ(draft(std::nullopt, Templates { QStringLiteral(""), std::nullopt }), defaults);
}
