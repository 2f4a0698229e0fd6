// The company's and the client's defaults of a new invoice, the deposits a final invoice is offered,
// the number preview and the custom-number field.
#include "InvoiceEditorTestSupport.h"

#include "model/Entities.h"
#include "numbering/DocumentNumbering.h"

#include <gtest/gtest.h>

using InvoiceEditorTestSupport::localTime;

// The defaults are set on the company first, then read by configure; the expectations compare both
// the current values and the seeded ones. A field whose current value equals its seed counts as
// untouched, and that is what later lets a chosen client replace it.
TEST_F(InvoiceEditorTest, ConfigureTakesTheCompanysDefaults)
{
    m_company->setDefaultPaymentTermDays(30);
    m_company->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    // A text that is no known exemption becomes a custom one, with the blanks around it cut off:
    // the two in front and the one behind are gone in the expected value below.
    m_company->setVatExemptionRaw(QStringLiteral("  Eigene Befreiung "));
    m_company->setDefaultOperationNatureRaw(QStringLiteral("goods"));
    m_company->setDefaultPricesIncludeVat(true);
    m_company->setDefaultHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag."));
    m_company->setDefaultInvoiceNotes(QStringLiteral("Zahlbar ohne Abzug."));

    InvoiceEditorViewModel editor;
    // The row is added before there is a company, so it starts with the rate 0.19. The 0 expected
    // further down can therefore only come from configure applying the tax mode to existing rows.
    editor.addLineItem();
    editor.configure(&view(), m_company);

    EXPECT_EQ(editor.viewContext(), &view());
    EXPECT_EQ(editor.profile(), m_company);
    EXPECT_TRUE(editor.companySupportsSEPADirectDebit());
    EXPECT_FALSE(editor.isFrenchCompany());
    EXPECT_EQ(editor.paymentTermDays(), 30);
    EXPECT_EQ(editor.seededPaymentTermDays(), 30);
    EXPECT_EQ(editor.taxMode(), TaxMode::kleinunternehmer);
    EXPECT_EQ(editor.seededTaxSetting(), (TaxSetting { TaxMode::kleinunternehmer, std::nullopt }));
    // The mode's assignment rule ran on the rows already there.
    EXPECT_EQ(editor.lineItems().first().vatRate, 0);
    EXPECT_EQ(editor.vatExemption(), VATExemption::custom(QStringLiteral("Eigene Befreiung")));
    EXPECT_EQ(editor.operationNature(), OperationNature::goods);
    EXPECT_TRUE(editor.pricesIncludeVat());
    EXPECT_EQ(editor.headerNote(), QStringLiteral("Vielen Dank für Ihren Auftrag."));
    EXPECT_EQ(editor.footerNote(), QStringLiteral("Zahlbar ohne Abzug."));
    EXPECT_EQ(editor.seededHeaderNote(), editor.headerNote());
    EXPECT_EQ(editor.seededFooterNote(), editor.footerNote());
    EXPECT_FALSE(editor.previewInvoiceNumber().isEmpty());
}

// The country is set before each editor is made, so each case starts from a freshly configured
// editor and carries nothing over from the case before.
TEST_F(InvoiceEditorTest, CompanyCountryDecidesDirectDebitAndFrenchRules)
{
    struct Case
    {
        QString country;
        bool sepa;
        bool french;
    };
    // Switzerland rules out direct debit in upper and lower case alike. An empty country and "US"
    // keep it, so a country that is merely unset must not switch direct debit off.
    const Case cases[] = {
        { QStringLiteral("CH"), false, false },
        { QStringLiteral("ch"), false, false },
        { QStringLiteral("FR"), true, true },
        { QStringLiteral("AT"), true, false },
        { QString(), true, false },
        { QStringLiteral("US"), true, false },
    };
    for (const Case& c : cases) {
        m_company->setCountry(c.country);
        auto editor = makeEditor();
        EXPECT_EQ(editor->companySupportsSEPADirectDebit(), c.sepa) << qPrintable(c.country);
        EXPECT_EQ(editor->isFrenchCompany(), c.french) << qPrintable(c.country);
    }
}

// A null view and a null company are valid arguments and leave the editor at its own initial
// values: 14 days and the regular tax mode. Direct debit is off here, although a company with an
// empty country has it on. With nothing to number from, the preview stays empty.
TEST(InvoiceEditorDefaultsTest, WithoutACompanyTheInitialDefaultsStay)
{
    InvoiceEditorViewModel editor;
    editor.configure(nullptr, nullptr);
    EXPECT_EQ(editor.paymentTermDays(), 14);
    EXPECT_EQ(editor.taxMode(), TaxMode::regular);
    EXPECT_EQ(editor.vatExemption(), std::nullopt);
    EXPECT_FALSE(editor.companySupportsSEPADirectDebit());
    EXPECT_TRUE(editor.headerNote().isEmpty());
    EXPECT_TRUE(editor.previewInvoiceNumber().isEmpty());
}

// The term is replaced on a change of client only while it equals the seeded term. The first
// editor is never edited and goes 30, 10, 30; the second is edited to 21 and holds that value
// while the seed moves on underneath.
TEST_F(InvoiceEditorTest, PaymentTermFollowsTheClientUntilTheUserChangesIt)
{
    m_company->setDefaultPaymentTermDays(30);
    Client* ten = addClient(10);
    Client* fortyFive = addClient(45);
    // This client has no term of its own, so choosing it brings back the company's 30 rather than
    // keeping the 10 of the client before.
    Client* own = addClient();

    auto untouched = makeEditor();
    untouched->setSelectedClient(ten);
    EXPECT_EQ(untouched->paymentTermDays(), 10);
    untouched->setSelectedClient(own);
    EXPECT_EQ(untouched->paymentTermDays(), 30);

    auto edited = makeEditor();
    // The seed is 30 at this point, so 21 differs from it and counts as the user's own value.
    edited->setPaymentTermDays(21);
    edited->setSelectedClient(ten);
    EXPECT_EQ(edited->paymentTermDays(), 21);
    edited->setSelectedClient(fortyFive);
    EXPECT_EQ(edited->paymentTermDays(), 21);
    // The seed is updated even when the visible term is not. Without that, the next step could not
    // recognise 45 as the automatic value.
    EXPECT_EQ(edited->seededPaymentTermDays(), 45);
    // Setting the term back to the last automatic value lets it follow again.
    edited->setPaymentTermDays(45);
    edited->setSelectedClient(ten);
    EXPECT_EQ(edited->paymentTermDays(), 10);
}

// Header and footer are compared with their seeds separately, so an edit to one does not stop the
// other from following the client.
TEST_F(InvoiceEditorTest, TextsFollowTheClientUntilTheUserChangesThem)
{
    m_company->setDefaultHeaderNote(QStringLiteral("Allgemein oben"));
    m_company->setDefaultInvoiceNotes(QStringLiteral("Allgemein unten"));
    Client* client = addClient();
    client->setHeaderNoteTemplate(QStringLiteral("Oben für den Kunden"));
    client->setFooterNoteTemplate(QStringLiteral("Unten für den Kunden"));

    auto editor = makeEditor();
    editor->setHeaderNote(QStringLiteral("Allgemein oben "));
    editor->setSelectedClient(client);
    // The trailing blank is an edit: the header stays, the untouched footer follows.
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Allgemein oben "));
    EXPECT_EQ(editor->footerNote(), QStringLiteral("Unten für den Kunden"));
    EXPECT_EQ(editor->seededHeaderNote(), QStringLiteral("Oben für den Kunden"));

    // With no client the company's texts are the automatic ones again. The footer still equals its
    // seed, the client's text, and so goes back to the company's.
    editor->setSelectedClient(nullptr);
    EXPECT_EQ(editor->footerNote(), QStringLiteral("Allgemein unten"));
}

// The tax mode follows the same rule as the term and the texts: it is replaced while it equals the
// seeded mode, and the seed moves on even when an edited mode stays.
TEST_F(InvoiceEditorTest, TaxSettingFollowsTheClientUntilTheUserChangesIt)
{
    Client* reverse = addClient();
    reverse->setDefaultTaxModeRaw(QStringLiteral("reverseCharge"));
    Client* plain = addClient();

    auto editor = makeEditor();
    // The row is there to show that a mode taken from the client reaches existing rows too: its
    // rate goes from the default to 0 under reverse charge.
    editor->addLineItem();
    editor->setSelectedClient(reverse);
    EXPECT_EQ(editor->taxMode(), TaxMode::reverseCharge);
    EXPECT_EQ(editor->lineItems().first().vatRate, 0);
    // A client without a tax mode of its own brings back the company's mode, so reverse charge
    // does not stick from the client chosen before.
    editor->setSelectedClient(plain);
    EXPECT_EQ(editor->taxMode(), TaxMode::regular);

    // The seed is the regular mode here, so export supply counts as an edit and survives the next
    // client, while the seed becomes reverse charge.
    editor->setTaxMode(TaxMode::exportSupply);
    editor->setSelectedClient(reverse);
    EXPECT_EQ(editor->taxMode(), TaxMode::exportSupply);
    EXPECT_EQ(editor->seededTaxSetting().taxMode, TaxMode::reverseCharge);
}

// The term and the tax mode are left untouched, so on an ordinary invoice they would take the
// client's 10 days and reverse charge. For these three types they stay at 14 and regular, and the
// header keeps its reference to the corrected document.
TEST_F(InvoiceEditorTest, CreditDocumentsAndCorrectionsNeverFollowTheClient)
{
    m_company->setDefaultHeaderNote(QStringLiteral("Allgemein"));
    Client* client = addClient(10);
    client->setHeaderNoteTemplate(QStringLiteral("Kunde"));
    client->setDefaultTaxModeRaw(QStringLiteral("reverseCharge"));

    for (DocumentType type : { DocumentType::creditNote, DocumentType::cancellation, DocumentType::correction }) {
        auto editor = makeEditor(type);
        editor->setHeaderNote(QStringLiteral("Gutschrift zu RE-1"));
        editor->setSelectedClient(client);
        EXPECT_EQ(editor->headerNote(), QStringLiteral("Gutschrift zu RE-1")) << qPrintable(type.rawValue());
        EXPECT_EQ(editor->paymentTermDays(), 14) << qPrintable(type.rawValue());
        EXPECT_EQ(editor->taxMode(), TaxMode::regular) << qPrintable(type.rawValue());
        EXPECT_FALSE(editor->useDirectDebit()) << qPrintable(type.rawValue());
    }
}

// An untouched direct debit switch is set from each newly chosen client in both directions: a
// client without it, or no client at all, turns it off again.
TEST_F(InvoiceEditorTest, DirectDebitFollowsTheClient)
{
    Client* client = addClient();
    client->setUsesDirectDebit(true);
    auto editor = makeEditor();
    editor->setSelectedClient(client);
    EXPECT_TRUE(editor->useDirectDebit());
    editor->setSelectedClient(addClient());
    EXPECT_FALSE(editor->useDirectDebit());
    editor->setSelectedClient(nullptr);
    EXPECT_FALSE(editor->useDirectDebit());
}

// A deposit is offered when it belongs to the chosen client, has been sent, paid or is overdue, is
// not in the trash and is not settled by another final invoice. The order is by invoice date, then
// by creation time.
TEST_F(InvoiceEditorTest, FinalInvoiceIsOfferedTheClientsOpenDepositsOldestFirst)
{
    Client* client = addClient();
    // March is inserted before February, so a list in order of insertion would fail the
    // expectation.
    Invoice* march = addDeposit(client, localTime(2026, 3, 1), QStringLiteral("sent"));
    Invoice* february = addDeposit(client, localTime(2026, 2, 1), QStringLiteral("paid"));
    Invoice* februaryLater = addDeposit(client, localTime(2026, 2, 1), QStringLiteral("overdue"));
    // Both February deposits carry the same invoice date. The five seconds make the creation time
    // decide between them, which keeps their order stable.
    februaryLater->setCreatedAt(february->createdAt().addingSeconds(5));
    // From here on each deposit breaks one condition of the offer: status draft, cancelled or
    // unknown, in the trash, settled elsewhere, another client, another document type. Those dated
    // in January would show up at the front of the list if they slipped through.
    addDeposit(client, localTime(2026, 4, 1), QStringLiteral("draft"));
    addDeposit(client, localTime(2026, 1, 15), QStringLiteral("cancelled"));
    addDeposit(client, localTime(2026, 1, 16), QStringLiteral("unbekannt"));
    addDeposit(client, localTime(2026, 1, 17), QStringLiteral("sent"))->setTrashedAt(Date::now());
    addDeposit(client, localTime(2026, 1, 18), QStringLiteral("sent"))->setSettledByFinalInvoiceID(QUuid::createUuid());
    addDeposit(addClient(), localTime(2026, 1, 19), QStringLiteral("sent"));
    auto* standard = addDeposit(client, localTime(2026, 1, 20), QStringLiteral("sent"));
    standard->setDocumentTypeRaw(QStringLiteral("standard"));
    ASSERT_SAVED(view());

    auto editor = makeEditor(DocumentType::finalInvoice);
    editor->setSelectedClient(client);
    EXPECT_EQ(editor->availableDeposits(), (QList<Invoice*> { february, februaryLater, march }));
    // Being offered does not select a deposit; the choice is left to the user.
    EXPECT_TRUE(editor->selectedDepositIDs().isEmpty());

    // A deposit settled by the invoice being edited is offered to it again.
    auto* edited = view().insert<Invoice>();
    edited->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    Invoice* settledHere = addDeposit(client, localTime(2026, 5, 1), QStringLiteral("paid"));
    settledHere->setSettledByFinalInvoiceID(edited->id());
    editor->setExistingInvoice(edited);
    // The random ID belongs to no offered deposit. The refresh cuts the selection down to what is
    // on offer, so three IDs become two.
    editor->setSelectedDepositIDs({ march->id(), settledHere->id(), QUuid::createUuid() });
    editor->refreshAvailableDeposits();
    EXPECT_EQ(editor->availableDeposits(), (QList<Invoice*> { february, februaryLater, march, settledHere }));
    EXPECT_EQ(editor->selectedDepositIDs(), (QSet<QUuid> { march->id(), settledHere->id() }));

    // A client without deposits empties both the offer and the choice.
    editor->setSelectedClient(addClient());
    EXPECT_TRUE(editor->availableDeposits().isEmpty());
    EXPECT_TRUE(editor->selectedDepositIDs().isEmpty());

    // Other document types are offered nothing.
    auto deposit = makeEditor(DocumentType::deposit);
    deposit->setSelectedClient(client);
    EXPECT_TRUE(deposit->availableDeposits().isEmpty());
}

// Standard and final invoices share one prefix, while the other types have their own. The message
// prints the type and the whole preview, as the prefix alone would not tell which case failed.
TEST_F(InvoiceEditorTest, NumberPreviewOfEachDocumentType)
{
    struct Case
    {
        DocumentType type;
        QString prefix;
    };
    const Case cases[] = {
        { DocumentType::standard, QStringLiteral("RE-") },
        { DocumentType::finalInvoice, QStringLiteral("RE-") },
        { DocumentType::deposit, QStringLiteral("AZ-") },
        { DocumentType::cancellation, QStringLiteral("ST-") },
        { DocumentType::creditNote, QStringLiteral("GS-") },
        { DocumentType::correction, QStringLiteral("RB-") },
    };
    for (const Case& c : cases) {
        auto editor = makeEditor(c.type);
        EXPECT_TRUE(editor->previewInvoiceNumber().startsWith(c.prefix))
            << qPrintable(c.type.rawValue()) << ": " << qPrintable(editor->previewInvoiceNumber());
    }

    // An edited invoice keeps the number it has.
    auto editor = makeEditor();
    // The existing invoice has to be set before the client changes. For a new invoice, choosing a
    // client works out the preview afresh and would replace the number set here.
    editor->setExistingInvoice(view().insert<Invoice>());
    editor->setPreviewInvoiceNumber(QStringLiteral("RE-2026-0007"));
    editor->setSelectedClient(addClient());
    EXPECT_EQ(editor->previewInvoiceNumber(), QStringLiteral("RE-2026-0007"));
}

// A pattern containing the customer number cannot be filled without a client. The preview is then
// empty rather than showing a number with a gap, both before the first choice and after the client
// is cleared.
TEST_F(InvoiceEditorTest, NumberPreviewPerCustomerWaitsForTheClient)
{
    m_company->setInvoiceNumberPattern(QStringLiteral("{KD}-{NR}"));
    auto editor = makeEditor();
    EXPECT_TRUE(editor->previewInvoiceNumber().isEmpty());

    Client* numbered = addClient();
    // Blanks and the line break around the customer number must not get into the invoice number:
    // "K-042" is expected in the preview, and no blank anywhere.
    numbered->setCustomerNumber(QStringLiteral("  K-042 \n"));
    editor->setSelectedClient(numbered);
    EXPECT_TRUE(editor->previewInvoiceNumber().contains(QStringLiteral("K-042")))
        << qPrintable(editor->previewInvoiceNumber());
    EXPECT_FALSE(editor->previewInvoiceNumber().contains(QLatin1Char(' ')));

    // A client without a number previews with the company's next customer number.
    editor->setSelectedClient(addClient());
    // The next number is asked for after the preview was built and still has to match it, so a
    // preview must not use up a customer number.
    const QString next = DocumentNumbering(view()).nextCustomerNumber(*m_company).value();
    EXPECT_TRUE(editor->previewInvoiceNumber().contains(next)) << qPrintable(editor->previewInvoiceNumber());

    editor->setSelectedClient(nullptr);
    EXPECT_TRUE(editor->previewInvoiceNumber().isEmpty());
}

TEST_F(InvoiceEditorTest, CustomNumberFieldIsOfferedToOrdinaryInvoicesOfAllowingCompanies)
{
    m_company->setCustomInvoiceNumbers(true);
    // The expectation comes from isOrdinaryInvoice, so a document type added later is checked here
    // without a change to the test.
    for (DocumentType type : DocumentType::allCases())
        EXPECT_EQ(makeEditor(type)->showsCustomNumberField(m_company), type.isOrdinaryInvoice())
            << qPrintable(type.rawValue());

    // A French company gets no field even though its setting is still on; the country outweighs
    // the setting.
    m_company->setCountry(QStringLiteral("FR"));
    EXPECT_FALSE(makeEditor()->showsCustomNumberField(m_company));

    // With the setting off, an invoice saved with its own number keeps the field.
    m_company->setCountry(QStringLiteral("DE"));
    m_company->setCustomInvoiceNumbers(false);
    auto editor = makeEditor();
    EXPECT_FALSE(editor->showsCustomNumberField(m_company));
    auto* saved = view().insert<Invoice>();
    // A number made up of whitespace counts as none, so this saved invoice does not bring the
    // field back.
    saved->setCustomInvoiceNumber(QStringLiteral(" \n"));
    editor->setExistingInvoice(saved);
    EXPECT_FALSE(editor->showsCustomNumberField(m_company));
    // The number changes after the invoice was handed to the editor, and the answer changes with
    // it: the editor looks at the invoice when asked. With a saved number the field is shown even
    // without a company.
    saved->setCustomInvoiceNumber(QStringLiteral("PRJ-7"));
    EXPECT_TRUE(editor->showsCustomNumberField(m_company));
    EXPECT_TRUE(editor->showsCustomNumberField(nullptr));
}

TEST_F(InvoiceEditorTest, CustomNumberIssueIsCheckedTrimmedAndCharactersFirst)
{
    m_company->setCustomInvoiceNumbers(true);
    auto* other = view().insert<Invoice>();
    other->setInvoiceNumber(QStringLiteral("PRJ-1"));
    ASSERT_SAVED(view());

    struct Case
    {
        QString number;
        std::optional<CustomNumberCheck> issue;
    };
    // The number is trimmed first, so blanks alone mean no number and no issue. Up to 36
    // characters pass and 37 are too long. The next to last long case has 40 characters and a "#",
    // and reports the character, not the length. " prj-1 " meets "PRJ-1" because case is ignored.
    const Case cases[] = {
        { QStringLiteral("   "), std::nullopt },
        { QStringLiteral("  2026/A-17_b  "), std::nullopt },
        { QString(36, QLatin1Char('x')), std::nullopt },
        { QString(37, QLatin1Char('x')), CustomNumberCheck::tooLong },
        { QStringLiteral("A#17"), CustomNumberCheck::invalidCharacters },
        { QStringLiteral("Größe-1"), CustomNumberCheck::invalidCharacters },
        { QString(39, QLatin1Char('x')) + QLatin1Char('#'), CustomNumberCheck::invalidCharacters },
        { QStringLiteral(" prj-1 "), CustomNumberCheck::alreadyUsed },
    };
    auto editor = makeEditor();
    for (const Case& c : cases) {
        editor->setCustomInvoiceNumber(c.number);
        EXPECT_EQ(editor->customNumberIssue(m_company), c.issue) << qPrintable(c.number);
    }

    // The invoice being edited does not collide with itself.
    editor->setExistingInvoice(other);
    editor->setCustomInvoiceNumber(QStringLiteral("PRJ-1"));
    EXPECT_EQ(editor->customNumberIssue(m_company), std::nullopt);

    // Credit notes take no custom number: no issue, whatever the field holds.
    auto credit = makeEditor(DocumentType::creditNote);
    // The same text gives invalidCharacters on an ordinary invoice in the table above, so the
    // missing issue here is due to the document type.
    credit->setCustomInvoiceNumber(QStringLiteral("A#17"));
    EXPECT_EQ(credit->customNumberIssue(m_company), std::nullopt);
    EXPECT_FALSE(credit->showsCustomNumberField(m_company));
    EXPECT_EQ(editor->customNumberIssue(nullptr), std::nullopt);
}
