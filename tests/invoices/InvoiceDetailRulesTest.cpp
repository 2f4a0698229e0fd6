// What the detail screen decides about its invoice: the issue confirmation's paragraphs, the
// related-document rows, the duplicate warnings, the status header and which changes concern it.
#include "InvoiceEditorTestSupport.h"
#include "TestSupport.h"

#include "format/DateFormatting.h"
#include "invoices/InvoiceDetailRules.h"
#include "recurring/RecurringDuplicateRow.h"
#include "model/AdditionalCompany.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/RecurringInvoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "recurring/RecurringDuplicate.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"

using namespace InvoiceEditorTestSupport;

namespace {

// Checks the decisions behind the invoice detail screen by building invoices in a store and
// comparing what InvoiceDetailRules and RecurringDuplicateRow return for them. The fixture's
// helpers create documents with fixed dates in March 2026, and each test then changes just the
// property it is about. Many expectations are literal German texts, which is why the interface
// language is set to German before the tests. Tests that look for other documents through the
// context save it first. The company under test is m_company, which several tests alter step by
// step, so the order of those steps matters.
class InvoiceDetailRulesTest : public InvoiceEditorTest
{
protected:
    void SetUp() override
    {
        InvoiceEditorTest::SetUp();
        // Set after the base fixture is up, because the literal German texts expected below depend
        // on it.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        LocalizedStrings::setInterfaceLanguage(QString());
        InvoiceEditorTest::TearDown();
    }

    // The defaults matter to the tests: the invoice is dated 10 March and due 24 March 2026, and
    // no delivery date is set, so a test that does not want the service-date paragraph must add
    // one. Without a company ID the invoice counts for the main company.
    Invoice* addInvoice(const QString& status, const QString& number, DocumentType type = DocumentType::standard,
        std::optional<QUuid> companyID = std::nullopt)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setDocumentType(type);
        invoice->setStatusRaw(status);
        invoice->setInvoiceNumber(number);
        invoice->setCompanyID(companyID);
        invoice->setInvoiceDate(localTime(2026, 3, 10));
        invoice->setDueDate(localTime(2026, 3, 24));
        return invoice;
    }
    // Creates an issued document that points to the original by ID alone; the number and date
    // snapshots stay unset. The creation date is a parameter because the latest correction is
    // chosen by it.
    Invoice* referring(Invoice& original, DocumentType type, const QString& number, const Date& created)
    {
        Invoice* document = addInvoice(QStringLiteral("sent"), number, type);
        document->setOriginalInvoiceID(original.id());
        document->setCreatedAt(created);
        return document;
    }
    // The rate 0.19 stands for 19 %. The position is read before the line is attached, so the
    // lines of a new invoice are numbered 1, 2, 3 in the order of the calls.
    void addLine(Invoice& invoice, double quantity, double price, const QString& type = QStringLiteral("standard"))
    {
        auto* line = view().insert<InvoiceLineItem>();
        line->setItemType(type);
        line->setName(QStringLiteral("Leistung"));
        line->setQuantity(quantity);
        line->setUnitPrice(price);
        line->setVatRate(0.19);
        line->setPosition(invoice.lineItems().size() + 1);
        line->setInvoice(&invoice);
    }
};

// The confirmation separates its paragraphs by a blank line. A message without one comes back as a
// single entry, so first() and last() on the result are valid for any message.
QStringList paragraphs(const QString& message)
{
    return message.split(QStringLiteral("\n\n"));
}

} // namespace

// ---- Issue confirmation -------------------------------------------------------------------------------

TEST_F(InvoiceDetailRulesTest, TheConfirmationListsItsParagraphsInOrder)
{
    // A deposit invoice gets no service-date paragraph even without a delivery date, so exactly
    // four parts are left: the lock notice, the number, the invoice date and the attachments.
    Invoice* invoice = addInvoice(QStringLiteral("draft"), QString(), DocumentType::deposit);
    // The blanks around the number must not reach the message, which is why the quotation marks
    // are part of the expected text.
    invoice->setCustomInvoiceNumber(QStringLiteral("  AB-7 "));
    InvoiceAttachmentList list;
    list.items = { attachment(QStringLiteral("Plan"), QStringLiteral("a")), attachment(QStringLiteral("Foto"), QStringLiteral("b")),
        attachment(QStringLiteral("Liste"), QStringLiteral("c")) };
    invoice->setAttachmentList(list);
    const QStringList parts = paragraphs(InvoiceDetailRules::issueConfirmationMessage(*invoice, m_company));
    // This has to stop the test when it fails, since the checks below index the parts 0 to 3.
    ASSERT_EQ(parts.size(), 4) << qPrintable(parts.join(QStringLiteral(" | ")));
    // The lock notice and the sentence about corrections share one paragraph, joined by a space,
    // so they count as one part.
    EXPECT_EQ(parts[0], LocalizedStrings::text(QStringLiteral("issueConfirm.messageLocked")) + QLatin1Char(' ')
            + LocalizedStrings::text(QStringLiteral("issueConfirm.messageCorrections")));
    EXPECT_TRUE(parts[1].contains(QStringLiteral("„AB-7“"))) << "the trimmed custom number: " << qPrintable(parts[1]);
    // The date in the numeric style of the system's locale.
    const QString date = DateFormatting::numericDateStyle(DateFormatting::currentLocaleIdentifier()).format(localTime(2026, 3, 10));
    EXPECT_TRUE(parts[2].endsWith(date)) << qPrintable(parts[2]);
    EXPECT_TRUE(parts[3].startsWith(QStringLiteral("3 Anhänge"))) << qPrintable(parts[3]);
    EXPECT_TRUE(parts[3].contains(QStringLiteral("Plan, Foto und Liste"))) << qPrintable(parts[3]);
    EXPECT_EQ(InvoiceDetailRules::issueConfirmationTitle(*invoice), QStringLiteral("Abschlagsrechnung ausstellen?"));
}

TEST_F(InvoiceDetailRulesTest, TheServiceDateParagraphFollowsTheCompanysCountryAndTheType)
{
    // One row for each combination of country and type. Germany and Austria expect the firm
    // wording for a standard invoice, the other countries the wording "if different", and deposits
    // and credit notes neither of them.
    struct Case
    {
        const char* country;
        DocumentType type;
        const char* expectedKey; // null: no service-date paragraph
    };
    // The lower-case "ch" shows that the case of the stored country code does not matter.
    const Case cases[] = {
        { "DE", DocumentType::standard, "issueConfirm.serviceDateMissing" },
        { "AT", DocumentType::standard, "issueConfirm.serviceDateMissing" },
        { "FR", DocumentType::standard, "issueConfirm.serviceDateMissingIfDifferent" },
        { "ch", DocumentType::finalInvoice, "issueConfirm.serviceDateMissingIfDifferent" },
        { "NL", DocumentType::correction, "issueConfirm.serviceDateMissingIfDifferent" },
        { "DE", DocumentType::deposit, nullptr },
        { "DE", DocumentType::creditNote, nullptr },
    };
    for (const Case& c : cases) {
        m_company->setCountry(QString::fromLatin1(c.country));
        Invoice* invoice = addInvoice(QStringLiteral("draft"), QString(), c.type);
        const QString message = InvoiceDetailRules::issueConfirmationMessage(*invoice, m_company);
        const QString missing = LocalizedStrings::text(QStringLiteral("issueConfirm.serviceDateMissing"));
        const QString ifDifferent = LocalizedStrings::text(QStringLiteral("issueConfirm.serviceDateMissingIfDifferent"));
        // The invoices here have no attachments and no intra-community supply, so the service-date
        // paragraph, if there is one, closes the message.
        const QString last = paragraphs(message).last();
        // Without an expected key the last paragraph is some other one, so it is compared with
        // both wordings. Checking against one of them would let the other slip through.
        if (c.expectedKey)
            EXPECT_EQ(last, LocalizedStrings::text(QString::fromLatin1(c.expectedKey))) << c.country << " " << int(c.type);
        else
            EXPECT_TRUE(last != missing && last != ifDifferent) << c.country << " " << int(c.type);
    }
    // A delivery date answers the question.
    m_company->setCountry(QStringLiteral("DE"));
    Invoice* delivered = addInvoice(QStringLiteral("draft"), QString());
    delivered->setDeliveryDate(localTime(2026, 3, 1));
    // With the delivery date set, the lock notice and the invoice date are the two paragraphs
    // left.
    EXPECT_EQ(paragraphs(InvoiceDetailRules::issueConfirmationMessage(*delivered, m_company)).size(), 2);
}

TEST_F(InvoiceDetailRulesTest, TheVATIDWarningsCloseTheConfirmationForEveryCompanyCountry)
{
    // The German sentence is itself the key of the text. The rows for Austria and Switzerland
    // spell their sentences out, because there the name of the number differs.
    const QString ownMissing
        = LocalizedStrings::text(QStringLiteral("Eigene USt-IdNr. in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"));
    const QString clientMissing
        = LocalizedStrings::text(QStringLiteral("USt-IdNr. des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"));
    const QString ownCountry = LocalizedStrings::text(QStringLiteral("Die USt-IdNr. des Kunden stammt aus dem eigenen Land. "
                                                                     "Innergemeinschaftlich geliefert wird nur "
                                                                     "an Unternehmen in einem anderen EU-Land."));
    struct Case
    {
        const char* country;
        const char* clientVATID; // null: none
        QStringList expected;    // the closing paragraphs
    };
    // The company's own VAT ID is missing in every row, so that warning comes first each time. The
    // second depends on the client: no number gives the missing warning, and a number from the
    // company's own country, such as FR83404833048 for a French company, gives the own-country
    // warning instead.
    const Case cases[] = {
        { "DE", nullptr, { ownMissing, clientMissing } },
        // Austria and Switzerland name the numbers in their own words.
        { "AT", nullptr,
            { QStringLiteral("Eigene UID-Nummer in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
                QStringLiteral("UID-Nummer des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)") } },
        { "CH", nullptr,
            { QStringLiteral("Eigene MWST-Nr. in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
                QStringLiteral("MWST-Nr. des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)") } },
        { "FR", nullptr, { ownMissing, clientMissing } },
        { "LU", nullptr, { ownMissing, clientMissing } },
        { "NL", nullptr, { ownMissing, clientMissing } },
        { "FR", "FR83404833048", { ownMissing, ownCountry } },
        { "NL", "NL004495445B01", { ownMissing, ownCountry } },
    };
    for (const Case& c : cases) {
        m_company->setCountry(QString::fromLatin1(c.country));
        // The same company serves all rows, so country and VAT ID are set anew in each round. The
        // Swiss name, address and IBAN from the "CH" round stay in place for the rows after it,
        // whose expected paragraphs do not depend on them.
        m_company->setVatID(std::nullopt);
        if (QLatin1String(c.country) == QLatin1String("CH")) {
            // A payable Swiss bill, so that the VAT-ID warnings alone close the confirmation.
            m_company->setCompanyName(QStringLiteral("Muster AG"));
            m_company->setAccountHolder(QStringLiteral("Muster AG"));
            m_company->setStreet(QStringLiteral("Bundesgasse 3"));
            m_company->setPostalCode(QStringLiteral("3011"));
            m_company->setCity(QStringLiteral("Bern"));
            m_company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
        }
        auto* buyer = view().insert<Client>();
        buyer->setIsCompany(true);
        buyer->setCompanyName(QStringLiteral("Acheteur SA"));
        // Belgium is not the country of any company in the table. The own-country warning can
        // therefore come only from the VAT ID snapshot, not from the client's address.
        buyer->setCountry(QStringLiteral("BE"));
        Invoice* invoice = addInvoice(QStringLiteral("draft"), QString());
        invoice->setClient(buyer);
        invoice->setClientVATIDSnapshot(c.clientVATID ? std::optional(QString::fromLatin1(c.clientVATID)) : std::nullopt);
        // A delivery date keeps the service-date paragraph out, which would otherwise add to the
        // count checked below.
        invoice->setDeliveryDate(localTime(2026, 3, 1));
        invoice->setTaxModeRaw(QStringLiteral("intraCommunitySupply"));
        addLine(*invoice, 1, 100);
        const QStringList parts = paragraphs(InvoiceDetailRules::issueConfirmationMessage(*invoice, m_company));
        // Takes as many paragraphs from the end as are expected. With four parts and two warnings
        // that is mid(2), the third and fourth, so their order is checked as well.
        EXPECT_EQ(parts.mid(parts.size() - c.expected.size()), c.expected) << c.country;
        // The count makes sure that nothing else slipped in before the warnings: the lock notice
        // and the invoice date plus two warnings make four.
        EXPECT_EQ(parts.size(), 2 + c.expected.size()) << c.country << ": " << qPrintable(parts.join(u" | "));
    }

    // A regular invoice of a German company with its VAT ID asks nothing.
    m_company->setCountry(QStringLiteral("DE"));
    m_company->setVatID(QStringLiteral("DE123456789"));
    Invoice* regular = addInvoice(QStringLiteral("draft"), QString());
    regular->setDeliveryDate(localTime(2026, 3, 1));
    // No warning follows, although this invoice has no client VAT ID either: the check belongs to
    // the intra-community tax mode, which is not set here.
    EXPECT_EQ(paragraphs(InvoiceDetailRules::issueConfirmationMessage(*regular, m_company)).size(), 2);
}

TEST_F(InvoiceDetailRulesTest, ASwissInvoiceWhosePaymentPartCannotBeDrawnIsWarnedOfBeforeIssuing)
{
    m_company->setCountry(QStringLiteral("CH"));
    m_company->setCompanyName(QStringLiteral("Muster AG"));
    m_company->setAccountHolder(QStringLiteral("Muster AG"));
    m_company->setStreet(QStringLiteral("Bundesgasse 3"));
    m_company->setPostalCode(QStringLiteral("3011"));
    m_company->setCity(QStringLiteral("Bern"));
    // Everything a Swiss payment part needs is filled in except the account: this IBAN is well
    // formed but German, so it is the one reason for the warning.
    m_company->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    Invoice* invoice = addInvoice(QStringLiteral("draft"), QString());
    invoice->setDeliveryDate(localTime(2026, 3, 1));
    // French is chosen so that a warning worded in the document's language would miss the German
    // text expected below.
    invoice->setLanguageCodeSnapshot(QStringLiteral("fr"));
    addLine(*invoice, 2, 50);
    const QString message = InvoiceDetailRules::issueConfirmationMessage(*invoice, m_company);
    // The confirmation is German whatever the document's language is.
    EXPECT_TRUE(message.contains(QStringLiteral("Der QR-Zahlteil fehlt: Im Firmenprofil ist keine gültige Schweizer")))
        << qPrintable(message);

    // Only the IBAN changes between the two messages, which ties the warning to it.
    m_company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
    EXPECT_FALSE(InvoiceDetailRules::issueConfirmationMessage(*invoice, m_company).contains(QStringLiteral("QR-Zahlteil")));
}

TEST_F(InvoiceDetailRulesTest, DocumentsReferringToAnotherGetNeitherTheCorrectionsSentenceNorTheCustomNumber)
{
    // These three types refer to another document. Comparing the whole first paragraph shows that
    // the corrections sentence is missing, since it would stand in the same paragraph.
    for (DocumentType type : { DocumentType::creditNote, DocumentType::cancellation, DocumentType::correction }) {
        Invoice* invoice = addInvoice(QStringLiteral("draft"), QString(), type);
        invoice->setCustomInvoiceNumber(QStringLiteral("EIGEN-1"));
        const QString message = InvoiceDetailRules::issueConfirmationMessage(*invoice, m_company);
        EXPECT_EQ(paragraphs(message).first(), LocalizedStrings::text(QStringLiteral("issueConfirm.messageLocked")));
        EXPECT_FALSE(message.contains(QStringLiteral("EIGEN-1")));
    }
    Invoice* blank = addInvoice(QStringLiteral("draft"), QString());
    // Three blanks trim to nothing, so there is no number to announce. The delivery date below
    // leaves the lock notice and the invoice date as the two expected paragraphs.
    blank->setCustomInvoiceNumber(QStringLiteral("   "));
    blank->setDeliveryDate(localTime(2026, 3, 1));
    EXPECT_EQ(paragraphs(InvoiceDetailRules::issueConfirmationMessage(*blank, m_company)).size(), 2)
        << "a blank custom number adds nothing";
    Invoice* emptyList = addInvoice(QStringLiteral("draft"), QString());
    emptyList->setDeliveryDate(localTime(2026, 3, 1));
    // The stored data is present here but holds a list without entries. The attachment paragraph
    // must depend on the items and not on whether there is data.
    emptyList->setAttachmentsData(InvoiceAttachmentList().toPropertyList());
    EXPECT_EQ(paragraphs(InvoiceDetailRules::issueConfirmationMessage(*emptyList, m_company)).size(), 2)
        << "attachment data without items adds nothing";
}

TEST_F(InvoiceDetailRulesTest, OnlyAnInvoiceDatedBeforeTodayOffersTheDateChoice)
{
    Invoice* invoice = addInvoice(QStringLiteral("draft"), QString());
    // Invoice date and current time are just 45 minutes apart, from 23:30 to 00:15, but midnight
    // lies between them. The comparison goes by calendar day and not by elapsed hours.
    invoice->setInvoiceDate(localTime(2026, 3, 9, 23, 30));
    EXPECT_EQ(InvoiceDetailRules::pastInvoiceDate(*invoice, localTime(2026, 3, 10, 0, 15)),
        DateFormatting::numericDateStyle(DateFormatting::currentLocaleIdentifier()).format(invoice->invoiceDate()));
    // The opposite case: 00:05 to 23:50 is almost a full day, yet it is the same date, so no
    // choice is offered.
    invoice->setInvoiceDate(localTime(2026, 3, 10, 0, 5));
    EXPECT_FALSE(InvoiceDetailRules::pastInvoiceDate(*invoice, localTime(2026, 3, 10, 23, 50)));
    invoice->setInvoiceDate(localTime(2026, 3, 11));
    // An invoice dated tomorrow is not in the past either and gives no value.
    EXPECT_FALSE(InvoiceDetailRules::pastInvoiceDate(*invoice, localTime(2026, 3, 10)));
}

TEST_F(InvoiceDetailRulesTest, ListsAreJoinedTheGermanWay)
{
    // Covers each branch of the joining: nothing, a single entry without a separator, two entries
    // with "und" alone, and three where a comma separates all but the last pair.
    EXPECT_EQ(InvoiceDetailRules::joinedList({}), QString());
    EXPECT_EQ(InvoiceDetailRules::joinedList({ QStringLiteral("a") }), QStringLiteral("a"));
    EXPECT_EQ(InvoiceDetailRules::joinedList({ QStringLiteral("a"), QStringLiteral("b") }), QStringLiteral("a und b"));
    EXPECT_EQ(InvoiceDetailRules::joinedList({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }),
        QStringLiteral("a, b und c"));
}

// ---- Guards and titles -------------------------------------------------------------------------------------

TEST_F(InvoiceDetailRulesTest, OnlyDraftsAndUnknownStatusesAreEditable)
{
    // An empty or unknown status such as "archived" is treated like a draft, so it stays editable.
    // The four known statuses after issuing lock the invoice.
    const std::pair<const char*, bool> cases[] = { { "draft", true }, { "", true }, { "archived", true }, { "sent", false },
        { "paid", false }, { "overdue", false }, { "cancelled", false } };
    for (const auto& [status, editable] : cases) {
        Invoice* invoice = addInvoice(QString::fromLatin1(status), QStringLiteral("RE-1"));
        EXPECT_EQ(InvoiceDetailRules::isEditable(*invoice), editable) << status;
        // The title follows the same decision: an editable invoice is called "Entwurf" even though
        // it carries the number RE-1 here.
        EXPECT_EQ(InvoiceDetailRules::navigationTitle(*invoice), editable ? QStringLiteral("Entwurf") : QStringLiteral("RE-1"))
            << status;
    }
}

TEST_F(InvoiceDetailRulesTest, TheDuplicateActionIsNamedAfterTheDocumentType)
{
    // The number plays no part in the title, so it is left empty; the status is the same in all
    // four checks and the type alone varies.
    EXPECT_EQ(InvoiceDetailRules::duplicateActionTitle(*addInvoice(QStringLiteral("sent"), {}, DocumentType::deposit)),
        QStringLiteral("Abschlagsrechnung duplizieren"));
    EXPECT_EQ(InvoiceDetailRules::duplicateActionTitle(*addInvoice(QStringLiteral("sent"), {}, DocumentType::finalInvoice)),
        QStringLiteral("Schlussrechnung duplizieren"));
    EXPECT_EQ(InvoiceDetailRules::duplicateActionTitle(*addInvoice(QStringLiteral("sent"), {}, DocumentType::standard)),
        QStringLiteral("Rechnung duplizieren"));
    EXPECT_EQ(InvoiceDetailRules::duplicateActionTitle(*addInvoice(QStringLiteral("sent"), {}, DocumentType::cancellation)),
        QStringLiteral("Stornorechnung duplizieren"));
}

TEST_F(InvoiceDetailRulesTest, PageBreaksDoNotCountAsPositions)
{
    Invoice* invoice = addInvoice(QStringLiteral("draft"), QString());
    for (int i = 0; i < 3; ++i)
        addLine(*invoice, 1, 10);
    addLine(*invoice, 0, 0, QStringLiteral("text"));
    addLine(*invoice, 0, 0, QStringLiteral("pageBreak"));
    addLine(*invoice, 0, 0, QStringLiteral("pageBreak"));
    // Of the six lines, the three standard ones and the text line count, which makes 4; the two
    // page breaks are left out.
    EXPECT_EQ(InvoiceDetailRules::positionsTitle(*invoice), QStringLiteral("Positionen (4)"));
}

TEST_F(InvoiceDetailRulesTest, ABlankNoteStillShowsTheNotesCard)
{
    Invoice* invoice = addInvoice(QStringLiteral("draft"), QString());
    EXPECT_FALSE(InvoiceDetailRules::showsNotes(*invoice));
    // A note that is set but empty is treated like one that was never set.
    invoice->setHeaderNote(QString());
    EXPECT_FALSE(InvoiceDetailRules::showsNotes(*invoice));
    // Two blanks are enough to show the card, so notes are not trimmed here, unlike the custom
    // invoice number in the confirmation.
    invoice->setFooterNote(QStringLiteral("  "));
    EXPECT_TRUE(InvoiceDetailRules::showsNotes(*invoice));
}

// ---- Status header ------------------------------------------------------------------------------------------

TEST_F(InvoiceDetailRulesTest, ASentInvoicePastItsDueDayIsShownOverdueWithTheBadge)
{
    using Tint = InvoiceDetailRules::Tint;
    // Eight days after the due date of 24 March that addInvoice sets. The checks with 20 March lie
    // before it.
    const Date now = localTime(2026, 4, 1);
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"));
    // The stored status stays "sent"; overdue is worked out from the due date and the time passed
    // in, so the same invoice is red on 1 April and blue on 20 March.
    EXPECT_EQ(InvoiceDetailRules::statusTint(*sent, now), Tint::red);
    EXPECT_TRUE(InvoiceDetailRules::showsOverdueBadge(*sent, now));
    EXPECT_EQ(InvoiceDetailRules::statusTint(*sent, localTime(2026, 3, 20)), Tint::blue);
    EXPECT_FALSE(InvoiceDetailRules::showsOverdueBadge(*sent, localTime(2026, 3, 20)));
    Invoice* overdue = addInvoice(QStringLiteral("overdue"), QStringLiteral("RE-2"));
    EXPECT_EQ(InvoiceDetailRules::statusTint(*overdue, now), Tint::red);
    EXPECT_FALSE(InvoiceDetailRules::showsOverdueBadge(*overdue, now)) << "the stored status says it already";
    EXPECT_EQ(InvoiceDetailRules::statusTint(*addInvoice(QStringLiteral("paid"), {}), now), Tint::green);
    EXPECT_EQ(InvoiceDetailRules::statusTint(*addInvoice(QStringLiteral("cancelled"), {}), now), Tint::orange);
    Invoice* unknown = addInvoice(QStringLiteral("unbekannt"), {});
    // An unknown status has its own gray tint, while its title and symbol fall back to those of a
    // draft.
    EXPECT_EQ(InvoiceDetailRules::statusTint(*unknown, now), Tint::gray);
    EXPECT_EQ(InvoiceDetailRules::statusTitle(*unknown), DocumentStatus(DocumentStatus::draft).displayName());
    EXPECT_EQ(InvoiceDetailRules::statusSymbol(*unknown), QStringLiteral("doc"));
}

TEST_F(InvoiceDetailRulesTest, APartlyPaidInvoiceNamesWhatIsStillOpen)
{
    Invoice* invoice = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"));
    // The line matches the stored gross total: 252.10 × 1.19 = 299.999, rounded to 300.00.
    addLine(*invoice, 1, 252.10);
    invoice->setGrossTotal(300);
    EXPECT_FALSE(InvoiceDetailRules::partialPaymentLine(*invoice)) << "nothing paid yet";
    // The steps build on each other: 300 − 100 leaves 200 open, and the second payment of 200
    // brings it to 0. A payment that is not recorded must stop the test, because the amounts
    // checked after it would mean nothing.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*invoice, 100, false, localTime(2026, 3, 12), std::nullopt, {}));
    EXPECT_EQ(InvoiceDetailRules::partialPaymentLine(*invoice),
        QStringLiteral("Teilweise bezahlt · Restbetrag: ") + CurrencyStore::format(200));
    // Pins the format itself, with a decimal comma and a no-break space before the sign. The check
    // above uses the same formatter on both sides and would not notice a change.
    EXPECT_EQ(CurrencyStore::format(200), QStringLiteral("200,00\u00a0€"));
    // The German number line whatever the system locale.
    EXPECT_EQ(InvoiceDetailRules::numberLine(*invoice), QStringLiteral("RE-1 · 10.03.2026"));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*invoice, 200, false, localTime(2026, 3, 13), std::nullopt, {}));
    EXPECT_FALSE(InvoiceDetailRules::partialPaymentLine(*invoice)) << "settled";
    Invoice* paid = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2"));
    addLine(*paid, 1, 252.10);
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*paid, 50, false, localTime(2026, 3, 12), std::nullopt, {}));
    // Set after the payment is recorded, so that "paid" is the status the rule sees. Only 50 of
    // about 300 has come in, so the line is suppressed by the status and not by the amount.
    paid->setStatusRaw(QStringLiteral("paid"));
    EXPECT_FALSE(InvoiceDetailRules::partialPaymentLine(*paid)) << "a paid invoice shows no partial line";
}

// ---- Related documents -----------------------------------------------------------------------------------------

TEST_F(InvoiceDetailRulesTest, APlainInvoiceHasNoRelatedRows)
{
    Invoice* invoice = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(InvoiceDetailRules::relatedRows(*invoice, view()).isEmpty());
}

TEST_F(InvoiceDetailRulesTest, TheCancellationRowTellsAMissingOrTrashedCancellationAndCannotBeTapped)
{
    Invoice* original = addInvoice(QStringLiteral("cancelled"), QStringLiteral("RE-1"));
    Invoice* cancellation = addInvoice(QStringLiteral("sent"), QStringLiteral("ST-1"), DocumentType::cancellation);
    // The original holds only the ID of its cancellation. That is why the row can outlive the
    // cancellation when it is trashed and then deleted below.
    original->setCancelledByInvoiceID(cancellation->id());
    ASSERT_SAVED(view());
    QList<InvoiceDetailRules::RelatedRow> rows = InvoiceDetailRules::relatedRows(*original, view());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, QStringLiteral("Storniert"));
    EXPECT_EQ(rows[0].subtitle, QStringLiteral("Storniert mit ST-1"));
    // The target is what makes a row tappable; it is set as long as the cancellation exists and is
    // not in the trash.
    EXPECT_EQ(rows[0].target, cancellation->id());

    cancellation->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    // The row stays, with another subtitle and no target, so the original is still shown as
    // cancelled.
    rows = InvoiceDetailRules::relatedRows(*original, view());
    EXPECT_EQ(rows[0].subtitle, LocalizedStrings::text(QStringLiteral("invoice.cancellation.trashed")));
    EXPECT_FALSE(rows[0].target);

    view().deleteObject(cancellation);
    ASSERT_SAVED(view());
    rows = InvoiceDetailRules::relatedRows(*original, view());
    // The ID now leads to no document. The row is still there and tells that the cancellation was
    // deleted.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].subtitle, QStringLiteral("Stornorechnung wurde gelöscht"));
    EXPECT_FALSE(rows[0].target);
}

TEST_F(InvoiceDetailRulesTest, CreditNotesAndCorrectionsAreCountedAndTheLatestCorrectionApplies)
{
    Invoice* original = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"), DocumentType::deposit);
    Invoice* cancellation = addInvoice(QStringLiteral("sent"), QStringLiteral("ST-1"), DocumentType::cancellation);
    original->setCancelledByInvoiceID(cancellation->id());
    Invoice* credit = referring(*original, DocumentType::creditNote, QStringLiteral("GS-1"), localTime(2026, 3, 11));
    referring(*original, DocumentType::correction, QStringLiteral("RB-1"), localTime(2026, 3, 11));
    referring(*original, DocumentType::correction, QStringLiteral("RB-3"), localTime(2026, 3, 13));
    // RB-2 is created last, although RB-3 has the higher number: its date first lies on 12 March
    // and is then moved to 14 March, past the 13 March of RB-3. The row must therefore go by
    // creation date and not by number.
    Invoice* latest = referring(*original, DocumentType::correction, QStringLiteral("RB-2"), localTime(2026, 3, 12));
    latest->setCreatedAt(localTime(2026, 3, 14));
    ASSERT_SAVED(view());
    QList<InvoiceDetailRules::RelatedRow> rows = InvoiceDetailRules::relatedRows(*original, view());
    // Three rows for five documents: the cancellation, the credit note, and one row that sums up
    // all three corrections and links the latest.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].title, QStringLiteral("Storniert")) << "the cancellation comes first";
    EXPECT_EQ(rows[1].subtitle, QStringLiteral("Gutschrift GS-1"));
    EXPECT_EQ(rows[1].target, credit->id());
    EXPECT_EQ(rows[2].subtitle, QStringLiteral("3 Berichtigungen – aktuell gilt RB-2"));
    EXPECT_EQ(rows[2].target, latest->id());

    // Dated 15 March, after GS-1. If trashed documents counted, the row would have to change its
    // text or its target.
    Invoice* trashedCredit = referring(*original, DocumentType::creditNote, QString(), localTime(2026, 3, 15));
    trashedCredit->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    rows = InvoiceDetailRules::relatedRows(*original, view());
    // A draft moved to the trash credits nothing: the row names the credit note that stands.
    EXPECT_EQ(rows[1].subtitle, QStringLiteral("Gutschrift GS-1")) << "a trashed credit note does not count";
    EXPECT_EQ(rows[1].target, credit->id());

    credit->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    rows = InvoiceDetailRules::relatedRows(*original, view());
    // With both credit notes in the trash their row disappears, and the corrections row moves up
    // from index 2 to 1.
    ASSERT_EQ(rows.size(), 2) << "no credit note stands: its row goes";
    EXPECT_EQ(rows[1].title, QStringLiteral("Berichtigt"));
}

// A credit note deleted for good, here or in another window, redraws the invoice it named.
TEST_F(InvoiceDetailRulesTest, ADeletedCreditNoteIsARelatedChangeOfItsInvoice)
{
    Invoice* original = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"));
    Invoice* credit = referring(*original, DocumentType::creditNote, QString(), localTime(2026, 3, 11));
    Invoice* other = addInvoice(QStringLiteral("draft"), QStringLiteral("RE-2"));
    ASSERT_SAVED(view());
    // Builds a change set in which the given document appears as deleted and nothing else. The
    // last argument is empty because the original refers to no other invoice, so a match can come
    // only from the deleted document's own reference.
    const auto deletionOf = [&](Invoice* deleted) {
        ObjectChanges changes;
        changes.deleted.append(deleted);
        return InvoiceDetailRules::isRelatedChange(changes, original->id(), std::nullopt);
    };
    EXPECT_TRUE(deletionOf(credit));
    EXPECT_FALSE(deletionOf(other)) << "an invoice that named another one";
}

TEST_F(InvoiceDetailRulesTest, AReferringDocumentShowsTheInvoiceItRefersTo)
{
    Invoice* original = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"));
    Invoice* credit = referring(*original, DocumentType::creditNote, QStringLiteral("GS-1"), localTime(2026, 3, 11));
    // The subtitle is built from these snapshots, while the target comes from the stored ID of the
    // original.
    credit->setOriginalInvoiceNumberSnapshot(QStringLiteral("RE-1"));
    credit->setOriginalInvoiceDateSnapshot(localTime(2026, 3, 10));
    ASSERT_SAVED(view());
    const QList<InvoiceDetailRules::RelatedRow> rows = InvoiceDetailRules::relatedRows(*credit, view());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].symbol, QStringLiteral("minus.circle"));
    EXPECT_EQ(rows[0].tint, InvoiceDetailRules::Tint::purple);
    EXPECT_EQ(rows[0].title, DocumentType(DocumentType::creditNote).displayName());
    EXPECT_EQ(rows[0].subtitle, QStringLiteral("Bezieht sich auf Rechnung RE-1 vom 10.03.2026"));
    EXPECT_EQ(rows[0].target, original->id());
    credit->setOriginalInvoiceDateSnapshot(std::nullopt);
    credit->setOriginalInvoiceNumberSnapshot(std::nullopt);
    // Without the snapshots the number becomes a dash and the part with the date is left out, even
    // though the original still exists.
    EXPECT_EQ(InvoiceDetailRules::originalReferenceText(*credit), QStringLiteral("Bezieht sich auf Rechnung –"));
}

// ---- Duplicate warnings -----------------------------------------------------------------------------------------

TEST_F(InvoiceDetailRulesTest, OnlyIssuedInvoicesOfOneCompanySharingANumberAreDuplicates)
{
    auto* other = view().insert<AdditionalCompany>();
    Invoice* first = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-7"));
    Invoice* draft = addInvoice(QStringLiteral("draft"), QStringLiteral("RE-7"));
    // Three invoices now share RE-7, but the draft does not count and this one belongs to another
    // company, so none of them has a duplicate yet.
    Invoice* elsewhere = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-7"), DocumentType::standard, other->id());
    ASSERT_SAVED(view());
    EXPECT_FALSE(InvoiceDetailRules::hasDuplicateNumber(*first, view())) << "a draft and another company do not count";
    EXPECT_FALSE(InvoiceDetailRules::hasDuplicateNumber(*draft, view()));
    EXPECT_FALSE(InvoiceDetailRules::hasDuplicateNumber(*elsewhere, view()));

    // Has no company ID, like the first invoice, so these two form the pair. The draft and the
    // other company's invoice still report no duplicate afterwards.
    Invoice* second = addInvoice(QStringLiteral("cancelled"), QStringLiteral("RE-7"));
    second->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    EXPECT_TRUE(InvoiceDetailRules::hasDuplicateNumber(*first, view()));
    EXPECT_TRUE(InvoiceDetailRules::hasDuplicateNumber(*second, view())) << "cancelled and trashed count too";
    EXPECT_FALSE(InvoiceDetailRules::hasDuplicateNumber(*draft, view()));
    EXPECT_FALSE(InvoiceDetailRules::hasDuplicateNumber(*elsewhere, view()));
    // The same answer as the company's list of duplicate numbers.
    EXPECT_EQ(Invoice::duplicateNumbers(CompanyScope::main(), view()), QStringList { QStringLiteral("RE-7") });
}

TEST_F(InvoiceDetailRulesTest, TheRecurringDuplicateRowLinksTheOtherInvoiceUntilDismissed)
{
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartung"));
    // Makes invoices that count as duplicates of one another: they share the recurring invoice and
    // the delivery date, and differ in status and number.
    const auto generated = [&](const QString& status, const QString& number) {
        Invoice* invoice = addInvoice(status, number);
        invoice->setRecurringInvoice(recurring);
        invoice->setDeliveryDate(localTime(2026, 3, 1));
        invoice->setCreatedAt(Date::now());
        return invoice;
    };
    Invoice* first = generated(QStringLiteral("sent"), QStringLiteral("RE-1"));
    Invoice* second = generated(QStringLiteral("draft"), QString());
    ASSERT_SAVED(view());
    // The same date is passed to RecurringDuplicate::forInvoice further down; the delivery dates
    // of 1 March lie after it.
    RecurringDuplicate::reportingStart(defaults(), localTime(2026, 1, 1));

    std::optional<InvoiceDetailRules::RelatedRow> row = RecurringDuplicateRow::forInvoice(*second, defaults());
    ASSERT_TRUE(row);
    // Seen from the draft, the other invoice is issued and named by its number. Seen from RE-1
    // below, the other is a draft without a number, so that text names none.
    EXPECT_EQ(row->subtitle, LocalizedStrings::format(QStringLiteral("recurring.duplicate.detail.issued %@"), { QStringLiteral("RE-1") }));
    EXPECT_EQ(row->target, first->id());
    row = RecurringDuplicateRow::forInvoice(*first, defaults());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->subtitle, LocalizedStrings::text(QStringLiteral("recurring.duplicate.detail.draft")));

    Invoice* third = generated(QStringLiteral("draft"), QString());
    ASSERT_SAVED(view());
    row = RecurringDuplicateRow::forInvoice(*first, defaults());
    ASSERT_TRUE(row);
    // The count leaves out the invoice being shown: three were generated, so the row speaks of 2
    // others. With more than one there is no single document to link, and the target stays empty.
    EXPECT_EQ(row->subtitle, LocalizedStrings::format(QStringLiteral("recurring.duplicate.detail.many %lld"), { 2 }));
    EXPECT_FALSE(row->target);

    const std::optional<RecurringDuplicate> report = RecurringDuplicate::forInvoice(*third, localTime(2026, 1, 1));
    ASSERT_TRUE(report);
    // The report is taken from the third invoice alone, but its ID stands for the whole group, so
    // dismissing it removes the row from all three.
    RecurringDuplicate::dismiss(report->id(), defaults());
    for (Invoice* invoice : { first, second, third })
        EXPECT_FALSE(RecurringDuplicateRow::forInvoice(*invoice, defaults())) << "dismissed on every screen";
}

// ---- Changes -----------------------------------------------------------------------------------------------------

TEST_F(InvoiceDetailRulesTest, PaymentsAndDocumentsOfTheChainAreRelatedChangesOthersAreNot)
{
    Invoice* original = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-1"));
    Invoice* invoice = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2"));
    // The documents form a chain: the credit note refers to this invoice, and this invoice refers
    // to the original. Both neighbours count as related to the one in the middle.
    invoice->setOriginalInvoiceID(original->id());
    Invoice* unrelated = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-3"));
    auto* payment = view().insert<InvoicePayment>();
    payment->setInvoice(invoice);
    // Belongs to the invoice outside the chain. It shows that a payment counts by the invoice it
    // is attached to and not merely for being a payment.
    auto* foreignPayment = view().insert<InvoicePayment>();
    foreignPayment->setInvoice(unrelated);
    Invoice* credit = addInvoice(QStringLiteral("draft"), QString(), DocumentType::creditNote);
    credit->setOriginalInvoiceID(invoice->id());

    // Puts the objects into the inserted or the updated list of an otherwise empty change set and
    // asks on behalf of the middle invoice, passing both its own ID and that of the original.
    const auto related = [&](QList<ManagedObject*> objects, bool updated = false) {
        ObjectChanges changes;
        (updated ? changes.updated : changes.inserted) = objects;
        return InvoiceDetailRules::isRelatedChange(changes, invoice->id(), invoice->originalInvoiceID());
    };
    EXPECT_TRUE(related({ payment }));
    EXPECT_TRUE(related({ credit }, true));
    // The original carries no reference to the invoice, so it is recognised by the third argument,
    // the ID the invoice refers to.
    EXPECT_TRUE(related({ original }, true)) << "the invoice it refers to";
    // Both objects are in one change set, so neither of them may trigger a match.
    EXPECT_FALSE(related({ unrelated, foreignPayment }));
    // A payment taken back changes status, paid date and every card of the invoice it belonged to.
    ObjectChanges deletedOnly;
    deletedOnly.deleted = { payment };
    // Without an original ID the match rests on the deleted payment's invoice alone, which must
    // therefore still be readable from the object in the deleted list.
    EXPECT_TRUE(InvoiceDetailRules::isRelatedChange(deletedOnly, invoice->id(), std::nullopt));
    deletedOnly.deleted = { foreignPayment };
    EXPECT_FALSE(InvoiceDetailRules::isRelatedChange(deletedOnly, invoice->id(), std::nullopt));
}
