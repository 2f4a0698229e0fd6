// Importing into a real store: preview notes, the commit's skip and update, numbering of new
// records, updates that write only what a row supplies, and commits that fail or are cancelled.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "csv_import/CSVImportViewModel.h"
#include "csv_import/CatalogImporter.h"
#include "csv_import/CatalogCSVWriter.h"
#include "model/CatalogItem.h"
#include "model/Client.h"
#include "model/ClientContact.h"
#include "model/CompanyProfile.h"
#include "model/DocumentSequence.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"

#include <gtest/gtest.h>

namespace {

// The text is read up to its first zero byte, so data that holds zero bytes needs the QByteArray
// constructor with an explicit length, as the refused files in the first test do.
QByteArray csv(const char* text) { return QByteArray(text); }

// Each test starts from a store that holds one saved profile and from a German interface, since
// most expected messages below are compared as German text. Tests that need stored items or
// clients add them through view() and save before they import.
class CSVImportEngineTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
        profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        profile->setArticleNumberPrefix(QStringLiteral("ART-"));
        // Saved at once, because contexts other than view() read the store and would not find an
        // unsaved profile. A fatal failure here also keeps the test body from running.
        ASSERT_SAVED(view());
    }

    // Loading runs on a worker, so the wait is what makes the result readable. The wizard comes
    // back either with a table and a mapping or, for a refused file, with errorMessage() set and
    // the step still at pickFile.
    std::unique_ptr<CSVImportViewModel> model(ImportKind kind, const QByteArray& data)
    {
        auto made = std::make_unique<CSVImportViewModel>(kind, profile, controller().container());
        made->setFileData(data);
        made->loadTable();
        made->waitForWork();
        return made;
    }
    // The rows are gathered into a list of their own, so later edits in the wizard do not show in
    // it; tests that edit read wizard.row() again.
    static QList<ImportRow> rowsOf(const CSVImportViewModel& wizard)
    {
        QList<ImportRow> rows;
        for (int i = 0; i < wizard.rowCount(); ++i)
            rows.append(wizard.row(i));
        return rows;
    }
    // Loads, previews and commits the file in one go.
    ImportSummary importFile(ImportKind kind, const QByteArray& data, DedupStrategy strategy = DedupStrategy::skip)
    {
        // Each stage needs the result of the one before, hence a wait after loading, after the
        // preview and after the commit. The strategy has to be set before commit(). If no summary
        // came about, a default one is returned, so a test that expects counts fails on the
        // numbers and does not read an empty optional.
        auto wizard = model(kind, data);
        wizard->buildPreview();
        wizard->waitForWork();
        wizard->setStrategy(strategy);
        wizard->commit();
        wizard->waitForCommit();
        return wizard->summary().value_or(ImportSummary {});
    }

    // What another window reads: a fresh context on the store.
    template <typename T>
    QList<T*> stored(ObjectContext& context)
    {
        // Sorting by creation makes items[0] the oldest record, which the tests with several
        // records rely on. A failed fetch gives an empty list, which the size checks catch. The
        // objects belong to the context passed in, so those of a background context are used
        // inside its performAndWait.
        return context.fetch<T>(T::fetchRequest().sortedBy(QStringLiteral("createdAt"))).valueOr({});
    }

    // Makes a save fail inside SQLite. The trigger is part of the database file, so although a
    // separate connection creates it, it also stops inserts made through the store's own
    // connections. RAISE(ABORT) turns the insert into an error with the given text. The ASSERT
    // lines leave only this helper, not the test that calls it.
    void failInsertsInto(const QString& table)
    {
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(connection.value()
                        ->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON \"%1\" BEGIN "
                                              "SELECT RAISE(ABORT, 'gesperrt'); END")
                                   .arg(table))
                        .ok());
    }

    // Leaves the item unsaved, so callers can set more fields first and must then save view()
    // themselves, or an import will not meet the item in the store. Pass std::nullopt for an item
    // without an article number.
    CatalogItem* addItem(const QString& name, const std::optional<QString>& article)
    {
        auto* item = view().insert<CatalogItem>();
        item->setName(name);
        item->setArticleNumber(article);
        return item;
    }

    // Belongs to view() and is set anew in SetUp. NoProfileStoresNothing deletes the object, so
    // the pointer must not be used after that.
    CompanyProfile* profile = nullptr;
};

TEST_F(CSVImportEngineTest, LoadErrorsKeepTheStepAndSayWhy)
{
    // `says` is a fragment looked for within the message, not the whole message; `what` names the
    // case in the output when a check fails.
    struct Case { const char* what; QByteArray data; QString says; };
    const QList<Case> cases = {
        { "empty", QByteArray(), QStringLiteral("Die Datei ist leer.") },
        { "only line breaks", QByteArray("\r\n\r\n"), QStringLiteral("Die Datei ist leer.") },
        { "an .xlsx renamed", QByteArray("PK\x03\x04\x14\x00\x06\x00[Content_Types].xml", 27), QStringLiteral("im Format CSV") },
        { "a binary file", QByteArray("\x7F" "ELF\x02\x01\x01\x00\x00\x00", 10) + QByteArray(4000, '\x01'), QStringLiteral("keine CSV-Datei") },
        { "UTF-8 marked, Latin-1 inside", QByteArray("\xEF\xBB\xBF" "Bezeichnung;Preis\nA;1\nM\xFC" "sli;2\n"),
            QStringLiteral("als UTF-8 gekennzeichnet, enthält in Zeile 3") },
    };
    for (const Case& c : cases) {
        auto refused = model(ImportKind::catalog, c.data);
        EXPECT_EQ(refused->step(), CSVImportViewModel::Step::pickFile) << c.what;
        // Stops the test before the next line dereferences a message that is not there.
        ASSERT_TRUE(refused->errorMessage()) << c.what;
        EXPECT_TRUE(refused->errorMessage()->contains(c.says)) << c.what << ": " << refused->errorMessage()->toStdString();
        EXPECT_EQ(refused->dataRowCount(), 0) << c.what;
    }
    // A header alone is refused like an empty file, but with its own message, so the user learns
    // that the file was read and only the data is missing.
    auto headerOnly = model(ImportKind::catalog, csv("Bezeichnung;Preis\r\n"));
    EXPECT_EQ(headerOnly->errorMessage(), QStringLiteral("Die Datei enthält keine Datenzeilen."));
    EXPECT_EQ(headerOnly->step(), CSVImportViewModel::Step::pickFile);

    // One byte over the limit is enough to be refused. Comparing with the text table alone would
    // pass whatever the entry says, so the second check pins the limit that the message names.
    auto huge = model(ImportKind::catalog, QByteArray(CSVImportEngine::maximumFileSize + 1, 'a'));
    EXPECT_EQ(huge->errorMessage(), LocalizedStrings::text(QStringLiteral("csvImport.fileTooLarge")));
    EXPECT_NE(huge->errorMessage()->indexOf(QStringLiteral("50 MiB")), -1);
}

TEST_F(CSVImportEngineTest, ReloadWithAnotherDelimiterReplacesManualChoices)
{
    // The header has two semicolons and one comma, so the semicolon is detected and gives three
    // columns: "Bezeichnung", "Preis,Netto" and "Menge". Split at the comma, the same line gives
    // only "Bezeichnung;Preis" and "Netto;Menge".
    auto wizard = model(ImportKind::catalog, csv("Bezeichnung;Preis,Netto;Menge\nA;1,5;2\n"));
    EXPECT_EQ(wizard->delimiter(), QStringLiteral(";"));
    EXPECT_EQ(wizard->encodingLabel(), QStringLiteral("UTF-8"));
    // Moves the name from column 0, where matching the headers puts it, to column 2. This is the
    // manual choice that must not outlive the reload.
    wizard->setColumn(2, QStringLiteral("name"));
    EXPECT_EQ(wizard->column(QStringLiteral("name")), 2);
    wizard->loadTable(QStringLiteral(","));
    wizard->waitForWork();
    EXPECT_EQ(wizard->headers(), QStringList({ QStringLiteral("Bezeichnung;Preis"), QStringLiteral("Netto;Menge") }));
    // Neither of the two joined headers matches a field, and the manual choice is gone as well:
    // kept, it would point at column 2 of a table that has only columns 0 and 1.
    EXPECT_TRUE(wizard->mapping().fieldToColumn.isEmpty());
    wizard->loadTable(QStringLiteral(";"));
    wizard->waitForWork();
    // Going back to the semicolon matches the headers afresh, so the name is at 0 again and not at
    // the 2 chosen by hand, and "Menge" has column 2 back.
    EXPECT_EQ(wizard->column(QStringLiteral("name")), 0);
    EXPECT_EQ(wizard->column(QStringLiteral("defaultQuantity")), 2);
    EXPECT_EQ(wizard->missingRequiredFields().size(), 0);
}

// A catalog file of many rows, long enough that its reading reports progress and can be cancelled.
QByteArray manyArticles(int count)
{
    // Names are all different, but article numbers start over after 1000 rows: rows 500 and 1500
    // both carry ART-500. With a count above 1000 the file therefore holds duplicates by article
    // number only.
    QByteArray file = "Bezeichnung;Artikelnummer;Preis\n";
    for (int i = 0; i < count; ++i)
        file += "Artikel " + QByteArray::number(i) + ";ART-" + QByteArray::number(i % 1000) + ";" + QByteArray::number(i) + "\n";
    return file;
}

// Calls the engine directly, without the wizard, so that the progress and the cancel flag in
// WorkControl can be set and read with no thread in between.
TEST_F(CSVImportEngineTest, LoadAndPreviewOnAWorkerReportProgressAndStopWhenCancelled)
{
    auto importer = std::make_shared<CatalogImporter>(ImportProfileInfo(profile));
    const QByteArray file = manyArticles(20000);
    CSVImportEngine::WorkControl control;
    auto loaded = CSVImportEngine::load(file, ImportKind::catalog, importer, std::nullopt, &control);
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<CSVImportEngine>>(loaded));
    // Progress counts in thousandths. The check asks only for more than half, because the last
    // report need not come at the very end of the file.
    EXPECT_GT(control.permille, 500) << "the reading told how far it was";
    const auto engine = std::get<std::shared_ptr<CSVImportEngine>>(loaded);
    EXPECT_EQ(engine->table().rowCount(), 20000);
    // Row 19999 is the last one, and 19999 % 1000 = 999. The table has columns 0 to 2, so asking
    // for column 3 gives an empty string and not a failure.
    EXPECT_EQ(engine->table().cell(19999, 1), QStringLiteral("ART-999"));
    EXPECT_EQ(engine->table().cell(19999, 3), QString()) << "past the row's end";
    // Rows 1001 on repeat the article numbers of the first thousand.
    const ColumnMapping mapping = ColumnMapping::autoMatch(engine->table().headers, importer->fields());
    const std::optional<ImportPreview> preview = engine->buildPreview(mapping, {}, &control);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->importableCount(), 1000);
    EXPECT_EQ(preview->duplicateCount(), 19000);
    EXPECT_EQ(preview->row(1500).duplicateInfo, QStringLiteral("Doppelt in Datei (Zeile 502)"));

    CSVImportEngine::WorkControl stopped;
    // Set before the work starts, so the outcome does not depend on timing. A cancelled load
    // reports its own error value, while a cancelled preview returns an empty optional.
    stopped.cancelled = true;
    auto cancelled = CSVImportEngine::load(file, ImportKind::catalog, importer, std::nullopt, &stopped);
    ASSERT_TRUE(std::holds_alternative<CSVImportEngine::LoadFailure>(cancelled));
    EXPECT_EQ(std::get<CSVImportEngine::LoadFailure>(cancelled).error, CSVImportEngine::ImportError::cancelled);
    EXPECT_FALSE(engine->buildPreview(mapping, {}, &stopped));
}

TEST_F(CSVImportEngineTest, ASecondLoadOrACancelDropsTheRunningOneAndNothingComesLate)
{
    auto wizard = std::make_unique<CSVImportViewModel>(ImportKind::catalog, profile, controller().container());
    int mapped = 0;
    // Connected before the first load, so a result of the dropped load would be counted as well,
    // whenever it came.
    QObject::connect(wizard.get(), &CSVImportViewModel::mappingChanged, [&] { ++mapped; });
    wizard->setFileData(manyArticles(50000));
    wizard->loadTable();
    EXPECT_TRUE(wizard->isWorking());
    // New data and a second load are given while the first 50000 rows are still being read. The
    // short file must win although its load began later.
    wizard->setFileData(csv("Name;Preis\nX;1\n"));
    wizard->loadTable();
    wizard->waitForWork();
    // waitForWork() alone could return while the dropped worker still runs. Waiting for the
    // workers and then delivering queued calls gives a late result every chance to arrive; without
    // that, the count of 1 could be checked too early and prove nothing.
    wizard->waitForWorkers();
    TestSupport::deliverQueued();
    EXPECT_EQ(wizard->headers(), QStringList({ QStringLiteral("Name"), QStringLiteral("Preis") }));
    EXPECT_EQ(mapped, 1) << "the first load's result was dropped";
    EXPECT_FALSE(wizard->isWorking());

    // A preview cancelled leaves the mapping step as it was.
    wizard->buildPreview();
    wizard->cancelWork();
    EXPECT_FALSE(wizard->isWorking());
    wizard->waitForWorkers();
    TestSupport::deliverQueued();
    // Checked after the queue is delivered, so a preview that finished in spite of the cancel
    // would show up here as another step or as rows.
    EXPECT_EQ(wizard->step(), CSVImportViewModel::Step::mapColumns);
    EXPECT_EQ(wizard->rowCount(), 0);

    // Closing the wizard while it reads stops the reading.
    wizard->setFileData(manyArticles(50000));
    wizard->loadTable();
    // Destroys the wizard with its load under way. Delivering the queue afterwards would run any
    // call still addressed to the destroyed object, so the test passes by getting through without
    // a crash.
    wizard.reset();
    TestSupport::deliverQueued();
}

TEST_F(CSVImportEngineTest, PreviewNotesStoredAndRepeatedRowsAndCountsFollowEdits)
{
    addItem(QStringLiteral("Beratung"), QStringLiteral("ART-001"));
    ASSERT_SAVED(view());
    auto wizard = model(ImportKind::catalog,
        csv("Bezeichnung;Artikelnummer;Preis\nNeu;ART-100;10\nNeu 2;ART-100;11\nberatung;ART-555;5\n;ART-9;x\n"));
    wizard->buildPreview();
    wizard->waitForWork();
    const QList<ImportRow> rows = rowsOf(*wizard);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_FALSE(rows[0].duplicateInfo);
    EXPECT_EQ(rows[1].duplicateInfo, QStringLiteral("Doppelt in Datei (Zeile 2)"));
    EXPECT_EQ(rows[2].duplicateInfo, QStringLiteral("Bereits vorhanden"));
    EXPECT_EQ(rows[3].errors, QStringList({ QStringLiteral("Bezeichnung fehlt"), QStringLiteral("Einzelpreis ungültig") }));
    EXPECT_EQ(rows[3].sourceLine, 5);
    // Without a name the row is titled by its line in the file.
    EXPECT_EQ(wizard->title(rows[3]), QStringLiteral("Zeile 5"));
    // Every row falls under exactly one count: 1 importable, 2 duplicates, 1 faulty. Skipping, the
    // strategy until now, would write only the importable row; updating writes the duplicates too,
    // so commitCount() rises from 1 to 3.
    EXPECT_EQ(wizard->importableCount(), 1);
    EXPECT_EQ(wizard->duplicateCount(), 2);
    EXPECT_EQ(wizard->errorCount(), 1);
    EXPECT_EQ(wizard->commitCount(), 1);
    wizard->setStrategy(DedupStrategy::update);
    EXPECT_EQ(wizard->commitCount(), 3);

    // Mending the faulty row moves it to the importable rows; an edit drops the in-file note.
    wizard->setValue(3, QStringLiteral("name"), QStringLiteral("Fahrt"));
    // Both errors have to be mended before the row moves: the name was set just above, and the
    // decimal comma makes this a readable price.
    wizard->setValue(3, QStringLiteral("unitPrice"), QStringLiteral("0,30"));
    EXPECT_EQ(wizard->errorCount(), 0);
    EXPECT_EQ(wizard->importableCount(), 2);
    // Sets the value the row already has. The note goes all the same, because any edit of the row
    // drops it, whether or not the number still repeats.
    wizard->setValue(1, QStringLiteral("articleNumber"), QStringLiteral("ART-100"));
    EXPECT_FALSE(wizard->row(1).duplicateInfo);
    // An edit that makes a row match a stored item notes it at once.
    wizard->setValue(3, QStringLiteral("name"), QStringLiteral("BERATUNG"));
    EXPECT_EQ(wizard->row(3).duplicateInfo, QStringLiteral("Bereits vorhanden"));
    // An excluded row leaves all three counts, so they add up to 3 of the 4 rows.
    wizard->setInclude(0, false);
    EXPECT_EQ(wizard->importableCount() + wizard->duplicateCount() + wizard->errorCount(), 3);
}

// The commit must judge rows by their values at that moment. If it went by the errors noted in the
// preview, it would write the nameless row and leave out the mended one.
TEST_F(CSVImportEngineTest, CommitChecksAgainARowEditedSinceThePreview)
{
    auto wizard = model(ImportKind::catalog, csv("Bezeichnung;Artikelnummer;Preis\nNeu;ART-100;10\n;ART-9;x\n"));
    wizard->buildPreview();
    wizard->waitForWork();
    QList<ImportRow> rows = rowsOf(*wizard);
    ASSERT_TRUE(rows[0].errors.isEmpty());
    ASSERT_FALSE(rows[1].errors.isEmpty());
    // Edited past the preview's notes: the first row is no longer writable, the second now is.
    rows[0].values.insert(QStringLiteral("name"), QString());
    rows[1].values.insert(QStringLiteral("name"), QStringLiteral("Fahrt"));
    rows[1].values.insert(QStringLiteral("unitPrice"), QStringLiteral("0,30"));
    // Values are set on the preview and not through the wizard's setValue, which would bring notes
    // and counts up to date and hide what is tested here.
    ImportPreview preview = wizard->preview();
    preview.setValues(0, rows[0].values);
    preview.setValues(1, rows[1].values);
    // Called on the engine, so the summary is returned directly and no waitForCommit() is needed.
    // Row 0 has lost its name and counts as invalid; row 1 is written with 0,30 read as 0.3.
    const ImportSummary summary = wizard->engine()->commit(preview, DedupStrategy::skip, controller().container());
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(summary.skippedInvalid, 1);
    auto other = controller().container().newBackgroundContext();
    // An ASSERT inside the lambda leaves only the lambda. That is enough here, as the checks that
    // need items[0] come after it in the same block.
    other->performAndWait([&] {
        const QList<CatalogItem*> items = stored<CatalogItem>(*other);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->name(), QStringLiteral("Fahrt"));
        EXPECT_DOUBLE_EQ(items[0]->unitPrice(), 0.3);
    });
}

TEST_F(CSVImportEngineTest, RepeatedArticleNumberIsSkippedOrUpdatedWithTheLaterValues)
{
    const QByteArray file = csv("Bezeichnung;Artikelnummer;Preis\nErste;ART-100;10\nZweite;ART-100;20\n");
    const ImportSummary skipped = importFile(ImportKind::catalog, file);
    EXPECT_EQ(skipped.inserted, 1);
    EXPECT_EQ(skipped.skippedDuplicates, 1);

    // Created before the second import but first read after it, so it holds no older values and
    // needs no refresh.
    auto other = controller().container().newBackgroundContext();
    // Under update the second row meets the record the first row has just created: one insert,
    // then one update of the same item. "Dritte" ends up as "Vierte" at 20, which together with
    // "Erste" makes two items in the store.
    const ImportSummary updated = importFile(ImportKind::catalog, csv("Bezeichnung;Artikelnummer;Preis\nDritte;ART-200;10\nVierte;ART-200;20\n"),
        DedupStrategy::update);
    EXPECT_EQ(updated.inserted, 1);
    EXPECT_EQ(updated.updated, 1);
    other->performAndWait([&] {
        const QList<CatalogItem*> items = stored<CatalogItem>(*other);
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->name(), QStringLiteral("Erste"));
        EXPECT_EQ(items[1]->name(), QStringLiteral("Vierte"));
        EXPECT_DOUBLE_EQ(items[1]->unitPrice(), 20);
    });
}

TEST_F(CSVImportEngineTest, NewItemsGetDefaultsAndNumbersPastTheHighestInUse)
{
    // Only ART-007 has plain digits after the prefix; "12a" and an empty rest give no number to
    // continue from and must not upset the numbering.
    addItem(QStringLiteral("Alt 1"), QStringLiteral("ART-007"));
    addItem(QStringLiteral("Alt 2"), QStringLiteral("ART-12a"));
    addItem(QStringLiteral("Alt 3"), QStringLiteral("ART-"));
    ASSERT_SAVED(view());
    // "Nur Name" stands before the row with ART-0120 and still gets ART-121. The numbers written
    // in the file are thus taken into account before new ones are given out, or a number handed
    // out early could collide with a later row.
    const ImportSummary summary = importFile(ImportKind::catalog,
        csv("Bezeichnung;Artikelnummer;Typ;Preis\nNur Name;;;\nImportiert;ART-0120;;\nHinweis;;Freitext;99\n"));
    EXPECT_EQ(summary.inserted, 3);
    auto other = controller().container().newBackgroundContext();
    other->performAndWait([&] {
        // Looked up by name, so the checks do not depend on the order of creation. value() gives a
        // null pointer for a missing name, hence the ASSERT before each use.
        QHash<QString, CatalogItem*> byName;
        for (CatalogItem* item : stored<CatalogItem>(*other))
            byName.insert(item->name(), item);
        CatalogItem* plain = byName.value(QStringLiteral("Nur Name"));
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->unit(), QStringLiteral("Stück"));
        EXPECT_DOUBLE_EQ(plain->unitPrice(), 0);
        EXPECT_DOUBLE_EQ(plain->defaultQuantity(), 1);
        EXPECT_DOUBLE_EQ(plain->vatRate(), profile->defaultVATRate());
        EXPECT_EQ(plain->articleNumber(), QStringLiteral("ART-121"));
        CatalogItem* text = byName.value(QStringLiteral("Hinweis"));
        ASSERT_TRUE(text);
        // "Freitext" becomes the type "text". Such an item has no price and no number: the 99 in
        // the file is dropped and no article number is given out.
        EXPECT_EQ(text->itemType(), QStringLiteral("text"));
        EXPECT_DOUBLE_EQ(text->unitPrice(), 0);
        EXPECT_FALSE(text->articleNumber());
    });
}

TEST_F(CSVImportEngineTest, CatalogUpdateWritesOnlyWhatTheRowSupplies)
{
    // The stored values differ from what a new item would get, such as 80 against a price of 0, so
    // a default written over them would be noticed.
    CatalogItem* item = addItem(QStringLiteral("Beratung"), QStringLiteral("ART-001"));
    item->setUnitPrice(80);
    item->setVatRate(0);
    item->setVatCategoryRaw(QStringLiteral("E"));
    item->setItemDescription(QStringLiteral("Stundensatz"));
    item->setIsLaborCost(true);
    ASSERT_SAVED(view());
    // The row matches by name regardless of case and supplies a name, a rate of 0 and an
    // unreadable yes/no. Article number, price and description are empty cells, which mean "not
    // supplied" and not "clear this".
    const ImportSummary summary = importFile(ImportKind::catalog,
        csv("Bezeichnung;Artikelnummer;Preis;MwSt;Beschreibung;Arbeitskosten\nBERATUNG;;;0;;vielleicht\n"), DedupStrategy::update);
    EXPECT_EQ(summary.updated, 1);
    auto other = controller().container().newBackgroundContext();
    other->performAndWait([&] {
        const QList<CatalogItem*> items = stored<CatalogItem>(*other);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0]->name(), QStringLiteral("BERATUNG"));
        EXPECT_DOUBLE_EQ(items[0]->unitPrice(), 80);
        EXPECT_EQ(items[0]->itemDescription(), QStringLiteral("Stundensatz"));
        EXPECT_EQ(items[0]->articleNumber(), QStringLiteral("ART-001"));
        // A zero rate clears the exemption; an unreadable yes/no leaves the flag.
        EXPECT_FALSE(items[0]->vatCategoryRaw());
        EXPECT_TRUE(items[0]->isLaborCost());
    });
}

TEST_F(CSVImportEngineTest, ClientsNumberedPastPrefixDigitsAndContactsAddedOnce)
{
    // Only K-001 and K-017 count for the prefix "K-": A12 is not all digits and X-500 has another
    // prefix. The highest is 17, so the next client gets K-018, with the zeros kept.
    for (const char* number : { "K-001", "K-017", "K-A12", "X-500" }) {
        auto* client = view().insert<Client>();
        client->setLastName(QString::fromUtf8(number));
        client->setCustomerNumber(QString::fromUtf8(number));
    }
    ASSERT_SAVED(view());
    // One cell holds three addresses, parted by a semicolon and a tab, and is quoted so that the
    // semicolon does not split it. The first becomes the client's own address, the other two
    // become contacts.
    const QByteArray file = csv("Nachname;Straße;PLZ;Ort;E-Mail\nKorff;Seeweg 3;80331;München;\"lena@korff.de; b@korff.de\tc@korff.de\"\n");
    EXPECT_EQ(importFile(ImportKind::clients, file).inserted, 1);
    // The same file again: the row has no customer number, yet it finds the client it created, and
    // the contacts must stay at 2 and not grow to 4.
    EXPECT_EQ(importFile(ImportKind::clients, file, DedupStrategy::update).updated, 1);
    auto other = controller().container().newBackgroundContext();
    other->performAndWait([&] {
        Client* korff = other->fetchFirst<Client>(Client::fetchRequest().where(
            Predicate::equal(QStringLiteral("lastName"), QStringLiteral("Korff"))));
        ASSERT_TRUE(korff);
        EXPECT_EQ(korff->customerNumber(), QStringLiteral("K-018"));
        EXPECT_EQ(korff->email(), QStringLiteral("lena@korff.de"));
        // The file has no country column, so a new client gets this default.
        EXPECT_EQ(korff->country(), QStringLiteral("DE"));
        const QList<ClientContact> contacts = ClientContact::decodeList(korff->additionalContactsData());
        ASSERT_EQ(contacts.size(), 2);
        EXPECT_EQ(contacts[0].email, QStringLiteral("b@korff.de"));
        EXPECT_TRUE(contacts[1].receivesDocuments);
    });
}

TEST_F(CSVImportEngineTest, UpdateKeepsAStoredCompanyWhenTheRowNamesNoType)
{
    auto* client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Probstein GmbH"));
    client->setLastName(QStringLiteral("Probstein"));
    client->setCustomerNumber(QStringLiteral("K-042"));
    client->setPhone(QStringLiteral("030 1"));
    client->setDefaultPaymentTermDaysValue(30);
    client->setCountry(QStringLiteral("AT"));
    ASSERT_SAVED(view());
    // There is no type column, so nothing in the row says company or person. The client is found
    // by K-042; the street changes, while the empty cells for phone, payment term and country
    // leave 30 days and AT in place.
    const ImportSummary summary = importFile(ImportKind::clients,
        csv("Kundennummer;Nachname;Straße;PLZ;Ort;Telefon;Zahlungsziel;Land\nK-042;Probstein;Neue Str. 2;10115;Berlin;;;\n"),
        DedupStrategy::update);
    EXPECT_EQ(summary.updated, 1);
    auto other = controller().container().newBackgroundContext();
    other->performAndWait([&] {
        const QList<Client*> clients = stored<Client>(*other);
        ASSERT_EQ(clients.size(), 1);
        EXPECT_TRUE(clients[0]->isCompany());
        EXPECT_EQ(clients[0]->companyName(), QStringLiteral("Probstein GmbH"));
        EXPECT_EQ(clients[0]->street(), QStringLiteral("Neue Str. 2"));
        EXPECT_EQ(clients[0]->phone(), QStringLiteral("030 1"));
        EXPECT_EQ(clients[0]->defaultPaymentTermDaysValue(), 30);
        EXPECT_EQ(clients[0]->country(), QStringLiteral("AT"));
    });
    // An explicit type of a private person is the user's word and is followed.
    EXPECT_EQ(importFile(ImportKind::clients,
                  csv("Kundentyp;Kundennummer;Nachname;Straße;PLZ;Ort\nPrivat;K-042;Probstein;Neue Str. 2;10115;Berlin\n"),
                  DedupStrategy::update)
                  .updated,
        1);
    other->performAndWait([&] {
        // This context already holds the client from the first check. Without the refresh the
        // fetch could return the object with its old values and miss the second import.
        other->refreshAllObjects();
        const QList<Client*> clients = stored<Client>(*other);
        ASSERT_EQ(clients.size(), 1);
        EXPECT_FALSE(clients[0]->isCompany());
        // Becoming a private person also clears the company name, so no stale name stays behind on
        // the record.
        EXPECT_FALSE(clients[0]->companyName());
    });
}

TEST_F(CSVImportEngineTest, FailedSaveStoresNothingAndCountsEveryIncludedRow)
{
    failInsertsInto(QStringLiteral("CatalogItem"));
    // Rows A and B are valid, the third has no name and a bad price, and D is excluded further
    // down. Three rows are thus included when the save fails.
    auto wizard = model(ImportKind::catalog, csv("Bezeichnung;Preis\nA;1\nB;2\n;x\nD;4\n"));
    wizard->buildPreview();
    wizard->waitForWork();
    wizard->setInclude(3, false);
    wizard->commit();
    // commit() returns while the writing is still going on, and the flag stays set until the
    // commit has ended.
    EXPECT_TRUE(wizard->isCommitting());
    wizard->waitForCommit();
    ASSERT_TRUE(wizard->summary());
    // After a failed save all included rows count as failed, the faulty one too, so skippedInvalid
    // stays 0 and the summary adds up to 3. The excluded row is not counted.
    EXPECT_EQ(wizard->summary()->failed, 3);
    EXPECT_EQ(wizard->summary()->inserted, 0);
    EXPECT_EQ(wizard->summary()->skippedInvalid, 0);
    EXPECT_TRUE(wizard->summary()->failureReason);
    EXPECT_EQ(wizard->step(), CSVImportViewModel::Step::done);
    EXPECT_FALSE(wizard->isCommitting());
    // -1 stands for a count that could not be made, so an error cannot pass for an empty store.
    // The sequences are checked as well, because numbers given out during the failed commit must
    // not remain used up.
    EXPECT_EQ(view().count(CatalogItem::fetchRequest()).valueOr(-1), 0);
    EXPECT_EQ(view().count(DocumentSequence::fetchRequest().storeOnly()).valueOr(-1), 0);
}

TEST_F(CSVImportEngineTest, CancelledCommitStoresNothing)
{
    QByteArray file = "Bezeichnung;Preis\n";
    for (int i = 0; i < 2000; ++i)
        file += "Artikel " + QByteArray::number(i) + ";" + QByteArray::number(i) + "\n";
    auto wizard = model(ImportKind::catalog, file);
    wizard->buildPreview();
    wizard->waitForWork();
    wizard->commit();
    // Cancelled straight after the start; 2000 rows give the commit enough to do that it is still
    // under way. All of them count as failed, since a cancelled commit keeps no part of its work.
    wizard->cancelCommit();
    wizard->waitForCommit();
    ASSERT_TRUE(wizard->summary());
    EXPECT_EQ(wizard->summary()->failed, 2000);
    EXPECT_EQ(wizard->summary()->failureReason, LocalizedStrings::text(QStringLiteral("csvImport.cancelled")));
    EXPECT_EQ(view().count(CatalogItem::fetchRequest().storeOnly()).valueOr(-1), 0);

    // Closing the wizard while it writes cancels the commit as well.
    auto closing = model(ImportKind::catalog, file);
    closing->buildPreview();
    closing->waitForWork();
    closing->commit();
    // The count follows with no wait in between, so destroying the wizard must leave no write that
    // could still land afterwards.
    closing.reset();
    EXPECT_EQ(view().count(CatalogItem::fetchRequest().storeOnly()).valueOr(-1), 0);
}

TEST_F(CSVImportEngineTest, NoProfileStoresNothing)
{
    // The wizard gets no profile, and the one from SetUp is deleted so that the store has none
    // either. Loading and previewing still work; only the commit is turned down, with both rows
    // counted as failed.
    auto wizard = std::make_unique<CSVImportViewModel>(ImportKind::catalog, nullptr, controller().container());
    view().deleteObject(profile);
    ASSERT_SAVED(view());
    wizard->setFileData(csv("Bezeichnung\nA\nB\n"));
    wizard->loadTable();
    wizard->waitForWork();
    wizard->buildPreview();
    wizard->waitForWork();
    wizard->commit();
    wizard->waitForCommit();
    EXPECT_EQ(wizard->summary()->failed, 2);
    EXPECT_EQ(wizard->summary()->failureReason, QStringLiteral("Es ist noch kein Unternehmensprofil angelegt."));
}

TEST_F(CSVImportEngineTest, NewRecordsReachTheViewContextWithoutReopening)
{
    // Reads the empty list first, so view() has been in use before the import and the new record
    // has to reach a context that is already open.
    const QList<CatalogItem*> before = stored<CatalogItem>(view());
    EXPECT_TRUE(before.isEmpty());
    importFile(ImportKind::catalog, csv("Bezeichnung\nNeu\n"));
    // The view context takes up the other context's save some time after the commit, so this waits
    // for it and does not check at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stored<CatalogItem>(view()).size() == 1; }));
}

TEST_F(CSVImportEngineTest, CatalogExportImportedAgainWithUpdateChangesNothing)
{
    // Texts that are hard to carry through CSV: a delimiter, quotes and a line break inside one
    // cell, and leading -, = and @, which spreadsheets read as the start of a formula. Whatever
    // the writer does with them, they must come back exactly as they were.
    CatalogItem* a = addItem(QStringLiteral("-Rabatt; \"Sonder\"\nzweite Zeile"), QStringLiteral("ART-001"));
    a->setUnitPrice(12.5);
    a->setVatRate(0.07);
    a->setDefaultQuantity(0.25);
    a->setGroupName(QStringLiteral("=Gruppe"));
    a->setItemDescription(QStringLiteral("@Beschreibung"));
    a->setIsLaborCost(true);
    CatalogItem* b = addItem(QStringLiteral("Anfahrt"), QStringLiteral("ART-002"));
    b->setVatRate(0);
    b->setVatCategoryRaw(QStringLiteral("E"));
    // Four decimals, so a price rounded to cents on the way out or in would show up as a change.
    b->setUnitPrice(3.1416);
    // Without an article number this item can be found again only by its name.
    CatalogItem* c = addItem(QStringLiteral("Hinweistext"), std::nullopt);
    c->setItemType(QStringLiteral("text"));
    c->setUnitPrice(0);
    c->setVatRate(0);
    c->setGroupName(QStringLiteral("Texte"));
    ASSERT_SAVED(view());
    // Takes plain values, so a snapshot does not change with the item. Missing optionals become
    // empty strings, which means the comparison does not tell a null from an empty text.
    auto snapshot = [](CatalogItem* item) {
        return QVariantList { item->name(), item->articleNumber().value_or(QString()), item->itemDescription().value_or(QString()),
            item->unit(), item->unitPrice(), item->vatRate(), item->vatCategoryRaw().value_or(QString()), item->defaultQuantity(),
            item->groupName().value_or(QString()), item->itemType(), item->isLaborCost(), item->isActive() };
    };
    const QList<QVariantList> before = { snapshot(a), snapshot(b), snapshot(c) };
    const QByteArray exported = CatalogCSVWriter::data({ a, b, c }, QStringLiteral(","));

    auto wizard = model(ImportKind::catalog, exported);
    EXPECT_EQ(wizard->mapping().fieldToColumn.size(), 10);
    wizard->buildPreview();
    wizard->waitForWork();
    // All three exported rows must be recognised as stored items; a row that was not would be
    // inserted and leave four items.
    EXPECT_EQ(wizard->duplicateCount(), 3);
    wizard->setStrategy(DedupStrategy::update);
    wizard->commit();
    wizard->waitForCommit();
    EXPECT_EQ(wizard->summary()->updated, 3);
    auto other = controller().container().newBackgroundContext();
    other->performAndWait([&] {
        QList<QVariantList> after;
        for (CatalogItem* item : stored<CatalogItem>(*other))
            after.append(snapshot(item));
        // stored() sorts by creation, and a, b and c were created in that order, so both lists
        // line up item by item.
        EXPECT_EQ(after, before);
        EXPECT_EQ(other->count(CatalogItem::fetchRequest()).valueOr(-1), 3);
    });
}

} // namespace
