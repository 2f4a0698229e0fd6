// The editor set up from stored invoices: editing, crediting in whole and for the rest, correcting
// and copying, each once and with a clean form afterwards.
#include "InvoiceDocumentFixtures.h"

#include "invoices/InvoiceEditorSetup.h"

#include "model/AdditionalCompany.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"

#include <QDate>

#include <unicode/locid.h>

using InvoiceEditorTestSupport::localTime;

namespace {

// The process's ICU locale for the length of one test.
class ScopedLocale
{
public:
    // The member initialiser copies the current default before the body replaces it. Reading it
    // after setDefault would save the new locale and leave nothing to go back to.
    explicit ScopedLocale(const char* name)
        : m_previous(icu::Locale::getDefault())
    {
        // ICU calls return without acting when the status they are handed already holds an error,
        // so it has to start at U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    // Restoring in the destructor also covers a test that ends early at a failed ASSERT, so the
    // tests that follow in the same process do not inherit the locale.
    ~ScopedLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_previous, status);
    }

private:
    // Kept by value, although getDefault hands out a reference, so that restoring does not depend
    // on storage that ICU owns.
    icu::Locale m_previous;
};

} // namespace

// The tests share one pattern: store the source documents, set one source on a fresh
// InvoiceEditorSetup, run it, then read the editor. Which source member is set decides whether the
// form becomes a credit note, a correction, a copy or the stored invoice itself.
class InvoiceEditorPrefillTest : public InvoiceDocumentTest
{
protected:
    // Runs the form's set-up and checks that the form is clean afterwards.
    void setUp(InvoiceEditorSetup& setup, InvoiceEditorViewModel& editor)
    {
        // run fills the editor and records loadedSnapshot, the state against which
        // hasUnsavedChanges compares. Without a snapshot the last check would have nothing to
        // measure against, hence the ASSERT between the two. ASSERT_TRUE needs a function
        // returning void and leaves this helper alone, not the calling test.
        setup.run(editor, &view(), m_company);
        ASSERT_TRUE(setup.loadedSnapshot);
        EXPECT_FALSE(editor.hasUnsavedChanges(setup.loadedSnapshot));
    }

    // An issued invoice with a 30-day term, two discount tiers, a labour row with purchase price,
    // a text row and a second rate.
    Invoice* issuedInvoice()
    {
        // The rows come to 2 × 50 = 100 at 19 % and 1 × 20 at 7 %, while the text row adds
        // nothing. That gives the net total of 120 set at the end, and the remainder test relies
        // on these two parts.
        Invoice* invoice = addInvoice(m_client);
        invoice->setPaymentTermDays(30);
        invoice->setSkontoPercent(3);
        invoice->setSkontoDays(7);
        invoice->setSkonto2Percent(2);
        invoice->setSkonto2Days(14);
        invoice->setFooterNote(QStringLiteral("Vielen Dank."));
        invoice->setPurchaseOrderReference(QStringLiteral("PO-7"));
        InvoiceLineItem* labour = addLine(invoice, QStringLiteral("Montage"), 2, 50, 0.19);
        labour->setIsLaborCost(true);
        labour->setPurchasePriceValue(20);
        addLine(invoice, QStringLiteral("Hinweis"), 1, 0, 0, QStringLiteral("text"));
        addLine(invoice, QStringLiteral("Buch"), 1, 20, 0.07);
        invoice->setNetTotal(120);
        return invoice;
    }
};

// The source's 30-day term becomes 0 and both discount tiers are switched off, while client,
// footer note and order reference are taken over. The number RE-2024-0042 and the date 15 March
// 2024 come with addInvoice, since issuedInvoice sets neither.
TEST_F(InvoiceEditorPrefillTest, CreditNoteTakesTheInvoiceDueAtOnceWithItsNumberAndMediumDate)
{
    // Has to be in place before the set-up writes the header note, because the German medium date
    // is what gives 15.03.2024.
    ScopedLocale german("de_DE");
    Invoice* source = issuedInvoice();
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.creditNoteSource = source;
    setUp(setup, editor);

    EXPECT_EQ(editor.documentType(), DocumentType::creditNote);
    EXPECT_EQ(editor.originalInvoiceID(), source->id());
    EXPECT_EQ(editor.originalInvoiceNumberSnapshot(), QStringLiteral("RE-2024-0042"));
    EXPECT_EQ(editor.selectedClient(), m_client);
    EXPECT_EQ(editor.paymentTermDays(), 0);
    EXPECT_FALSE(editor.skontoEnabled());
    EXPECT_FALSE(editor.skonto2Enabled());
    EXPECT_EQ(editor.headerNote(), QStringLiteral("Gutschrift zu Rechnung RE-2024-0042 vom 15.03.2024"));
    EXPECT_EQ(editor.footerNote(), QStringLiteral("Vielen Dank."));
    EXPECT_EQ(editor.purchaseOrderReference(), QStringLiteral("PO-7"));
    // This flag belongs to the setup and not to the editor, so it is read there after the run. The
    // source carries PO-7.
    EXPECT_TRUE(setup.showPurchaseOrderField);
    // Stops the test here on a wrong count, since the loop below indexes rows 0 to 2.
    ASSERT_EQ(editor.lineItems().size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        // Positions count from 1: the row at index 0 has position 1, the one at index 2 position
        // 3.
        EXPECT_EQ(editor.lineItems()[i].position, i + 1);
        // Even the labour row, stored with a purchase price of 20, loses it in a credit note.
        // Corrections and copies keep theirs.
        EXPECT_FALSE(editor.lineItems()[i].purchasePrice);
        // The credit note's rows need ids of their own, because a save matches rows with stored
        // items by id and these must not stand for the source's items.
        EXPECT_NE(editor.lineItems()[i].id, source->sortedLineItems()[i]->id());
    }
    EXPECT_TRUE(editor.creditNoteBalance().has_value());
    EXPECT_TRUE(editor.payments().isEmpty());
}

// Nothing has been credited yet, so the whole invoice is still open: 100 at 19 % and 20 at 7 %.
// The text row has no amount and yields no part, which is why two rows are expected and not three.
TEST_F(InvoiceEditorPrefillTest, RemainderCreditNoteHasOneLumpSumPerOpenRate)
{
    Invoice* source = issuedInvoice();
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.creditNoteSource = source;
    setup.creditsRemainder = true;
    setUp(setup, editor);

    ASSERT_TRUE(editor.creditNoteBalance());
    // The source has net prices, so the balance is kept in net amounts and the lump sums below are
    // 100 and 20, not 119 and 21.40.
    EXPECT_FALSE(editor.creditNoteBalance()->comparesGross);
    ASSERT_EQ(editor.lineItems().size(), 2);
    QStringList names;
    QList<double> prices;
    for (const LineItemFormData& row : editor.lineItems()) {
        names.append(row.name);
        prices.append(row.unitPrice);
        EXPECT_EQ(row.quantity, 1);
        EXPECT_EQ(row.unit, QStringLiteral("Pauschal"));
        // The source rows name no VAT category, so none may appear here. The next test covers a
        // source row that has one.
        EXPECT_FALSE(row.vatCategoryRaw);
    }
    // The parts come in the balance's order; each row names its rate.
    EXPECT_TRUE(names.contains(QStringLiteral("Gutschrift des Restbetrags (19 %)")));
    EXPECT_TRUE(names.contains(QStringLiteral("Gutschrift des Restbetrags (7 %)")));
    EXPECT_TRUE(prices.contains(100.0));
    EXPECT_TRUE(prices.contains(20.0));
    // The lump sums already are the open amounts. A discount on top would credit less than the
    // remaining 120.
    EXPECT_EQ(editor.discountValue(), 0);
}

// With a single open part there is nothing to tell apart, so the row name carries no rate in
// brackets. The part still has to hand on its VAT category, here E on a row with rate 0.
TEST_F(InvoiceEditorPrefillTest, RemainderCreditNoteWithOnePartBearsTheTitleAlone)
{
    Invoice* source = addInvoice(m_client);
    addLine(source, QStringLiteral("Beratung"), 1, 100, 0);
    source->sortedLineItems().first()->setVatCategoryRaw(QStringLiteral("E"));
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.creditNoteSource = source;
    setup.creditsRemainder = true;
    setUp(setup, editor);

    ASSERT_EQ(editor.lineItems().size(), 1);
    EXPECT_EQ(editor.lineItems()[0].name, QStringLiteral("Gutschrift des Restbetrags"));
    EXPECT_EQ(editor.lineItems()[0].vatCategoryRaw, QStringLiteral("E"));
    EXPECT_EQ(editor.lineItems()[0].unitPrice, 100);
}

// Two sources are mixed. The original gives the id, number, due date and payment term, and its
// latest issued correction gives the client, delivery date and rows. Each value differs between
// the documents (Neuer Name GmbH, 13 instead of 12 March, purchase price 25 instead of 20), so a
// value taken from the wrong one shows up.
TEST_F(InvoiceEditorPrefillTest, CorrectionTakesTheLatestIssuedCorrectionButTheOriginalsNumberAndTerms)
{
    struct Case
    {
        const char* country;
        bool namesTheOrdinance;
    };
    // The header note cites the ordinance for DE and also for the unknown code XX, but not for AT
    // or CH. The lower-case "ch" shows that case must not matter: read as an unknown code, it
    // would be treated like XX.
    for (const Case& c : { Case { "DE", true }, Case { "AT", false }, Case { "XX", true }, Case { "ch", false } }) {
        SCOPED_TRACE(c.country);
        m_company->setCountry(QString::fromLatin1(c.country));
        // Each pass makes its own original. Those of earlier passes stay stored under the same
        // number, but the corrections are tied to an original by its id, so the passes do not mix.
        Invoice* original = issuedInvoice();
        // 15 March plus the 30-day term gives 14 April 2024, so due date and term agree.
        original->setDueDate(localTime(2024, 4, 14));
        Client* otherClient = germanClient();
        otherClient->setCompanyName(QStringLiteral("Neuer Name GmbH"));
        Invoice* earlier = addInvoice(otherClient, QStringLiteral("RB-1"), QStringLiteral("sent"), DocumentType::correction);
        earlier->setOriginalInvoiceID(original->id());
        earlier->setInvoiceDate(localTime(2024, 4, 1));
        earlier->setDeliveryDate(localTime(2024, 3, 12));
        addLine(earlier, QStringLiteral("Alt"), 1, 10, 0.19);
        Invoice* latest = addInvoice(otherClient, QStringLiteral("RB-2"), QStringLiteral("sent"), DocumentType::correction);
        latest->setOriginalInvoiceID(original->id());
        latest->setInvoiceDate(localTime(2024, 4, 2));
        latest->setDeliveryDate(localTime(2024, 3, 13));
        InvoiceLineItem* corrected = addLine(latest, QStringLiteral("Montage korrigiert"), 3, 50, 0.19);
        corrected->setPurchasePriceValue(25);
        ASSERT_SAVED(view());

        InvoiceEditorViewModel editor;
        InvoiceEditorSetup setup;
        setup.correctionSource = original;
        setUp(setup, editor);

        EXPECT_EQ(editor.documentType(), DocumentType::correction);
        EXPECT_EQ(editor.originalInvoiceID(), original->id());
        EXPECT_EQ(editor.originalInvoiceNumberSnapshot(), QStringLiteral("RE-2024-0042"));
        EXPECT_EQ(editor.selectedClient(), otherClient);
        EXPECT_EQ(editor.deliveryDate().localDay(), QDate(2024, 3, 13));
        EXPECT_EQ(editor.correctionDueDate(), original->dueDate());
        // Both the correction's own field and the due date the editor works out must give the
        // original's 14 April, whatever the date of the new document.
        EXPECT_EQ(editor.dueDate(), original->dueDate());
        EXPECT_EQ(editor.paymentTermDays(), 30);
        ASSERT_EQ(editor.lineItems().size(), 1);
        EXPECT_EQ(editor.lineItems()[0].name, QStringLiteral("Montage korrigiert"));
        // A correction replaces the invoice's rows in full, so the purchase price comes along,
        // unlike in a credit note.
        EXPECT_EQ(editor.lineItems()[0].purchasePrice, 25);
        // Compared by its beginning, because the text that follows depends on the company's
        // country. No locale is pinned in this test, so the date has to read 15.03.2024 under the
        // locale the process happens to have.
        EXPECT_TRUE(editor.headerNote().startsWith(
            QStringLiteral("Rechnungsberichtigung zur Rechnung RE-2024-0042 vom 15.03.2024")))
            << qPrintable(editor.headerNote());
        EXPECT_EQ(editor.headerNote().contains(QStringLiteral("§ 31 Abs. 5 UStDV")), c.namesTheOrdinance);
        EXPECT_FALSE(editor.useDirectDebit());
        // Drops what the pass may have left unsaved in the context before the next one changes the
        // company's country and adds its invoices.
        view().rollback();
    }
}

// A copy is a new standard invoice without a link to its source. The own number and the order
// reference stay behind, while terms, both discount tiers, purchase prices and the labour mark
// come along.
TEST_F(InvoiceEditorPrefillTest, DuplicateOfAWholeMonthCoversTheCurrentMonth)
{
    Invoice* source = issuedInvoice();
    // With the delivery date removed, the period alone says when the service took place.
    source->setDeliveryDate(std::nullopt);
    source->setServicePeriodStart(localTime(2024, 1, 1, 0));
    // The end lies at 23:59 and the start at 0:00. January still counts as a whole month because
    // the days are compared and not the times.
    source->setServicePeriodEnd(localTime(2024, 1, 31, 23, 59));
    source->setCustomInvoiceNumber(QStringLiteral("EIGEN-1"));
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.duplicateSource = source;
    setUp(setup, editor);

    const QDate today = QDate::currentDate();
    EXPECT_EQ(editor.documentType(), DocumentType::standard);
    EXPECT_FALSE(editor.originalInvoiceID());
    EXPECT_TRUE(editor.deliveryIsPeriod());
    EXPECT_TRUE(editor.deliveryIsMonth());
    EXPECT_EQ(editor.servicePeriodStart().localDay(), QDate(today.year(), today.month(), 1));
    // The end follows the length of the current month: a copy made in February 2024 would run from
    // the 1st to the 29th.
    EXPECT_EQ(editor.servicePeriodEnd().localDay(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(editor.paymentTermDays(), 30);
    EXPECT_TRUE(editor.skontoEnabled());
    EXPECT_EQ(editor.skontoPercent(), 3);
    EXPECT_TRUE(editor.skonto2Enabled());
    EXPECT_TRUE(editor.customInvoiceNumber().isEmpty());
    EXPECT_TRUE(editor.purchaseOrderReference().isEmpty());
    ASSERT_EQ(editor.lineItems().size(), 3);
    EXPECT_EQ(editor.lineItems()[0].purchasePrice, 20);
    EXPECT_TRUE(editor.lineItems()[0].isLaborCost);
}

// 3 to 17 January is not a whole month, so the copy stays in period mode and both bounds become
// today. A source with single days keeps that mode but starts with an empty list, as the old days
// would be wrong for a new service.
TEST_F(InvoiceEditorPrefillTest, DuplicateKeepsTheModeOfPeriodsAndDaysWithTodaysDates)
{
    Invoice* period = issuedInvoice();
    period->setDeliveryDate(std::nullopt);
    period->setServicePeriodStart(localTime(2024, 1, 3));
    period->setServicePeriodEnd(localTime(2024, 1, 17));
    Invoice* days = addInvoice(m_client, QStringLiteral("RE-2"));
    // The stored text separates entries by commas and joins the two ends of a range by a slash:
    // here one single day and one range of two days.
    days->setServiceDaysData(QStringLiteral("2024-01-03,2024-01-05/2024-01-06"));
    ASSERT_SAVED(view());

    InvoiceEditorViewModel first;
    // Each source gets a setup of its own, since a setup that has run does not fill a form a
    // second time.
    InvoiceEditorSetup periodSetup;
    periodSetup.duplicateSource = period;
    setUp(periodSetup, first);
    EXPECT_TRUE(first.deliveryIsPeriod());
    EXPECT_FALSE(first.deliveryIsMonth());
    EXPECT_EQ(first.servicePeriodStart().localDay(), QDate::currentDate());
    EXPECT_EQ(first.servicePeriodEnd().localDay(), QDate::currentDate());

    InvoiceEditorViewModel second;
    InvoiceEditorSetup daysSetup;
    daysSetup.duplicateSource = days;
    setUp(daysSetup, second);
    EXPECT_TRUE(second.deliveryIsDays());
    EXPECT_FALSE(second.deliveryIsPeriod());
    EXPECT_TRUE(second.serviceDayDrafts().isEmpty());
}

// A cancellation is stored with negative quantities and shown with positive ones, so -1 and -2
// appear as 1 and 2. The standard draft shows that the turn depends on the document type: a
// returned item of -1 must stay -1 there.
TEST_F(InvoiceEditorPrefillTest, LoadedCancellationShowsPositiveQuantitiesAndNoPayments)
{
    Invoice* cancellation = addInvoice(m_client, QString(), QStringLiteral("draft"), DocumentType::cancellation);
    addLine(cancellation, QStringLiteral("A"), -1, 10, 0.19);
    addLine(cancellation, QStringLiteral("B"), -2, 10, 0.19);
    Invoice* standard = addInvoice(m_client, QString(), QStringLiteral("draft"));
    addLine(standard, QStringLiteral("Rückgabe"), -1, 10, 0.19);
    ASSERT_SAVED(view());

    InvoiceEditorViewModel first;
    InvoiceEditorSetup cancelSetup;
    cancelSetup.existingInvoice = cancellation;
    setUp(cancelSetup, first);
    ASSERT_EQ(first.lineItems().size(), 2);
    EXPECT_EQ(first.lineItems()[0].quantity, 1);
    EXPECT_EQ(first.lineItems()[1].quantity, 2);
    // The ids of the loaded items are remembered so that a later save can tell a row removed in
    // this form from an item added elsewhere.
    EXPECT_EQ(first.knownLineItemIDs().size(), 2);
    EXPECT_EQ(first.existingInvoice(), cancellation);

    InvoiceEditorViewModel second;
    InvoiceEditorSetup standardSetup;
    standardSetup.existingInvoice = standard;
    setUp(standardSetup, second);
    EXPECT_EQ(second.lineItems()[0].quantity, -1);
}

// The gross amount is 119. After payments of 50 and 60 there are 9 left, which the second call
// settles as a write-off. The editor must list the two payments but not the settled 9 as a third.
TEST_F(InvoiceEditorPrefillTest, LoadedInvoiceShowsItsPaymentsButNoSettlement)
{
    Invoice* invoice = addInvoice(m_client);
    addLine(invoice, QStringLiteral("Beratung"), 1, 100, 0.19);
    ASSERT_SAVED(view());
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*invoice, 50, false, localTime(2024, 3, 20),
        PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*invoice, 60, false, localTime(2024, 3, 25),
        PaymentMethod::cash, RemainderHandling::settle(SettlementReason::writeOff)));
    // Back to a draft, so that the payments can be edited.
    invoice->setStatusRaw(QStringLiteral("draft"));
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.existingInvoice = invoice;
    setUp(setup, editor);
    ASSERT_EQ(editor.payments().size(), 2);
    EXPECT_DOUBLE_EQ(editor.payments()[0].amount, 50);
    EXPECT_DOUBLE_EQ(editor.payments()[1].amount, 60);
    EXPECT_EQ(editor.payments()[1].method, PaymentMethod::cash);
}

// The stored bytes cannot be read as a list, so the form shows none and blocks editing. Saving
// another field must then leave the bytes untouched; writing the empty list back would destroy
// them.
TEST_F(InvoiceEditorPrefillTest, UnreadableAttachmentsLoadAsAnEmptyListThatCannotBeEdited)
{
    Invoice* invoice = addInvoice(m_client, QString(), QStringLiteral("draft"));
    addLine(invoice, QStringLiteral("Beratung"), 1, 100, 0.19);
    invoice->setAttachmentsData(QByteArray("kein Property-List"));
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.existingInvoice = invoice;
    setUp(setup, editor);
    EXPECT_TRUE(editor.attachmentList().items.isEmpty());
    EXPECT_FALSE(editor.attachmentsAreEditable());

    editor.setHeaderNote(QStringLiteral("Geändert"));
    ASSERT_TRUE(editor.save(setup.documentCompany).ok());
    EXPECT_EQ(invoice->attachmentsData(), QByteArray("kein Property-List"));
}

// The draft's own company wins over the one handed to run. The second run must do nothing:
// refilling the form would replace the typed header note with the stored one.
TEST_F(InvoiceEditorPrefillTest, SetUpRunsOnceAndADraftKeepsItsOwnCompany)
{
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    other->setCountry(QStringLiteral("AT"));
    ASSERT_SAVED(view());
    Client* client = germanClient();
    client->setCompanyID(other->id());
    Invoice* draft = addInvoice(client, QString(), QStringLiteral("draft"));
    draft->setCompanyID(other->id());
    draft->setHeaderNote(QStringLiteral("Kopf"));
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.existingInvoice = draft;
    setUp(setup, editor);
    EXPECT_EQ(setup.documentCompany, other);
    EXPECT_EQ(editor.profile(), other);

    editor.setHeaderNote(QStringLiteral("Getippt"));
    setup.run(editor, &view(), m_company);
    EXPECT_EQ(editor.headerNote(), QStringLiteral("Getippt"));
    // The snapshot is still the one of the first run, so the typed text counts as unsaved. A
    // second snapshot would have hidden the change.
    EXPECT_TRUE(editor.hasUnsavedChanges(setup.loadedSnapshot));
}
