// The actions, answers and entity queries over a real store: their failures in order, the routes
// they post, the entity texts and the figures they answer with.
#include "IntentsTestSupport.h"
#include "DashboardOracle.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "reports/DashboardMetrics.h"
#include "system_search/EntityQueries.h"
#include "system_search/IntentActions.h"
#include "system_search/IntentAnswers.h"
#include "system_search/IntentEntities.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Reduces a path to its last component, so the receipt test can compare names without knowing
// which folder the files were written to.
QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The store check comes before every other check made here. The invoice is saved first, so its
// identifier is a good one, and the client identifier is random. Both give storeUnavailable rather
// than a not-found failure, because nothing can be looked up.
TEST_F(IntentsTest, AStoreThatDidNotLoadRefusesEverything)
{
    Invoice* sent = invoice(100);
    ASSERT_SAVED(view());
    storeFailed = true;
    const AppIntentFailure expected = AppIntentFailure::storeUnavailable;
    EXPECT_EQ(performNewInvoice(environment, std::nullopt).error(), expected);
    EXPECT_EQ(performNewQuote(environment, std::nullopt).error(), expected);
    EXPECT_EQ(performCaptureReceipt(environment).error(), expected);
    EXPECT_EQ(performOpenInvoice(environment, sent->id()).error(), expected);
    EXPECT_EQ(performOpenClient(environment, QUuid::createUuid()).error(), expected);
    EXPECT_EQ(answerRevenue(environment, RevenuePeriod::thisMonth).error(), expected);
    EXPECT_EQ(answerOpenInvoices(environment, OpenInvoiceFilter::open).error(), expected);
    EXPECT_EQ(answerFindInvoices(environment, {}).error(), expected);
    EXPECT_EQ(answerInvoicePDF(environment, sent->id()).error(), expected);
    EXPECT_EQ(InvoiceEntityQuery::entities(environment, { sent->id() }).error(), expected);
    EXPECT_EQ(ClientEntityQuery::suggestedEntities(environment).error(), expected);
    // The import returns a variant rather than a result with error(), so the alternative is
    // checked before std::get, which would throw on a different one.
    const ReceiptImportResult imported = importReceiptFiles(environment, { { QStringLiteral("a.pdf"), "x" } });
    ASSERT_TRUE(std::holds_alternative<AppIntentFailure>(imported));
    EXPECT_EQ(std::get<AppIntentFailure>(imported), expected);
    // A refusal has to be free of side effects: no route reaches the window and no file is handed
    // on, even though the import was given a file with content.
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(received.isEmpty());
}

// Pins the order of two checks that could both fail. With unsaved input pending, a trashed invoice
// or an unknown client reports not found, and only a record that can be opened leads to
// unsavedChanges. In the reverse order the user would be asked to deal with the input for a record
// that cannot be shown anyway.
TEST_F(IntentsTest, OpeningLooksTheRecordUpBeforeAskingForUnsavedInput)
{
    Invoice* kept = invoice(100);
    Invoice* trashed = invoice(50);
    trashed->setTrashedAt(at(2025, 6, 1));
    ASSERT_SAVED(view());
    unsaved = true;
    EXPECT_EQ(performOpenInvoice(environment, trashed->id()).error(), AppIntentFailure::invoiceNotFound);
    EXPECT_EQ(performOpenInvoice(environment, kept->id()).error(), AppIntentFailure::unsavedChanges);
    EXPECT_EQ(performOpenClient(environment, QUuid::createUuid()).error(), AppIntentFailure::clientNotFound);
    // These two have no record to look up, so the unsaved input is the first thing that stops
    // them.
    EXPECT_EQ(performNewInvoice(environment, std::nullopt).error(), AppIntentFailure::unsavedChanges);
    EXPECT_EQ(performCaptureReceipt(environment).error(), AppIntentFailure::unsavedChanges);
    EXPECT_TRUE(posted.isEmpty());

    // The call refused above now succeeds with nothing changed but the flag. The count of one also
    // shows that the earlier refusals did not queue a route for later.
    unsaved = false;
    ASSERT_TRUE(performOpenInvoice(environment, kept->id()).ok());
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().route, AppRoute::invoice(kept->id()));
    EXPECT_EQ(posted.first().scope, CompanyScope::main());
}

// A route carries a company scope only when a client determines it. Without a client the scope
// stays empty, which is different from naming the main company: opening an existing invoice of the
// main company posts CompanyScope::main().
TEST_F(IntentsTest, ANewInvoiceCarriesTheClientsCompanyAndNoneWithoutAClient)
{
    mainProfile();
    AdditionalCompany* second = additional(QStringLiteral("Nordlicht GmbH"));
    Client* other = client(QStringLiteral("Hafenbar"), second->id());
    refreshCompanies();

    ASSERT_TRUE(performNewInvoice(environment, std::nullopt).ok());
    ASSERT_TRUE(performNewQuote(environment, other->id()).ok());
    ASSERT_TRUE(performCaptureReceipt(environment).ok());
    // The indexed reads below rely on this count, and posted keeps the order of the calls:
    // invoice, quote, receipt.
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted[0].route, AppRoute::newInvoice());
    EXPECT_FALSE(posted[0].scope);
    EXPECT_EQ(posted[1].route, AppRoute::newQuote(other->id()));
    EXPECT_EQ(posted[1].scope, CompanyScope::additional(second->id()));
    EXPECT_EQ(posted[2].route, AppRoute::captureReceipt());
    EXPECT_FALSE(posted[2].scope);
}

// The lock shows in three ways. Answers that would reveal figures or documents fail with
// appLocked, searches and suggestions succeed with an empty list, and lookups by identifier still
// return the entity. A change that treats these alike breaks one of the groups below.
TEST_F(IntentsTest, WithTheAppLockOnAnswersRefuseSearchesAreEmptyAndIdsResolve)
{
    Invoice* sent = invoice(100);
    Client* firm = client(QStringLiteral("Bäckerei Sommer"));
    // The client gives the searches below something to find: without the lock, "Sommer" matches
    // this firm, so the empty lists come from the lock and not from missing data.
    sent->setClient(firm);
    ASSERT_SAVED(view());
    appLockEnabled = true;
    const AppIntentFailure locked = AppIntentFailure::appLocked;
    EXPECT_EQ(answerRevenue(environment, RevenuePeriod::thisMonth).error(), locked);
    EXPECT_EQ(answerOpenInvoices(environment, OpenInvoiceFilter::overdue).error(), locked);
    EXPECT_EQ(answerFindInvoices(environment, {}).error(), locked);
    EXPECT_EQ(answerInvoicePDF(environment, sent->id()).error(), locked);
    EXPECT_TRUE(InvoiceEntityQuery::entitiesMatching(environment, QStringLiteral("Sommer"))->isEmpty());
    EXPECT_TRUE(InvoiceEntityQuery::suggestedEntities(environment)->isEmpty());
    EXPECT_TRUE(ClientEntityQuery::entitiesMatching(environment, QStringLiteral("Sommer"))->isEmpty());
    EXPECT_TRUE(ClientEntityQuery::suggestedEntities(environment)->isEmpty());
    // Only the count is checked: an identifier already held elsewhere keeps resolving to its
    // entity while the lock is on.
    EXPECT_EQ(InvoiceEntityQuery::entities(environment, { sent->id() })->size(), 1);
    EXPECT_EQ(ClientEntityQuery::entities(environment, { firm->id() })->size(), 1);
    // Opening needs no answer: the window comes up behind the lock screen.
    EXPECT_TRUE(performNewInvoice(environment, std::nullopt).ok());
}

TEST_F(IntentsTest, EntityTextsNameDraftsPartPaymentsAndTheCompanyOnlyWithSeveral)
{
    mainProfile();
    Invoice* draft = invoice(100, 0.19, QStringLiteral("draft"));
    // With the number removed, the title has to fall back to the draft wording, and the entity's
    // number stays empty instead of carrying a placeholder.
    draft->setInvoiceNumber(QString());
    Invoice* partial = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 6, 10));
    partial->setDueDate(at(2025, 7, 10));
    // 100 net at 19 % is 119.00 gross. Paying 59.50 leaves 59.50 open, which is the remaining
    // amount expected in the subtitle.
    pay(partial, 59.50, at(2025, 6, 15));
    refreshCompanies();

    // The lookup reflects the companies at the time it is built. It is built again further down,
    // after the second company has been added, because showsCompanyName changes with that.
    EntityCompanyLookup lookup = entityCompanyLookup(view());
    EXPECT_FALSE(lookup.showsCompanyName);
    const InvoiceEntity draftEntity(*draft, lookup, now);
    EXPECT_EQ(draftEntity.title, QStringLiteral("Rechnung (Entwurf)"));
    EXPECT_TRUE(draftEntity.isDraft);
    EXPECT_EQ(draftEntity.number, QString());
    const InvoiceEntity partEntity(*partial, lookup, now);
    EXPECT_EQ(partEntity.title, QStringLiteral("Rechnung ") + partial->displayNumber());
    EXPECT_EQ(partEntity.status, QStringLiteral("Teilweise bezahlt"));
    EXPECT_EQ(partEntity.subtitle,
        QStringLiteral("Bäckerei Sommer · 119,00\u00A0€ · Teilweise bezahlt · Restbetrag: 59,50\u00A0€"));
    // The entity knows its company name even while the subtitle leaves it out. showsCompanyName
    // governs the text, not the field.
    EXPECT_EQ(partEntity.companyName, QStringLiteral("Sommer Design"));
    EXPECT_EQ(partEntity.currencyCode, QStringLiteral("EUR"));

    AdditionalCompany* swiss = additional(QStringLiteral("Alpenblick AG"), QStringLiteral("ch"));
    Invoice* swissInvoice = invoice(200);
    swissInvoice->setCompanyID(swiss->id());
    Client* swissClient = client(QStringLiteral("Käserei Berg"), swiss->id());
    // The blanks around the number are deliberate: the client subtitle below expects "K-7" with
    // the leading space and the tab removed.
    swissClient->setCustomerNumber(QStringLiteral(" K-7\t"));
    swissClient->setCity(QStringLiteral("Bern"));
    refreshCompanies();
    lookup = entityCompanyLookup(view());
    EXPECT_TRUE(lookup.showsCompanyName);
    const InvoiceEntity swissEntity(*swissInvoice, lookup, now);
    // The invoice itself is given no currency here; CHF follows from the country "ch" of the
    // company it was assigned to.
    EXPECT_EQ(swissEntity.currencyCode, QStringLiteral("CHF"));
    EXPECT_TRUE(swissEntity.subtitle.endsWith(QStringLiteral(" · Alpenblick AG"))) << qPrintable(swissEntity.subtitle);
    EXPECT_TRUE(swissEntity.subtitle.contains(QStringLiteral("CHF"))) << qPrintable(swissEntity.subtitle);
    const ClientEntity clientEntity(*swissClient, lookup);
    EXPECT_EQ(clientEntity.subtitle, QStringLiteral("Kunde K-7 · Bern · Alpenblick AG"));
}

// Text search and suggestions differ in reach. Search goes through the main and the additional
// company but skips the archived one, while suggestions stay with the active company. Lookup by
// identifier is wider than both and also resolves a client of the archived company.
TEST_F(IntentsTest, TextSearchCoversCompaniesNotArchivedAndSuggestionsTheActiveOne)
{
    mainProfile();
    AdditionalCompany* second = additional(QStringLiteral("Nordlicht GmbH"));
    AdditionalCompany* archived = additional(QStringLiteral("Alt GmbH"));
    archived->setArchivedAt(at(2025, 1, 1));
    Client* home = client(QStringLiteral("Müller-Lüdenscheid GmbH"));
    home->setCustomerNumber(QStringLiteral("K-100"));
    Client* away = client(QStringLiteral("Müller Bau"), second->id());
    Client* gone = client(QStringLiteral("Müller Alt"), archived->id());
    // Thirty invoices on consecutive days, 1 to 30 January 2025, are more than the 25 results a
    // search returns, so the cut and the order can both be seen.
    for (int i = 0; i < 30; ++i) {
        Invoice* document = invoice(10 + i, 0.19, QStringLiteral("sent"), at(2025, 1, 1).addingDays(i));
        document->setClient(home);
    }
    Invoice* numbered = invoice(10, 0.19, QStringLiteral("sent"), at(2024, 3, 1));
    numbered->setInvoiceNumber(QStringLiteral("RE-2024-017"));
    refreshCompanies();

    // The query has spaces where the number has hyphens, and 17 where the number has 017, and
    // still finds exactly this invoice.
    const QList<InvoiceEntity> byNumber = *InvoiceEntityQuery::entitiesMatching(environment, QStringLiteral("RE 2024 17"));
    ASSERT_EQ(byNumber.size(), 1);
    EXPECT_EQ(byNumber.first().id, numbered->id());
    // The customer number finds the client's invoices; only 25, the newest.
    const QList<InvoiceEntity> byCustomer = *InvoiceEntityQuery::entitiesMatching(environment, QStringLiteral("k100"));
    ASSERT_EQ(byCustomer.size(), 25);
    // Newest first, 25 results run from 30 January back to 6 January; the five oldest of the
    // thirty are cut off.
    EXPECT_EQ(byCustomer.first().date, at(2025, 1, 30));
    EXPECT_EQ(byCustomer.last().date, at(2025, 1, 6));

    // Dated December, this invoice is newer than all the others. If suggestions reached beyond the
    // active company it would come first, and the first date below would not be 30 January.
    Invoice* elsewhere = invoice(10, 0.19, QStringLiteral("sent"), at(2025, 12, 1));
    elsewhere->setCompanyID(second->id());
    ASSERT_SAVED(view());
    const QList<InvoiceEntity> suggestedInvoices = *InvoiceEntityQuery::suggestedEntities(environment);
    ASSERT_EQ(suggestedInvoices.size(), 25);
    EXPECT_EQ(suggestedInvoices.first().date, at(2025, 1, 30));

    QStringList names;
    // The query has no umlaut and still matches "Müller". "Müller Alt" is missing from the
    // expected names because its company is archived.
    const QList<ClientEntity> mullers = *ClientEntityQuery::entitiesMatching(environment, QStringLiteral("muller"));
    for (const ClientEntity& found : mullers)
        names.append(found.name);
    EXPECT_EQ(names, (QStringList { QStringLiteral("Müller Bau"), QStringLiteral("Müller-Lüdenscheid GmbH") }));
    const QList<ClientEntity> suggested = *ClientEntityQuery::suggestedEntities(environment);
    ASSERT_EQ(suggested.size(), 1);
    EXPECT_EQ(suggested.first().id, home->id());
    // An archived company's client still resolves by its identifier.
    EXPECT_EQ(ClientEntityQuery::entities(environment, { gone->id(), away->id() })->size(), 2);
    // A query of punctuation alone leaves no term to search for, and the entity search then
    // returns nothing rather than everything. The invoice answer treats such a text differently:
    // there it does not filter at all.
    EXPECT_TRUE(ClientEntityQuery::entitiesMatching(environment, QStringLiteral("!?"))->isEmpty());
}

// The clients are created from 250 down to 1, so creation order cannot pass for the sorted one.
// Digits compare by value: "Kunde 2" comes second and "Kunde 10" tenth, where a plain text order
// would put "Kunde 10" and "Kunde 100" ahead of "Kunde 2". Sorting has to come before the cut, or
// the list would not end at "Kunde 200".
TEST_F(IntentsTest, SuggestedClientsAreCutAt200InNameOrderWithNumbersByValue)
{
    for (int i = 250; i >= 1; --i)
        client(QStringLiteral("Kunde %1").arg(i));
    refreshCompanies();
    const QList<ClientEntity> suggested = *ClientEntityQuery::suggestedEntities(environment);
    ASSERT_EQ(suggested.size(), 200);
    EXPECT_EQ(suggested[0].name, QStringLiteral("Kunde 1"));
    EXPECT_EQ(suggested[1].name, QStringLiteral("Kunde 2"));
    EXPECT_EQ(suggested[9].name, QStringLiteral("Kunde 10"));
    EXPECT_EQ(suggested.last().name, QStringLiteral("Kunde 200"));
}

// Revenue follows the payment date, not the invoice date, and counts part payments. The same
// figures are compared with DashboardOracle, so a change to the rule on one side alone makes this
// test fail.
TEST_F(IntentsTest, RevenueCountsMoneyReceivedInThePeriodAsTheDashboardDoes)
{
    Invoice* may = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 5, 10));
    pay(may, 119, at(2025, 6, 3));
    Invoice* partial = invoice(200, 0.19, QStringLiteral("sent"), at(2025, 6, 1));
    pay(partial, 100, at(2025, 6, 12));
    ASSERT_SAVED(view());

    now = at(2025, 6, 20);
    const RevenueAnswer june = *answerRevenue(environment, RevenuePeriod::thisMonth);
    // June holds 119.00 for the invoice dated in May plus 100.00 of the part payment, 219.00 in
    // all. The unpaid rest of the second invoice, 238.00 gross less 100.00, does not count.
    EXPECT_EQ(cents(june.amount), 21900);
    EXPECT_EQ(june.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(june.dialog, QStringLiteral("Umsatz im Juni 2025: 219,00\u00A0€ (brutto)"));
    // The invoice dated 10 May adds nothing to May, because its money arrived on 3 June.
    EXPECT_EQ(cents(answerRevenue(environment, RevenuePeriod::lastMonth)->amount), 0);
    const RevenueAnswer year = *answerRevenue(environment, RevenuePeriod::thisYear);
    EXPECT_EQ(year.dialog, QStringLiteral("Umsatz 2025: 219,00\u00A0€ (brutto)"));

    DashboardMetrics::Inputs inputs;
    // A failed fetch becomes an empty list here. It would still be noticed, since the figures
    // below must equal the 219.00 already checked.
    inputs.paidInvoices = view().fetch<Invoice>(Invoice::fetchRequest().where(DashboardMetrics::paidInvoicesPredicate())).valueOr({});
    inputs.now = now;
    const DashboardMetrics metrics = DashboardOracle::compute(inputs);
    EXPECT_EQ(cents(metrics.revenueThisMonth), cents(june.amount));
    EXPECT_EQ(cents(metrics.revenueThisYear), cents(year.amount));

    net = true;
    const RevenueAnswer netJune = *answerRevenue(environment, RevenuePeriod::thisMonth);
    // Each payment is reduced by the tax it contains: 219.00 / 1.19 = 184.03. The part payment is
    // split in the same proportion as a full one.
    EXPECT_EQ(cents(netJune.amount), 18403);
    EXPECT_TRUE(netJune.dialog.endsWith(QStringLiteral("(netto)")));
    // The oracle takes its own net switch; setting the fixture's flag above does not reach these
    // inputs.
    inputs.net = true;
    EXPECT_EQ(cents(DashboardOracle::compute(inputs).revenueThisMonth), cents(netJune.amount));
}

TEST_F(IntentsTest, RevenueLabelsAndNegativeZero)
{
    // The second argument chooses between month and year wording. The dates are the first moment
    // of their period, where a shift in time zone would already give the previous month or year.
    EXPECT_EQ(revenuePeriodLabel(at(2025, 3, 1, 0), true), QStringLiteral("März 2025"));
    EXPECT_EQ(revenuePeriodLabel(at(2025, 1, 1, 0), false), QStringLiteral("2025"));
    // From mid-January, last month lies in the previous year, so both the month and the year have
    // to step back: December 2024.
    now = at(2025, 1, 15);
    const RevenueAnswer empty = *answerRevenue(environment, RevenuePeriod::lastMonth);
    // Minus zero compares equal to zero, so only the sign bit tells them apart. Formatted as money
    // it could show up as "-0,00".
    EXPECT_FALSE(std::signbit(empty.amount));
    EXPECT_EQ(empty.dialog, QStringLiteral("Umsatz im Dezember 2024: 0,00\u00A0€ (brutto)"));
}

// The sum is made of what is still open, not of invoice totals. It is tested first on the summary
// function with given invoices, then through the answer that reads the store.
TEST_F(IntentsTest, OpenSumsGrossAndNetOfTheOpenPart)
{
    Invoice* half = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 6, 1));
    half->setDueDate(at(2025, 6, 30));
    pay(half, 59.50, at(2025, 6, 5));
    Invoice* late = invoice(10, 0.19, QStringLiteral("sent"), at(2025, 5, 1));
    late->setDueDate(at(2025, 5, 15));
    ASSERT_SAVED(view());

    // The fixture's time has to lie between the two due dates, 15 May and 30 June, for exactly one
    // invoice to be overdue. The invoices are passed in the wrong order on purpose; the result
    // puts the older one first.
    const OpenInvoicesSummary gross = openInvoicesSummary({ half, late }, OpenInvoiceFilter::open, false, CompanyCountry::germany, now);
    EXPECT_EQ(gross.invoices, (QList<Invoice*> { late, half }));
    EXPECT_EQ(gross.overdueCount, 1);
    // 119.00 less 59.50 leaves 59.50 open, and 10 net at 19 % is 11.90, together 71.40.
    EXPECT_EQ(cents(gross.openSum), 5950 + 1190);
    const OpenInvoicesSummary netSummary = openInvoicesSummary({ half }, OpenInvoiceFilter::open, true, CompanyCountry::germany, now);
    // The net figure is taken from the open part: 59.50 / 1.19 = 50.00. Subtracting the gross
    // payment from the net total would give 40.50 instead.
    EXPECT_EQ(cents(netSummary.openSum), 5000);

    const OpenInvoicesAnswer answer = *answerOpenInvoices(environment, OpenInvoiceFilter::open);
    ASSERT_EQ(answer.invoices.size(), 2);
    // The entities read the ledgers the sum was made from: the same texts as built on their own.
    const EntityCompanyLookup lookup = entityCompanyLookup(view());
    // The pairing follows the answer's order, the older invoice first, so a wrong order shows up
    // as differing identifiers.
    for (const auto& [entity, document] : { std::pair { answer.invoices.at(0), late }, { answer.invoices.at(1), half } }) {
        const InvoiceEntity alone(*document, lookup, now);
        EXPECT_EQ(entity.id, alone.id);
        EXPECT_EQ(entity.subtitle, alone.subtitle);
        EXPECT_EQ(entity.status, alone.status);
    }
    EXPECT_TRUE(answer.invoices.at(1).subtitle.contains(QStringLiteral("Restbetrag: 59,50"))) << qPrintable(answer.invoices.at(1).subtitle);
    EXPECT_EQ(answer.dialog, QStringLiteral("2 offene Rechnungen über 71,40\u00A0€ (brutto). Davon ist 1 überfällig."));
    const OpenInvoicesAnswer overdue = *answerOpenInvoices(environment, OpenInvoiceFilter::overdue);
    ASSERT_EQ(overdue.invoices.size(), 1);
    // With a single invoice the wording turns singular, and the sentence about overdue ones is
    // dropped because the filter already says so.
    EXPECT_EQ(overdue.dialog, QStringLiteral("1 überfällige Rechnung über 11,90\u00A0€ (brutto)."));
}

TEST_F(IntentsTest, SearchFiltersInOrderAndALimitOfZeroGivesOne)
{
    Client* firm = client(QStringLiteral("Bäckerei Sommer"));
    Invoice* first = invoice(10, 0.19, QStringLiteral("paid"), at(2025, 6, 1));
    first->setClient(firm);
    Invoice* second = invoice(20, 0.19, QStringLiteral("sent"), at(2025, 6, 2));
    second->setClient(firm);
    invoice(30, 0.19, QStringLiteral("sent"), at(2025, 6, 3));
    ASSERT_SAVED(view());

    FindInvoicesRequest request;
    // A limit of zero is raised to one here. For fetchInvoices and searchInvoices in the tests
    // below, zero means no limit, so the value must not be passed through unchanged.
    request.limit = 0;
    const QList<InvoiceEntity> one = *answerFindInvoices(environment, request);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.first().date, at(2025, 6, 3));

    // The client filter leaves two of the three invoices, since the newest was never given this
    // client; the status added next narrows these two to the paid one.
    request.limit = 20;
    request.clientID = firm->id();
    EXPECT_EQ(answerFindInvoices(environment, request)->size(), 2);
    request.status = InvoiceStatusFilter::paid;
    const QList<InvoiceEntity> paid = *answerFindInvoices(environment, request);
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid.first().id, first->id());
    // The reset clears client, status and limit together. A text without any searchable character
    // then counts as no text, so all three invoices come back.
    request = {};
    request.text = QStringLiteral("...");
    EXPECT_EQ(answerFindInvoices(environment, request)->size(), 3);
}

// While nothing is unsaved the search reads its terms from the store's columns, otherwise from the
// objects: both find the same invoices in the order of the invoice fetch, ties included.
TEST_F(IntentsTest, SearchFindsStoredAndUnsavedTermsAlikeInOneOrder)
{
    mainProfile();
    Client* firm = client(QStringLiteral("Bäckerei Sommer"));
    firm->setCustomerNumber(QStringLiteral("K-42"));
    // An issued invoice is found by the name it was sent to, a draft by its client's name alone.
    Invoice* issued = invoice(10, 0.19, QStringLiteral("sent"), at(2025, 5, 1));
    issued->setClient(firm);
    issued->setClientNameSnapshot(QStringLiteral("Schmidt & Co."));
    Invoice* draft = invoice(20, 0.19, QStringLiteral("draft"), at(2025, 5, 1));
    draft->setClient(firm);
    draft->setClientNameSnapshot(QStringLiteral("Vorlage Weber"));
    Invoice* own = invoice(30, 0.19, QStringLiteral("sent"), at(2025, 5, 1));
    own->setInvoiceNumber(QString());
    own->setCustomInvoiceNumber(QStringLiteral("Auftrag Ö-7"));
    own->setClientNameSnapshot(QStringLiteral("Laufkunde"));
    Invoice* trashed = invoice(40, 0.19, QStringLiteral("sent"), at(2025, 6, 1));
    trashed->setClient(firm);
    trashed->setTrashedAt(at(2025, 6, 2));
    // An archived company's invoice is found only where its company is searched.
    AdditionalCompany* archived = additional(QStringLiteral("Alt GmbH"));
    archived->setArchivedAt(at(2025, 1, 1));
    Invoice* old = invoice(50, 0.19, QStringLiteral("sent"), at(2025, 5, 1));
    old->setClient(firm);
    old->setCompanyID(archived->id());
    // Equal dates and creation times: the order falls to the rows.
    for (Invoice* document : { issued, draft, own, trashed, old })
        document->setCreatedAt(at(2025, 5, 1));
    refreshCompanies();

    const auto found = [this](const QString& text) {
        const QList<InvoiceEntity> entities = *InvoiceEntityQuery::entitiesMatching(environment, text);
        QList<QUuid> ids;
        for (const InvoiceEntity& entity : entities)
            ids.append(entity.id);
        return ids;
    };
    const QList<Invoice*> all = fetchInvoices({ CompanyScope::main() }, 0, view());
    // Three of the five invoices remain: the trashed one and the one of the archived company drop
    // out.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(searchInvoices({ CompanyScope::main() }, nullptr, std::nullopt, {}, 0, view()), all);
    // The expected identifiers are taken from the fetch order rather than written out, because the
    // three invoices tie on date and creation time. Only the one without the client is left out.
    QList<QUuid> sommer;
    for (const Invoice* document : all) {
        if (document != own)
            sommer.append(document->id());
    }
    // The cases cover the name an issued invoice was sent to, a draft's snapshot name that must
    // not match, the client's name and customer number, and a custom number. Case, umlauts and
    // punctuation differ between query and data: "AUFTRAG o7" finds "Auftrag Ö-7".
    const QList<std::pair<QString, QList<QUuid>>> cases = {
        { QStringLiteral("schmidt"), { issued->id() } },
        { QStringLiteral("Weber"), {} },
        { QStringLiteral("backerei"), sommer },
        { QStringLiteral("k 42"), sommer },
        { QStringLiteral("AUFTRAG o7"), { own->id() } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(found(text), expected) << qPrintable(text);
    EXPECT_EQ(searchInvoices({ CompanyScope::additional(archived->id()) }, nullptr,
                  normalizedSearchQuery(QStringLiteral("backerei")), {}, 0, view()),
        QList<Invoice*> { old });

    // Unsaved names and numbers are found as they stand, and the same once saved.
    firm->setCompanyName(QStringLiteral("Konditorei Sommer"));
    draft->setInvoiceNumber(QStringLiteral("RE-NEU-1"));
    // Both results are kept from before the save, so the search over the stored terms can be
    // compared with the one over the changed objects.
    const QList<QUuid> renamed = found(QStringLiteral("konditorei"));
    const QList<QUuid> renumbered = found(QStringLiteral("neu 1"));
    EXPECT_EQ(renamed, sommer);
    EXPECT_EQ(renumbered, QList<QUuid> { draft->id() });
    ASSERT_SAVED(view());
    EXPECT_EQ(found(QStringLiteral("konditorei")), renamed);
    EXPECT_EQ(found(QStringLiteral("neu 1")), renumbered);
    // After the save, the former client name must no longer find anything, not even the invoices
    // that were linked to the client under that name.
    EXPECT_TRUE(found(QStringLiteral("backerei")).isEmpty());

    FindInvoicesRequest request;
    request.text = QStringLiteral("Sommer");
    request.clientID = firm->id();
    // Text and client fit both the issued invoice and the draft; the status decides. The draft
    // still counts as one although it has been given a number.
    request.status = InvoiceStatusFilter::draft;
    const QList<InvoiceEntity> drafts = *answerFindInvoices(environment, request);
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(drafts.first().id, draft->id());
}

// More matches than are looked up by identifier are put in order by their dates; where dates and
// creation times tie, the store's order holds, also when too many tie to be looked up.
TEST_F(IntentsTest, ManyMatchesComeInTheStoresOrderAlsoWhereDatesTie)
{
    mainProfile();
    QList<Invoice*> made;
    for (int i = 0; i < 620; ++i) {
        // Runs of three on one day, the last two of each created at the same time.
        Invoice* document = invoice(10 + i, 0.19, QStringLiteral("paid"), at(2024, 1, 1).addingDays(i / 3));
        // Invoices 3, 4 and 5, for example, share 2 January, created at 8:00, 8:01 and 8:01. The
        // first is placed by its creation time, while the other two can only be placed by the
        // store's order.
        document->setCreatedAt(at(2024, 1, 1, 8).addingDays(i / 3).addingSeconds(i % 3 == 0 ? 0 : 60));
        made.append(document);
    }
    // An invoice of another company ties with the first run without being found.
    AdditionalCompany* other = additional(QStringLiteral("Alpenblick AG"));
    Invoice* elsewhere = invoice(5, 0.19, QStringLiteral("paid"), at(2024, 1, 1));
    elsewhere->setCompanyID(other->id());
    elsewhere->setCreatedAt(at(2024, 1, 1, 8).addingSeconds(60));
    refreshCompanies();

    // No client is set on these invoices; the recipient name the fixture gives them contains
    // "Sommer", so the query matches every one of them.
    const std::optional<SearchQuery> query = normalizedSearchQuery(QStringLiteral("sommer"));
    const QList<Invoice*> stored = fetchInvoices({ CompanyScope::main() }, 0, view());
    ASSERT_EQ(stored.size(), made.size());
    EXPECT_EQ(searchInvoices({ CompanyScope::main() }, nullptr, query, {}, 0, view()), stored);
    // The limit cuts inside a run. The newest day holds only two invoices, 618 and 619, so 25 is 2
    // + 7 × 3 + 2, and the cut must agree with the full order even there.
    EXPECT_EQ(searchInvoices({ CompanyScope::main() }, nullptr, query, {}, 25, view()), stored.mid(0, 25));

    // All on one day at one time: the store's row order alone.
    for (Invoice* document : std::as_const(made)) {
        document->setInvoiceDate(at(2024, 1, 1));
        document->setCreatedAt(at(2024, 1, 1, 8));
    }
    ASSERT_SAVED(view());
    // The order is fetched again because the new dates replace the one compared above. With 620
    // equal keys, the search has to reproduce the store's order without any help from the dates.
    const QList<Invoice*> tied = fetchInvoices({ CompanyScope::main() }, 0, view());
    ASSERT_EQ(tied.size(), made.size());
    EXPECT_EQ(searchInvoices({ CompanyScope::main() }, nullptr, query, {}, 0, view()), tied);
}

// The answer hands out the stored bytes and never makes a PDF on demand. An issued invoice without
// an archive, a draft and an unknown identifier each have a failure of their own.
TEST_F(IntentsTest, ThePDFIsTheArchivedOneNamedAfterTheNumber)
{
    Invoice* issued = invoice(100);
    issued->setInvoiceNumber(QStringLiteral("RE-2025/001"));
    InvoiceArchive archive;
    archive.pdf = QByteArrayLiteral("%PDF-1.7 archived");
    InvoiceArchive::store(archive, *issued);
    Invoice* unarchived = invoice(100);
    Invoice* draft = invoice(100, 0.19, QStringLiteral("draft"));
    ASSERT_SAVED(view());

    const InvoicePDFAnswer pdf = *answerInvoicePDF(environment, issued->id());
    EXPECT_EQ(pdf.data, archive.pdf);
    // The slash in the number would separate folders in a path, so it becomes a hyphen in the file
    // name.
    EXPECT_EQ(pdf.fileName, QStringLiteral("RE-2025-001.pdf"));
    EXPECT_EQ(pdf.contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(answerInvoicePDF(environment, unarchived->id()).error(), AppIntentFailure::pdfNotArchived);
    EXPECT_EQ(answerInvoicePDF(environment, draft->id()).error(), AppIntentFailure::draftHasNoPDF);
    EXPECT_EQ(answerInvoicePDF(environment, QUuid::createUuid()).error(), AppIntentFailure::invoiceNotFound);
}

// Files without a name are numbered by their place in the whole list: the third file becomes
// "Beleg-3" although it is only the second unnamed one. A repeated name gets "(2)" before its
// extension, and the unreadable file is left out without failing the others.
TEST_F(IntentsTest, ReceivedFilesAreNumberedByPositionAndKeptApart)
{
    ReceivedFile unreadable { QStringLiteral("kaputt.pdf"), {}, true };
    const ReceiptImportResult result = importReceiptFiles(environment,
        { { QString(), "one" }, { QStringLiteral("Tankbeleg.pdf"), "two" }, { QString(), "three" },
            { QStringLiteral("Tank/beleg.pdf"), "four" }, { QStringLiteral("Tankbeleg.pdf"), "five" }, unreadable });
    ASSERT_TRUE(std::holds_alternative<QStringList>(result));
    const QStringList paths = std::get<QStringList>(result);
    QStringList names;
    for (const QString& path : paths)
        names.append(fileName(path));
    EXPECT_EQ(names, (QStringList { QStringLiteral("Beleg-1"), QStringLiteral("Tankbeleg.pdf"), QStringLiteral("Beleg-3"),
                          QStringLiteral("Tank-beleg.pdf"), QStringLiteral("Tankbeleg (2).pdf") }));
    EXPECT_EQ(received, paths);
    // Reading the second "Tankbeleg.pdf" back shows that it holds its own content and was not
    // mixed up with the first, which holds "two".
    QFile fifth(paths.at(4));
    ASSERT_TRUE(fifth.open(QIODevice::ReadOnly));
    EXPECT_EQ(fifth.readAll(), QByteArrayLiteral("five"));

    // Cleared so that the last check speaks for the three failing imports alone.
    received.clear();
    EXPECT_EQ(std::get<AppIntentFailure>(importReceiptFiles(environment, {})), AppIntentFailure::noReceiptFiles);
    // A list in which no file can be read counts the same as an empty one.
    EXPECT_EQ(std::get<AppIntentFailure>(importReceiptFiles(environment, { unreadable })), AppIntentFailure::noReceiptFiles);
    // Without a usable temporary folder the import reports the third alternative, a file error,
    // instead of an AppIntentFailure, and again hands nothing on.
    temporaryUsable = false;
    EXPECT_TRUE(std::holds_alternative<IntentFileError>(importReceiptFiles(environment, { { QString(), "x" } })));
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
