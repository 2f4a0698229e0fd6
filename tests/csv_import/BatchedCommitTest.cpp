// A commit over several of its batches: rows that find records of earlier batches, numbering with
// and without numbers in the file, all or nothing when a later batch fails, other windows that
// follow the import, and the dashboard's stored shares, which an import of master data leaves alone.
#include "DashboardOracle.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "csv_import/CSVImportViewModel.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "reports/DashboardFigures.h"
#include "reports/DashboardShares.h"
#include "store/SqliteConnection.h"
#include "tax/Money.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// More rows than two of the commit's batches hold.
constexpr int fileRows = 2600;

class BatchedCommitTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
        profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        profile->setArticleNumberPrefix(QStringLiteral("ART-"));
        ASSERT_SAVED(view());
    }

    ImportSummary importFile(ImportKind kind, const QByteArray& data, DedupStrategy strategy)
    {
        CSVImportViewModel wizard(kind, profile, controller().container());
        wizard.setFileData(data);
        wizard.loadTable();
        wizard.waitForWork();
        EXPECT_EQ(wizard.step(), CSVImportViewModel::Step::mapColumns) << qPrintable(wizard.errorMessage().value_or(QString()));
        wizard.buildPreview();
        wizard.waitForWork();
        wizard.setStrategy(strategy);
        EXPECT_EQ(wizard.rowCount(), data.count('\n') - 1);
        wizard.commit();
        wizard.waitForCommit();
        // The result needs only its summary: the file's rows are let go of.
        EXPECT_EQ(wizard.rowCount(), 0);
        return wizard.summary().value_or(ImportSummary {});
    }

    // Client rows "Kunde <i>" with the e-mail kunde<i>@beispiel.de; `change` may rewrite a row's cells
    // (last name, e-mail, customer number).
    static QByteArray clientFile(const std::function<void(int, QStringList&)>& change = {})
    {
        QByteArray file = "Nachname;E-Mail;Kundennummer;Straße;PLZ;Ort\n";
        for (int i = 0; i < fileRows; ++i) {
            QStringList cells = { QStringLiteral("Kunde %1").arg(i), QStringLiteral("kunde%1@beispiel.de").arg(i), QString(),
                QStringLiteral("Seeweg %1").arg(i), QStringLiteral("10115"), QStringLiteral("Berlin") };
            if (change)
                change(i, cells);
            file += cells.join(u';').toUtf8() + '\n';
        }
        return file;
    }

    // The customer number of every stored client by its e-mail, read by a context of its own.
    QHash<QString, QString> numbersByEmail()
    {
        QHash<QString, QString> numbers;
        auto other = controller().container().newBackgroundContext();
        other->performAndWait([&] {
            for (Client* client : other->fetch<Client>(Client::fetchRequest()).valueOr({}))
                numbers.insert(client->email().value_or(QString()), client->customerNumber().value_or(QString()));
        });
        return numbers;
    }

    qint64 customerCounter()
    {
        const QList<DocumentSequence*> sequences = view()
            .fetch<DocumentSequence>(DocumentSequence::fetchRequest().where(
                Predicate::equal(QStringLiteral("type"), QStringLiteral("customer"))))
            .valueOr({});
        return sequences.isEmpty() ? -1 : sequences.first()->lastNumber();
    }

    Client* addClient(const QString& name, const QString& email, const QString& number)
    {
        auto* client = view().insert<Client>();
        client->setLastName(name);
        client->setEmail(email);
        client->setCustomerNumber(number);
        return client;
    }

    CompanyProfile* profile = nullptr;
};

// Without numbers in the file, each batch is numbered as it is written, in the file's order, past
// the highest number in use; a row repeating a row of an earlier batch is skipped.
TEST_F(BatchedCommitTest, NewClientsAreNumberedInFileOrderAcrossBatches)
{
    addClient(QStringLiteral("Alt"), QStringLiteral("alt@beispiel.de"), QStringLiteral("K-041"));
    ASSERT_SAVED(view());
    const ImportSummary summary = importFile(ImportKind::clients, clientFile([](int i, QStringList& cells) {
        if (i == 2500)
            cells[1] = QStringLiteral("kunde10@beispiel.de");
    }), DedupStrategy::skip);
    EXPECT_EQ(summary.inserted, fileRows - 1);
    EXPECT_EQ(summary.skippedDuplicates, 1);
    const QHash<QString, QString> numbers = numbersByEmail();
    ASSERT_EQ(numbers.size(), fileRows);
    EXPECT_EQ(numbers.value(QStringLiteral("alt@beispiel.de")), QStringLiteral("K-041"));
    int next = 42;
    for (int i = 0; i < fileRows; ++i) {
        if (i == 2500)
            continue;
        ASSERT_EQ(numbers.value(QStringLiteral("kunde%1@beispiel.de").arg(i)), QStringLiteral("K-%1").arg(next++, 3, 10, QLatin1Char('0')))
            << "row " << i;
    }
    EXPECT_EQ(customerCounter(), next - 1);
}

// A number given by a row comes into use only with that row, so the created clients are numbered
// once every row is written: a client of the first batch that a later row updates keeps the later
// row's number, a stored client matched by its e-mail keeps its own, and the new ones count on past
// the highest number of the whole file.
TEST_F(BatchedCommitTest, NumbersGivenLaterInTheFileAreHonouredByTheNumberingAfterTheLastRow)
{
    addClient(QStringLiteral("Alt"), QStringLiteral("kunde2200@beispiel.de"), QStringLiteral("K-007"));
    ASSERT_SAVED(view());
    const ImportSummary summary = importFile(ImportKind::clients, clientFile([](int i, QStringList& cells) {
        if (i == 2400) {
            cells[0] = QStringLiteral("Kunde 5 neu");
            cells[1] = QStringLiteral("kunde5@beispiel.de");
            cells[2] = QStringLiteral("K-900");
        }
    }), DedupStrategy::update);
    EXPECT_EQ(summary.inserted, fileRows - 2);
    EXPECT_EQ(summary.updated, 2);
    const QHash<QString, QString> numbers = numbersByEmail();
    ASSERT_EQ(numbers.size(), fileRows - 1);
    EXPECT_EQ(numbers.value(QStringLiteral("kunde5@beispiel.de")), QStringLiteral("K-900"));
    EXPECT_EQ(numbers.value(QStringLiteral("kunde2200@beispiel.de")), QStringLiteral("K-007"));
    int next = 901;
    for (int i = 0; i < fileRows; ++i) {
        if (i == 5 || i == 2200 || i == 2400)
            continue;
        ASSERT_EQ(numbers.value(QStringLiteral("kunde%1@beispiel.de").arg(i)), QStringLiteral("K-%1").arg(next++)) << "row " << i;
    }
    EXPECT_EQ(customerCounter(), next - 1);
}

// An article of the first batch that a later row turns into a free-text line gets no number, and
// the numbers go on without a gap.
TEST_F(BatchedCommitTest, AnArticleTurnedIntoTextByALaterRowIsLeftWithoutNumber)
{
    QByteArray file = "Bezeichnung;Typ\n";
    for (int i = 0; i < fileRows; ++i)
        file += (i == 2100 ? QByteArray("Artikel 7;Freitext") : "Artikel " + QByteArray::number(i) + ";") + '\n';
    const ImportSummary summary = importFile(ImportKind::catalog, file, DedupStrategy::update);
    EXPECT_EQ(summary.inserted, fileRows - 1);
    EXPECT_EQ(summary.updated, 1);
    QHash<QString, CatalogItem*> byName;
    for (CatalogItem* item : view().fetch<CatalogItem>(CatalogItem::fetchRequest()).valueOr({}))
        byName.insert(item->name(), item);
    ASSERT_EQ(byName.size(), fileRows - 1);
    ASSERT_TRUE(byName.value(QStringLiteral("Artikel 7")));
    EXPECT_EQ(byName.value(QStringLiteral("Artikel 7"))->itemType(), QStringLiteral("text"));
    EXPECT_FALSE(byName.value(QStringLiteral("Artikel 7"))->articleNumber());
    int next = 1;
    for (int i = 0; i < fileRows; ++i) {
        if (i == 7 || i == 2100)
            continue;
        CatalogItem* item = byName.value(QStringLiteral("Artikel %1").arg(i));
        ASSERT_TRUE(item) << i;
        ASSERT_EQ(item->articleNumber(), QStringLiteral("ART-%1").arg(next++, 3, 10, QLatin1Char('0'))) << "row " << i;
    }
}

// A save refused in the third batch leaves the store as it was: the batches before it are undone
// with it, the counter too, and no other context heard of them.
TEST_F(BatchedCommitTest, AFailureInALaterBatchStoresNothingOfTheEarlierOnes)
{
    addClient(QStringLiteral("Alt"), QStringLiteral("alt@beispiel.de"), QStringLiteral("K-041"));
    ASSERT_SAVED(view());
    const qint64 counterBefore = customerCounter();
    {
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(connection.value()
                        ->exec(QStringLiteral("CREATE TRIGGER refuse_break BEFORE INSERT ON \"Client\" "
                                              "WHEN NEW.lastName = 'Bruch' BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"))
                        .ok());
    }
    int merged = 0;
    QObject::connect(&controller(), &PersistenceController::transactionMerged, [&merged] { ++merged; });
    const ImportSummary summary = importFile(ImportKind::clients, clientFile([](int i, QStringList& cells) {
        if (i == 2300)
            cells[0] = QStringLiteral("Bruch");
    }), DedupStrategy::skip);
    EXPECT_EQ(summary.failed, fileRows);
    EXPECT_EQ(summary.inserted, 0);
    EXPECT_TRUE(summary.failureReason);
    EXPECT_EQ(numbersByEmail().size(), 1);
    EXPECT_EQ(customerCounter(), counterBefore);
    TestSupport::deliverQueued();
    EXPECT_EQ(merged, 0);
}

// Another window on the store file, as another process has it: a client it shows, updated by a row
// of the last batch, and the new clients of every batch reach it through the history.
TEST_F(BatchedCommitTest, AnotherWindowOnTheFileFollowsEveryBatch)
{
    addClient(QStringLiteral("Alt"), QStringLiteral("kunde2550@beispiel.de"), QStringLiteral("K-041"));
    ASSERT_SAVED(view());
    PersistenceController other(false, storePath(), &defaults());
    ObjectContext& window = other.viewContext();
    Client* shown = window.fetchFirst<Client>(Client::fetchRequest());
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->lastName(), QStringLiteral("Alt"));
    QSet<ObjectID> heard;
    QObject::connect(&window, &ObjectContext::didMergeChanges, [&heard](const SavedChanges& changes) {
        for (const ObjectID& id : changes.inserted)
            heard.insert(id);
    });
    const ImportSummary summary = importFile(ImportKind::clients, clientFile(), DedupStrategy::update);
    EXPECT_EQ(summary.inserted, fileRows - 1);
    EXPECT_EQ(summary.updated, 1);
    QList<ObjectID> imported;
    for (Client* client : view().fetch<Client>(Client::fetchRequest()).valueOr({}))
        imported.append(client->objectID());
    imported.removeAll(shown->objectID());
    ASSERT_EQ(imported.size(), fileRows - 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return std::all_of(imported.cbegin(), imported.cend(), [&](const ObjectID& id) { return heard.contains(id); });
    }, 20000)) << heard.size();
    EXPECT_EQ(shown->lastName(), QStringLiteral("Kunde 2550"));
    EXPECT_EQ(shown->customerNumber(), QStringLiteral("K-041"));
}

// The import writes clients and articles, which hold no share of the dashboard's figures: the
// stored shares stay exactly as they were, still complete, and sum to the figures computed in full
// from the records, also where the imported client is the one the invoices name.
TEST_F(BatchedCommitTest, TheDashboardsSharesStayAsTheyWereAndEqualTheFullComputation)
{
    DashboardShares::install(*view().store());
    Client* client = addClient(QStringLiteral("Sommer"), QStringLiteral("kunde3@beispiel.de"), QStringLiteral("K-001"));
    const Date now = Date::fromDateTime(QDateTime(QDate(2026, 3, 18), QTime(10, 0)));
    for (int i = 0; i < 6; ++i) {
        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(i % 2 ? QStringLiteral("paid") : QStringLiteral("sent"));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setInvoiceDate(now.addingDays(-20 * i));
        invoice->setDueDate(now.addingDays(14 - 20 * i));
        invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i + 1));
        invoice->setClient(client);
        invoice->setClientNameSnapshot(QStringLiteral("Sommer"));
        auto* line = view().insert<InvoiceLineItem>();
        line->setQuantity(1);
        line->setUnitPrice(100 + i);
        line->setVatRate(0.19);
        line->setInvoice(invoice);
        invoice->setNetTotal(100 + i);
        invoice->setVatTotal(Money::roundedToCents((100 + i) * 0.19));
        invoice->setGrossTotal(Money::roundedToCents((100 + i) * 1.19));
        if (i % 2) {
            auto* payment = view().insert<InvoicePayment>();
            payment->setKindRaw(QStringLiteral("payment"));
            payment->setAmount(invoice->grossTotal());
            payment->setDate(now.addingDays(-20 * i + 3));
            payment->setMethodRaw(QStringLiteral("bankTransfer"));
            payment->setInvoice(invoice);
        }
        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setInvoiceDate(now.addingDays(-15 * i));
        expense->setCurrencyCode(QStringLiteral("EUR"));
        const double net = 20 + i;
        ASSERT_TRUE(expense->applyVATLines({ ExpenseVATLine { 0.19, net, Money::roundedToCents(net * 0.19) } }).ok());
        expense->setPaymentStatusRaw(i % 3 ? QStringLiteral("open") : QStringLiteral("paid"));
        if (i % 3 == 0)
            expense->setPaidDate(now.addingDays(-15 * i + 2));
    }
    ASSERT_SAVED(view());
    ObjectContext own(view().store(), ObjectContext::Concurrency::PrivateQueue);
    own.performAndWait([&] { ASSERT_TRUE(DashboardShares::complete(own, CompanyScope::main()).ok()); });

    // Every stored share, as the store holds it.
    const auto shares = [&] {
        FetchRequest request(DashboardShare::entityDescription());
        for (const char* name : { "id", "ownerID", "kindRaw", "date", "paidDate", "gross", "net", "countryRaw" })
            request.propertiesToFetch.append(FetchExpression::property(QString::fromLatin1(name)));
        QStringList rows;
        EXPECT_TRUE(view().fetchValues(request, [&rows](const QVariantList& row) {
            QStringList cells;
            for (const QVariant& cell : row)
                cells.append(cell.toString());
            rows.append(cells.join(u'|'));
        }).ok());
        rows.sort();
        return rows;
    };
    const QStringList before = shares();
    ASSERT_GT(before.size(), 12);

    importFile(ImportKind::clients, clientFile([](int i, QStringList& cells) {
        if (i == 3)
            cells[0] = QStringLiteral("Sommer & Söhne");
    }), DedupStrategy::update);
    importFile(ImportKind::catalog, "Bezeichnung;Preis\nAnstrich;12,50\nTapete;8\n", DedupStrategy::update);
    ASSERT_EQ(view().count(Client::fetchRequest().storeOnly()).valueOr(-1), fileRows);

    EXPECT_EQ(shares(), before);
    for (const bool net : { false, true }) {
        DashboardMetrics::Inputs inputs;
        inputs.net = net;
        inputs.now = now;
        inputs.chartMonths = DashboardFigures::chartMonths;
        const Result<std::optional<DashboardMetrics>> fromShares = DashboardShares::metrics(view(), CompanyScope::main(), inputs);
        ASSERT_TRUE(fromShares.ok());
        ASSERT_TRUE(fromShares.value()) << "the shares no longer count as complete";
        view().refreshAllObjects();
        inputs.paidInvoices = view().fetch<Invoice>(Invoice::fetchRequest().where(DashboardMetrics::paidInvoicesPredicate())).value();
        inputs.outstandingInvoices
            = view().fetch<Invoice>(Invoice::fetchRequest().where(DashboardMetrics::outstandingInvoicesPredicate())).value();
        inputs.expenses = view().fetch<Expense>(Expense::fetchRequest().where(DashboardMetrics::expensesPredicate())).value();
        const DashboardMetrics expected = DashboardOracle::compute(inputs);
        EXPECT_GT(Money::wholeCents(expected.outstandingReceivables), 0);
        EXPECT_EQ(*fromShares.value(), expected) << (net ? "net" : "gross");
    }
}

} // namespace
