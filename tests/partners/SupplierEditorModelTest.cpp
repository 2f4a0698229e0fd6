// The supplier editor's state without widgets: filling once, unsaved changes, the delayed duplicate
// search with its stale-result guard, and saving with rollback.
#include "partners/SupplierEditorModel.h"

#include "ManualTimer.h"
#include "StoreTestSupport.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"
#include "model/Supplier.h"

#include <QCoreApplication>

#include <QSignalSpy>

namespace {

using Key = SupplierMatcher::MatchKey;

// Drives a SupplierEditorModel through its form fields, its timer and its save, without widgets or
// real waiting. editor() builds the model around a ManualTimer and keeps that timer's state in
// m_timer: a test types with setText(), then ends the pause with fire(), and only then is a
// duplicate note expected to appear or go. The save tests compare the stored record, the form and
// the alerts in m_alerts, two of them with a store that is nearly full. Each call of editor()
// replaces m_timer, so it belongs to the newest model.
class SupplierEditorModelTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The presenter captures this fixture, so it has to be removed again before the fixture is
        // destroyed.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append({title, message});
        });
    }
    void TearDown() override
    {
        // Alerts are posted to the event loop; they must reach this fixture, not a later one.
        QCoreApplication::processEvents();
        setSaveFailureAlertPresenter(nullptr);
        StoreTest::TearDown();
    }

    // Returns a model that is already loaded. The model owns the timer, while the test shares its
    // state and can still run or inspect actions after the model has cancelled them.
    std::unique_ptr<SupplierEditorModel> editor(Supplier* existing = nullptr,
        std::optional<SupplierDraft> draft = std::nullopt, const CompanyScope& scope = CompanyScope::main(),
        const QString& country = QStringLiteral("DE"))
    {
        m_timer = std::make_shared<ManualTimerState>();
        auto model = std::make_unique<SupplierEditorModel>(view(), scope, country, existing, std::move(draft),
            std::make_unique<ManualTimer>(m_timer));
        model->load();
        return model;
    }

    // Inserts without saving; a test that needs the record in the file saves it itself.
    Supplier* stored(const QString& name, std::optional<QString> vatID = std::nullopt)
    {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(name);
        supplier->setVatID(vatID);
        return supplier;
    }

    // Reopens the store with room for only two more pages: a long note cannot be saved.
    void reopenWithLittleRoom()
    {
        // The store is closed before a separate connection reads its size, and that connection is
        // released before the controller opens the file again. Supplier pointers from before the
        // call must not be used afterwards.
        closeController();
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        PersistentStore::Options limited;
        // The limit is relative to the current size: a file of 40 pages may grow to 42.
        limited.maxPageCount = connection.value()->queryValue(QStringLiteral("PRAGMA page_count")).value().toInt() + 2;
        connection.value().reset();
        openController(limited);
    }

    int supplierCount() { return int(view().count(Supplier::fetchRequest()).value()); }

    // Null until editor() has been called.
    std::shared_ptr<ManualTimerState> m_timer;
    QList<QPair<QString, QString>> m_alerts;
};

TEST_F(SupplierEditorModelTest, FillsOnceAndCountsOnlyTextChanges)
{
    Supplier* supplier = stored(QStringLiteral("Kunz GmbH"));
    supplier->setIban(QStringLiteral("DE89370400440532013000"));
    ASSERT_SAVED(view());
    auto model = editor(supplier);
    EXPECT_EQ(model->title(), QStringLiteral("Lieferant bearbeiten"));
    // The IBAN in groups of four is how it was filled, not a change.
    EXPECT_EQ(model->form().iban, QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_FALSE(model->hasChanges());

    model->setText(&SupplierForm::city, QStringLiteral("Köln"));
    EXPECT_TRUE(model->hasChanges());
    // Loading again keeps the input.
    model->load();
    EXPECT_EQ(model->form().city, QStringLiteral("Köln"));
    model->setText(&SupplierForm::city, QString());
    // Changes are found by comparing with the filled form, not by remembering that something was
    // typed. Emptying the city again therefore counts as unchanged, although the supplier never
    // had one.
    EXPECT_FALSE(model->hasChanges());
}

// The lower-case "at" must be recognised too. An empty code and a country without captions of its
// own, here IT, get the German ones.
TEST_F(SupplierEditorModelTest, IdentifierCaptionsFollowTheCompanysCountry)
{
    struct Case
    {
        const char* country;
        const char* vatID;
        const char* taxNumber;
        const char* placeholder;
    };
    const Case cases[] = {
        {"DE", "USt-IdNr.", "Steuernummer", "12/345/67890"},
        {"at", "UID-Nummer", "Steuernummer", "12-3456789"},
        {"CH", "MWST-Nr.", "UID", "CHE-123.456.788"},
        {"FR", "N° TVA intracommunautaire", "Numéro fiscal (SPI)", "1234567890123"},
        {"LU", "N° TVA", "Matricule", "20192400123"},
        {"NL", "Btw-id", "Omzetbelastingnummer", "123456789B01"},
        {"", "USt-IdNr.", "Steuernummer", "12/345/67890"},
        {"IT", "USt-IdNr.", "Steuernummer", "12/345/67890"},
    };
    // The expected captions are German, so the language is fixed first. The setting is static and
    // outlives the test, which is why it is set again after the loop; the loop uses only EXPECT,
    // so a failed case doesn't skip that line.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    for (const Case& c : cases) {
        const auto labels = SupplierEditorModel::identifierLabels(QString::fromUtf8(c.country));
        EXPECT_EQ(labels.vatIDLabel, QString::fromUtf8(c.vatID)) << c.country;
        EXPECT_EQ(labels.taxNumberLabel, QString::fromUtf8(c.taxNumber)) << c.country;
        EXPECT_EQ(labels.taxNumberPlaceholder, QString::fromUtf8(c.placeholder)) << c.country;
    }
    LocalizedStrings::setInterfaceLanguage(QString());
}

TEST_F(SupplierEditorModelTest, DuplicateNoteAfterThePauseWithTheTextsOfThen)
{
    Supplier* existing = stored(QStringLiteral("  Bürobedarf Kunz GmbH "), QStringLiteral("DE123456789"));
    ASSERT_SAVED(view());
    auto model = editor();
    QSignalSpy changes(model.get(), &SupplierEditorModel::duplicateChanged);
    // The pause already runs here, because load() inside editor() has started the first search.
    EXPECT_EQ(m_timer->lastPause, std::chrono::milliseconds(300));

    model->setText(&SupplierForm::vatID, QStringLiteral("de 123"));
    model->setText(&SupplierForm::vatID, QStringLiteral("de 123 456 789"));
    // Typing restarts the pause; nothing is searched before it ends.
    EXPECT_EQ(m_timer->started.size(), 3);
    EXPECT_FALSE(model->duplicate());
    m_timer->fire();
    // "de 123 456 789" has to match the stored "DE123456789", so case and spaces don't count in
    // the comparison.
    ASSERT_TRUE(model->duplicate());
    EXPECT_EQ(model->duplicate()->supplier, existing);
    EXPECT_EQ(model->duplicate()->key, Key::vatID);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(model->duplicateDescription().contains(QStringLiteral("„Bürobedarf Kunz GmbH“")))
        << qPrintable(model->duplicateDescription());
    // Saving stays possible.
    model->setText(&SupplierForm::name, QStringLiteral("Kunz"));
    EXPECT_TRUE(model->canSave());

    // Removing the value removes the note after the next pause.
    model->setText(&SupplierForm::vatID, QString());
    model->setText(&SupplierForm::name, QStringLiteral("Neu"));
    // The old note stays while the pause runs; only the search at its end may take it away.
    EXPECT_TRUE(model->duplicate());
    m_timer->fire();
    EXPECT_FALSE(model->duplicate());
    // Fields outside the identity start no search.
    const auto before = m_timer->started.size();
    model->setText(&SupplierForm::city, QStringLiteral("Köln"));
    EXPECT_EQ(m_timer->started.size(), before);
}

TEST_F(SupplierEditorModelTest, ASearchStartedForOlderInputNeverWritesItsResult)
{
    stored(QStringLiteral("Kunz"), QStringLiteral("DE123456789"));
    ASSERT_SAVED(view());
    auto model = editor();
    model->setText(&SupplierForm::vatID, QStringLiteral("DE123456789"));
    // A copy of the action for the first input. The next setText() replaces `pending`, but
    // `started` keeps every action, so the outdated one can still be run by hand.
    const std::function<void()> older = m_timer->started.last();
    model->setText(&SupplierForm::vatID, QStringLiteral("DE99"));
    // Runs the search for "DE99", which matches nothing.
    m_timer->fire();
    EXPECT_FALSE(model->duplicate());
    // The older job is woken late (a timer that missed the cancel): it must not bring the note back.
    older();
    EXPECT_FALSE(model->duplicate());

    model->setText(&SupplierForm::vatID, QStringLiteral("DE123456789"));
    const std::function<void()> pending = m_timer->started.last();
    model->cancelDuplicateSearch();
    // Cancelling empties only the timer's `pending`; this copy still runs. The model itself must
    // therefore recognise that the action is no longer wanted.
    pending();
    EXPECT_FALSE(model->duplicate());
}

TEST_F(SupplierEditorModelTest, NoNoteForTrashedForeignOrTheEditedSupplier)
{
    // Every supplier has its own name and VAT ID, so each round of the loop can match just the one
    // record it is aimed at.
    Supplier* edited = stored(QStringLiteral("Selbst"), QStringLiteral("DE200000000"));
    Supplier* trashed = stored(QStringLiteral("Papierkorb"), QStringLiteral("DE300000000"));
    trashed->setTrashedAt(Date::now());
    Supplier* foreign = stored(QStringLiteral("Fremd"), QStringLiteral("DE400000000"));
    const QUuid other = QUuid::createUuid();
    foreign->setCompanyID(other);
    ASSERT_SAVED(view());

    auto model = editor(edited);
    for (const char* vatID : {"DE200000000", "DE300000000", "DE400000000"}) {
        model->setText(&SupplierForm::vatID, QString::fromLatin1(vatID));
        m_timer->fire();
        EXPECT_FALSE(model->duplicate()) << vatID;
    }
    // An edited supplier is compared within its own company, whatever the window's.
    Supplier* sibling = stored(QStringLiteral("Fremd 2"), QStringLiteral("DE500000000"));
    sibling->setCompanyID(other);
    // The model was opened with the main company's scope and isn't rebuilt. The match with
    // `sibling` shows that the search takes the company from the edited supplier, and takes it
    // when the search runs.
    edited->setCompanyID(other);
    model->setText(&SupplierForm::vatID, QStringLiteral("DE500000000"));
    m_timer->fire();
    ASSERT_TRUE(model->duplicate());
    EXPECT_EQ(model->duplicate()->supplier, sibling);
}

TEST_F(SupplierEditorModelTest, SaveWritesANewSupplierOfTheCompanyAndReportsIt)
{
    const QUuid company = QUuid::createUuid();
    auto model = editor(nullptr, std::nullopt, CompanyScope::additional(company), QStringLiteral("CH"));
    // A new supplier starts with the country handed to the editor, and that value is saved without
    // the user touching the field.
    EXPECT_EQ(model->form().countryCode, QStringLiteral("CH"));
    QSignalSpy saved(model.get(), &SupplierEditorModel::saved);
    model->setText(&SupplierForm::name, QStringLiteral("  Berner Papier AG  "));
    ASSERT_TRUE(model->save());
    ASSERT_EQ(saved.size(), 1);
    // The signal carries the supplier as its first argument. value() gives null if the argument
    // has another type, hence the check before it is used.
    auto* supplier = saved.first().first().value<Supplier*>();
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(supplier->name(), QStringLiteral("Berner Papier AG"));
    EXPECT_EQ(supplier->companyID(), company);
    EXPECT_EQ(supplier->countryCode(), QStringLiteral("CH"));
    EXPECT_FALSE(view().hasPendingChanges());
}

TEST_F(SupplierEditorModelTest, AFailedSaveRollsBackKeepsTheInputAndTheNextSaveInsertsOne)
{
    // Saved before the store is limited, so one supplier is there from the start and the counts
    // below begin at 1.
    view().insert<Supplier>()->setName(QStringLiteral("Vorher"));
    ASSERT_SAVED(view());
    reopenWithLittleRoom();

    auto model = editor();
    model->setText(&SupplierForm::name, QStringLiteral("Zu groß"));
    // As plain text, 200,000 characters need more than two pages even at SQLite's largest page
    // size of 65,536 bytes.
    model->setText(&SupplierForm::notes, QString(200000, QLatin1Char('x')));
    EXPECT_FALSE(model->save());
    // The failed insert must be gone from the view as well, while the form keeps what was typed.
    EXPECT_EQ(supplierCount(), 1);
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_EQ(model->form().name, QStringLiteral("Zu groß"));
    EXPECT_TRUE(model->hasChanges());
    QCoreApplication::processEvents();
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts.first().first, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(m_alerts.first().second.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));

    model->setText(&SupplierForm::notes, QStringLiteral("kurz"));
    EXPECT_TRUE(model->save());
    // One from before and one new. A count of 3 would mean that the failed attempt had left its
    // supplier behind.
    EXPECT_EQ(supplierCount(), 2);
}

TEST_F(SupplierEditorModelTest, AFailedSaveOfAnExistingSupplierRestoresItsValues)
{
    Supplier* supplier = stored(QStringLiteral("Alt"));
    ASSERT_SAVED(view());
    reopenWithLittleRoom();
    // Reopening the store ended the old context together with its objects, so the supplier has to
    // be fetched again.
    supplier = view().fetchFirst<Supplier>(Supplier::fetchRequest());
    ASSERT_NE(supplier, nullptr);

    auto model = editor(supplier);
    model->setText(&SupplierForm::name, QStringLiteral("Neu"));
    model->setText(&SupplierForm::notes, QString(200000, QLatin1Char('x')));
    EXPECT_FALSE(model->save());
    // The save had already to write name and notes into the record to fail on them; both must
    // return to their stored values, while the form keeps "Neu".
    EXPECT_EQ(supplier->name(), QStringLiteral("Alt"));
    EXPECT_EQ(supplier->notes(), std::nullopt);
    EXPECT_EQ(model->form().name, QStringLiteral("Neu"));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_alerts.size(), 1);
}

} // namespace
