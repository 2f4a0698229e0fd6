// The consistency check before every save: links across companies are logged, never blocked.
#include "CompanyTestSupport.h"

#include "company/CompanyConsistency.h"
#include "store/ObjectContext.h"

using namespace CompanyTestSupport;

namespace {
// Saves records whose links cross from one company to another and checks what gets logged. The
// fixture stores a second company and one client on each side, and installs the check on the view
// context only after that. Tests then open a log capture, change records and save, and compare the
// captured entries with the expected ones. Two of them call the check directly and look at the
// mismatches it returns, without a save.
const char category[] = "com.vorlix.Tallwick.CompanyConsistency";
}

class CompanyConsistencyTest : public StoreTest
{
protected:
    // The client that gets no assign() call counts as belonging to the main company, so tests use
    // it as the foreign link for records of the second one. The scope is built from the company's
    // identifier, which can be read before the save.
    void SetUp() override
    {
        StoreTest::SetUp();
        auto* company = insertCompany(view(), QStringLiteral("Zweit"));
        second = CompanyScope::additional(company->id());
        mainClient = view().insert<Client>();
        secondClient = view().insert<Client>();
        assign(secondClient, second);
        ASSERT_SAVED(view());
        CompanyConsistency::install(view());
    }

    // The company of the record holding the link comes first, that of the linked record second.
    // For a quote of the main company with a client of the second, the text ends in "Quote.client:
    // main ≠ " and the second company's stored value. Swapped arguments would describe the
    // opposite link.
    QString entry(const QString& link, const CompanyScope& own, const CompanyScope& related) const
    {
        return QStringLiteral("critical: Firma passt nicht zur Quelle: ") + link + QStringLiteral(": ")
            + own.storedValue() + QStringLiteral(" ≠ ") + related.storedValue();
    }

    CompanyScope second;
    Client* mainClient = nullptr;
    Client* secondClient = nullptr;
};

TEST_F(CompanyConsistencyTest, ANewInvoiceWithAClientOfAnotherCompanyIsLoggedAndSaved)
{
    LogCapture log(category);
    auto* invoice = view().insert<Invoice>();
    assign(invoice, second);
    invoice->setClient(mainClient);
    ASSERT_SAVED(view());
    // Spelled out instead of built with entry(), so the literal "main" is pinned here as the
    // stored value of the main scope.
    const QString expected = QStringLiteral("critical: Firma passt nicht zur Quelle: Invoice.client: ")
        + second.storedValue() + QStringLiteral(" ≠ main");
    EXPECT_EQ(log.entries(), QStringList { expected });
    // No longer being inserted shows that the save went through despite the mismatch, and the
    // client is still the one that was set.
    EXPECT_FALSE(invoice->isInserted());
    EXPECT_EQ(invoice->client(), mainClient);
}

TEST_F(CompanyConsistencyTest, AnUpdateIsTestedOnlyWhenTheLinkOrTheCompanyChanged)
{
    auto* invoice = view().insert<Invoice>();
    assign(invoice, second);
    invoice->setClient(mainClient);
    // This save already has a mismatch, so the capture is opened after it to start with an empty
    // list.
    ASSERT_SAVED(view());

    LogCapture log(category);
    // The invoice still points to a client of another company, but neither its link nor its
    // company changes here, so nothing is logged.
    invoice->setHeaderNote(QStringLiteral("nur ein Text"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(log.entries().isEmpty());

    auto* otherMainClient = view().insert<Client>();
    // Three saves give two entries. The new client is also of the main company, so the changed
    // link logs the first. Moving the invoice to the main company makes both sides equal and logs
    // nothing. Moving it back changes only the company, which logs the second.
    invoice->setClient(otherMainClient);
    ASSERT_SAVED(view());
    assign(invoice, CompanyScope::main());
    ASSERT_SAVED(view());
    assign(invoice, second);
    ASSERT_SAVED(view());
    EXPECT_EQ(log.entries(),
        QStringList({ entry(QStringLiteral("Invoice.client"), second, CompanyScope::main()),
            entry(QStringLiteral("Invoice.client"), second, CompanyScope::main()) }));
}

TEST_F(CompanyConsistencyTest, EveryTestedLink)
{
    // None of these four is assigned to a company, so they stand for the main one. They are saved
    // before the capture starts, which keeps their own save out of the compared entries.
    auto* mainTemplate = view().insert<RecurringInvoice>();
    auto* mainSupplier = view().insert<Supplier>();
    auto* mainQuote = view().insert<Quote>();
    auto* mainInvoice = view().insert<Invoice>();
    ASSERT_SAVED(view());

    LogCapture log(category);
    auto* invoice = view().insert<Invoice>();
    assign(invoice, second);
    // This link stays within the second company and must give no entry. The other three of this
    // invoice do, two of them held as bare identifiers instead of object references.
    invoice->setClient(secondClient);
    invoice->setRecurringInvoice(mainTemplate);
    invoice->setOriginalInvoiceID(mainInvoice->id());
    invoice->setSourceQuoteID(mainQuote->id());
    auto* quote = view().insert<Quote>();
    assign(quote, second);
    quote->setClient(mainClient);
    auto* expense = view().insert<Expense>();
    assign(expense, second);
    expense->setSupplier(mainSupplier);
    // The opposite direction: the record stays in the main company and its client belongs to the
    // second.
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setClient(secondClient);
    // Entities without company links are not examined.
    view().insert<InvoiceLineItem>()->setInvoice(invoice);
    ASSERT_SAVED(view());

    // Both lists are sorted, so the test does not depend on the order in which the records of one
    // save are examined. Six entries remain: three from the invoice and one each from quote,
    // expense and recurring invoice.
    QStringList entries = log.entries();
    entries.sort();
    QStringList expected {
        entry(QStringLiteral("Invoice.recurringInvoice"), second, CompanyScope::main()),
        entry(QStringLiteral("Invoice.originalInvoiceID"), second, CompanyScope::main()),
        entry(QStringLiteral("Invoice.sourceQuoteID"), second, CompanyScope::main()),
        entry(QStringLiteral("Quote.client"), second, CompanyScope::main()),
        entry(QStringLiteral("Expense.supplier"), second, CompanyScope::main()),
        entry(QStringLiteral("RecurringInvoice.client"), CompanyScope::main(), second),
    };
    expected.sort();
    EXPECT_EQ(entries, expected);
}

TEST_F(CompanyConsistencyTest, OrderOfTheLinksOfOneRecord)
{
    auto* mainTemplate = view().insert<RecurringInvoice>();
    auto* mainQuote = view().insert<Quote>();
    ASSERT_SAVED(view());
    auto* invoice = view().insert<Invoice>();
    assign(invoice, second);
    invoice->setClient(mainClient);
    invoice->setRecurringInvoice(mainTemplate);
    invoice->setSourceQuoteID(mainQuote->id());
    // Called on an unsaved invoice, the check returns its findings as values, in the order client,
    // recurring invoice, source quote.
    const QList<CompanyConsistency::Mismatch> found = CompanyConsistency::check({ invoice }, view());
    // An assertion that ends the test, because the at() calls below need three elements.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(0),
        (CompanyConsistency::Mismatch {
            QStringLiteral("Invoice"), QStringLiteral("client"), second, CompanyScope::main() }));
    EXPECT_EQ(found.at(1).relation, QStringLiteral("recurringInvoice"));
    EXPECT_EQ(found.at(2).relation, QStringLiteral("sourceQuoteID"));
    EXPECT_EQ(found.at(0).description(),
        QStringLiteral("Invoice.client: ") + second.storedValue() + QStringLiteral(" ≠ main"));
    // Discards the invoice, which was never saved.
    view().rollback();
}

TEST_F(CompanyConsistencyTest, LinksThatCannotBeTestedAreLeftAlone)
{
    auto* original = view().insert<Invoice>();
    auto* deletedClient = view().insert<Client>();
    ASSERT_SAVED(view());
    // Copied as a plain value, so the block below needs no object of the view context.
    const QUuid originalID = original->id();
    // A new context knows the original invoice only by its identifier: it is not loaded there.
    auto fresh = controller().container().newBackgroundContext();
    // The call waits for the block to finish, so capturing local variables by reference is sound.
    // The correction is in the second company and the original in the main one, so a lookup that
    // loaded the original would report a mismatch.
    fresh->performAndWait([&] {
        auto* correction = fresh->insert<Invoice>();
        correction->setValue(u"companyID", QVariant::fromValue(*second.companyID()));
        correction->setOriginalInvoiceID(originalID);
        EXPECT_TRUE(CompanyConsistency::check({ correction }, *fresh).isEmpty());
    });

    LogCapture log(category);
    // The client is of the main company and the invoice of the second, which would normally be
    // logged. Deletion and new link reach the store in the same save, and the deleted target is
    // left out.
    view().deleteObject(deletedClient);
    auto* invoice = view().insert<Invoice>();
    assign(invoice, second);
    invoice->setClient(deletedClient);
    ASSERT_SAVED(view());
    // Records of other entities (profiles, line items) are never examined.
    insertMainProfile(view(), QStringLiteral("Haupt"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(CompanyConsistencyTest, InstallingTwiceLogsOnce)
{
    // The fixture has already installed the check on this context. If a second call added another
    // one, the single mismatch below would appear twice and the exact comparison would fail.
    CompanyConsistency::install(view());
    LogCapture log(category);
    auto* quote = view().insert<Quote>();
    quote->setClient(secondClient);
    ASSERT_SAVED(view());
    EXPECT_EQ(log.entries(), QStringList { entry(QStringLiteral("Quote.client"), CompanyScope::main(), second) });
}
