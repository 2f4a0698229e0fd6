// Every editor, opened in its real host of the running window (a sidebar section, a detail, a sheet),
// holds typed input while another window or another process deletes or changes its record: the editor
// stays with the input, its banner says what happened where, and each of its buttons does what it
// says. One table over the nine editors; the same banner through every host.
#include "ShellFixture.h"
#include "StoreTestSupport.h"

#include "app/SettingsView.h"
#include "catalog/CatalogItemEditorModel.h"
#include "catalog/CustomUnit.h"
#include "catalog/CustomUnitService.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogListView.h"
#include "catalog/views/CustomUnitEditorSheet.h"
#include "catalog/views/UnitSettingsView.h"
#include "company/CompanyDirectory.h"
#include "company/views/CompanyProfileView.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseListView.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "lists/views/InvoiceListView.h"
#include "lists/views/QuoteListView.h"
#include "model/CatalogItem.h"
#include "model/Client.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "model/RecurringInvoice.h"
#include "model/Supplier.h"
#include "partners/ClientEditorModel.h"
#include "partners/SupplierEditorModel.h"
#include "partners/views/ClientDetailView.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientListView.h"
#include "partners/views/SupplierDetailView.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierListView.h"
#include "quotes/QuoteEditorViewModel.h"
#include "quotes/views/QuoteDetailView.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/RecurringEditorForm.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// Runs a table of editors against writes made behind their backs. Each EditorCase supplies
// functions that make a record, open its editor through the host, type input and read back what is
// stored; runsOf combines a case with the writer, the kind of write and the user's answer. For
// each row answerOnce opens and types, writes from the chosen side, waits for the banner, checks
// it, clicks the answer and compares the store. Input must be typed before the write, as the
// banner protects unsaved input. Three further tests reuse these helpers for what a detail shows
// after a save, where the focus goes, and a deleted further company.
enum class Elsewhere { otherWindow, otherProcess };

// Declared ahead because the function types in EditorCase name the fixture, while the fixture
// itself uses Write.
class RecordElsewhere;

// What another window or process writes: the record deleted, or one value of it set.
struct Write
{
    // Not owned: an object of the view context. For a deletion only the record counts, and the key
    // and value below are not read.
    ManagedObject* record = nullptr;
    bool deletes = false;
    QString key;
    QVariant value;
};

// One editor in its host.
struct EditorCase
{
    // Also the last part of the banner's text key and the name by which a table row finds its case
    // again, so it has to be unique among the cases.
    QString kind;
    // The stored record the editor opens, in the view context.
    std::function<ManagedObject*(RecordElsewhere&)> make;
    // Opens the editor through its host in the window and returns it, shown.
    std::function<QWidget*(RecordElsewhere&, AppWindow*, ManagedObject&)> open;
    // Types the input into the open editor.
    std::function<void(QWidget*)> type;
    // For each stored record of the kind, the value the input went into, in order.
    std::function<QStringList(RecordElsewhere&)> stored;
    // What the other side writes to delete the record and to change it (a value the input leaves alone),
    // and how the changed value reads back.
    std::function<Write(RecordElsewhere&, ManagedObject&)> deletion;
    // Must write another value than the one the input goes into. Otherwise the check afterwards
    // could not tell the change made elsewhere from the typed input.
    std::function<Write(RecordElsewhere&, ManagedObject&)> change;
    // Read only after a change, never after a deletion.
    std::function<QString(RecordElsewhere&)> changedValue;
    // The original and the typed text are two values of the same property, the one that the stored
    // function reads; the changed text belongs to the property written elsewhere.
    QString original;
    QString typed;
    QString changed;
    // The one company profile: never saved as a new one, and kept open on "Geänderte Fassung".
    bool savesAsNew = true;
    // Answers what the editor's save asks before it stores, if anything.
    std::function<void(QWidget*)> confirm = {};
};

// The document editors warn before saving what an invoice lacks that is no error; the user goes on.
void saveDespiteWarnings(QMessageBox* alert)
{
    // The alert may not be up yet when the caller passes it on, so its visibility is waited for.
    // If it never shows, the assertion leaves this function only, and the caller runs on.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return alert && alert->isVisible(); }));
    for (QAbstractButton* button : alert->buttons()) {
        if (button->text() == LocalizedStrings::text(QStringLiteral("Trotzdem speichern"))) {
            // Returns straight after the click, because the answered alert may go and the loop
            // must not touch its buttons again.
            button->click();
            return;
        }
    }
    // Reached when the alert has no button to save anyway, so the save was turned down and not
    // merely questioned. The alert's own text goes into the failure to show which value was
    // missing.
    ADD_FAILURE() << "the save was refused: " << alert->text().toStdString() << " " << alert->informativeText().toStdString();
}

// The casts hold because the request asks for the entity of T. A failed fetch gives an empty list,
// which then shows up as a wrong stored value in the comparison.
template <typename T> QList<T*> storedOf(ObjectContext& context)
{
    FetchRequest request(T::entityDescription());
    // Reads only what has been saved. The editors work on the same view context, and an unsaved
    // value there must not pass for a stored one.
    request.includesPendingChanges = false;
    QList<T*> found;
    for (ManagedObject* object : context.fetch(request).valueOr({}))
        found.append(static_cast<T*>(object));
    return found;
}

QString textOf(const QString& text)
{
    return text;
}

// The two overloads let readEach take readers for required and for optional properties alike; a
// missing value reads as empty text.
QString textOf(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

// Sorted, so that the result does not hang on the order of the fetch. Expected lists of more than
// one value have to be sorted in the same way.
template <typename T, typename Read> QStringList readEach(ObjectContext& context, Read read)
{
    QStringList values;
    for (const T* record : storedOf<T>(context))
        values.append(textOf(read(*record)));
    std::sort(values.begin(), values.end());
    return values;
}

// Read by key, so it works for a record of any entity with an id property. The text without braces
// is what goes to the writing process as an argument.
QString recordID(const ManagedObject& record)
{
    return record.value(u"id").toUuid().toString(QUuid::WithoutBraces);
}

// The helpers are public because the functions of the cases are free lambdas, not members of the
// fixture. The static ones need no running test and also serve shownDraft.
class RecordElsewhere : public AppShellTest
{
public:
    ObjectContext& context() { return view(); }
    CompanyProfile* main() { return m_main; }
    Client* client() { return m_client; }

    // The section of the tab in the window, once shown.
    template <typename T> static T* section(AppWindow* window, AppTab::Value tab)
    {
        // Selecting the tab is only the request. The list is searched again on every poll until a
        // visible one turns up, and if none does the test fails and null is returned.
        window->appState()->select(tab);
        T* list = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return (list = visibleChild<T>(window)) != nullptr; }));
        return list;
    }

    // Unlike section, it reports no failure of its own when the wait runs out: it returns null,
    // and the caller decides what that means.
    template <typename T> static T* shown(QWidget* root)
    {
        T* found = nullptr;
        TestSupport::waitUntil([&] { return (found = visibleChild<T>(root)) != nullptr; });
        return found;
    }

    // The settings window with the screen of a row shown.
    template <typename T> T* settingsScreen(const QString& row)
    {
        AppWindow* settings = m_app->windows().showSettingsWindow();
        auto* root = settings->findChild<SettingsView*>();
        EXPECT_NE(root, nullptr);
        // The row is checked before it is clicked, so a missing screen ends as a null result and
        // not in a crash here.
        if (!root || !root->row(row))
            return nullptr;
        root->row(row)->click();
        return shown<T>(settings);
    }

protected:
    void SetUp() override
    {
        // The base comes first: it sets up the store that is read and written below.
        AppShellTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        // value(0) gives null for an empty list instead of failing on the access, and the
        // assertion after it then stops the setup.
        m_main = storedOf<CompanyProfile>(view()).value(0);
        ASSERT_NE(m_main, nullptr);
        m_main->setCountry(QStringLiteral("DE"));
        // The company case counts on this street as its original value, and on a city other than
        // the one it writes elsewhere.
        m_main->setStreet(QStringLiteral("Mühlenweg 4"));
        m_main->setPostalCode(QStringLiteral("35037"));
        m_main->setCity(QStringLiteral("Marburg"));
        m_main->setVatID(QStringLiteral("DE136695976"));
        // Shared by the cases: the client case edits this very record, with its city as the
        // original value, and invoices, quotes and recurring invoices are made out to it.
        m_client = view().insert<Client>();
        m_client->setIsCompany(true);
        m_client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
        m_client->setStreet(QStringLiteral("Ring 2"));
        m_client->setPostalCode(QStringLiteral("50667"));
        m_client->setCity(QStringLiteral("Köln"));
        // Saved here so that another process, which sees only the store file, can find these
        // records as well.
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // The language was set through a static function and not on an object of this test, so it
        // is set back here instead of staying for the tests that follow.
        LocalizedStrings::setInterfaceLanguage(QString());
        AppShellTest::TearDown();
    }

    // Makes the change from the chosen side. The assertions in here leave only this function, so a
    // write that failed shows again in the caller as a banner that never comes.
    void write(const Write& what, Elsewhere where)
    {
        ASSERT_NE(what.record, nullptr);
        if (where == Elsewhere::otherWindow) {
            // The windows share the view context: the other window's save is a save of it.
            if (what.deletes)
                view().deleteObject(what.record);
            else
                what.record->setValue(what.key, what.value);
            ASSERT_SAVED(view());
            return;
        }
        // The order the writer is given: the command, the entity, the record's ID and, for a
        // change only, the key and the new value.
        QStringList arguments { what.deletes ? QStringLiteral("delete-record") : QStringLiteral("set-record"),
            what.record->entity().name(), recordID(*what.record) };
        if (!what.deletes) {
            // Arguments are text, so binary data such as the encoded list of units travels as
            // Base64. Any other value goes as its plain text form.
            const bool binary = what.value.typeId() == QMetaType::QByteArray;
            arguments << what.key << (binary ? QString::fromLatin1(what.value.toByteArray().toBase64()) : what.value.toString());
        }
        // The writer changes the same store file that the running application has open. Nothing
        // passes through the view context, so the application has to notice the change in the
        // store itself.
        ASSERT_TRUE(runInAnotherProcess(QStringLiteral(STORE_WRITER_PATH), m_dir.filePath(QStringLiteral("Tallwick.sqlite")), arguments));
    }

    static QString expected(const char* state, Elsewhere where, const QString& kind)
    {
        // Builds the key of the banner's text: a client deleted by another process gives
        // storedRecord.deletedByProgram.client, one changed in another window
        // storedRecord.changed.client. The text is looked up in the current interface language, so
        // it matches the banner whatever that language is.
        return LocalizedStrings::text(QStringLiteral("storedRecord.") + QLatin1String(state)
            + (where == Elsewhere::otherProcess ? QStringLiteral("ByProgram.") : QStringLiteral(".")) + kind);
    }

    // Both pointers refer to objects of the view context and are not owned here. They are set anew
    // for each test.
    CompanyProfile* m_main = nullptr;
    Client* m_client = nullptr;
};

// Ten at 4.50 make 45 net. The invoice case stores totals worked out from these numbers, so a
// change here has to be made there too.
void addInvoiceLine(ObjectContext& context, Invoice& invoice)
{
    auto* line = context.insert<InvoiceLineItem>();
    line->setName(QStringLiteral("Brötchen-Lieferung"));
    line->setItemType(QStringLiteral("standard"));
    line->setUnit(QStringLiteral("Stück"));
    line->setQuantity(10);
    line->setUnitPrice(4.5);
    line->setVatRate(0.07);
    line->setPosition(1);
    line->setInvoice(&invoice);
}

// One at 240 with a VAT rate of 0.07, from which the quote case takes its totals.
void addQuoteLine(ObjectContext& context, Quote& quote)
{
    auto* line = context.insert<QuoteLineItem>();
    line->setName(QStringLiteral("Hochzeitstorte"));
    line->setItemType(QStringLiteral("standard"));
    line->setUnit(QStringLiteral("Stück"));
    line->setQuantity(1);
    line->setUnitPrice(240);
    line->setVatRate(0.07);
    line->setPosition(1);
    line->setQuote(&quote);
}

Write deleting(ManagedObject& record)
{
    // The empty key and value are never read, as write looks at them only for a change.
    return { &record, true, {}, {} };
}

// The nine editors, each in the host the user reaches it through.
QList<EditorCase> editorCases()
{
    QList<EditorCase> cases;
    cases.append({ .kind = QStringLiteral("client"),
        .make = [](RecordElsewhere& test) -> ManagedObject* { return test.client(); },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject& record) -> QWidget* {
            auto* list = RecordElsewhere::section<ClientListView>(window, AppTab::clients);
            // Opened by ID, after which the list has its detail at once and no wait is needed.
            // Whether the editor has become visible is checked later, in openTyped, for every
            // case.
            list->openRoutedClient(static_cast<Client&>(record).id());
            ClientDetailView* detail = list->detail();
            detail->editButton()->click();
            return detail->editor();
        },
        .type = [](QWidget* editor) {
            // The input goes through the editor's model and not through key presses, so no case
            // depends on the focus or on the layout of the fields.
            static_cast<ClientEditorView*>(editor)->model().edit([](ClientForm& form) { form.city = QStringLiteral("Bonn"); });
        },
        .stored = [](RecordElsewhere& test) {
            return readEach<Client>(test.context(), [](const Client& client) { return client.city(); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            // The street, while the input goes into the city: after a save as new, the original
            // must still have the new street and the old city.
            return Write { &record, false, QStringLiteral("street"), QStringLiteral("Domplatz 1") };
        },
        .changedValue = [](RecordElsewhere& test) { return test.client()->street(); },
        .original = QStringLiteral("Köln"),
        .typed = QStringLiteral("Bonn"),
        .changed = QStringLiteral("Domplatz 1") });

    cases.append({ .kind = QStringLiteral("supplier"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            auto* supplier = test.context().insert<Supplier>();
            supplier->setName(QStringLiteral("Holzhandel Brandt"));
            supplier->setNotes(QStringLiteral("Liefert montags"));
            supplier->setCity(QStringLiteral("Gießen"));
            return supplier;
        },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject&) -> QWidget* {
            auto* list = RecordElsewhere::section<SupplierListView>(window, AppTab::suppliers);
            // The only supplier in the fresh store, so it is the first row.
            list->openDetail(0);
            SupplierDetailView* detail = list->detail();
            detail->editButton()->click();
            return detail->editor();
        },
        .type = [](QWidget* editor) {
            static_cast<SupplierEditorView*>(editor)->model().setText(&SupplierForm::notes, QStringLiteral("Liefert dienstags"));
        },
        .stored = [](RecordElsewhere& test) {
            return readEach<Supplier>(test.context(), [](const Supplier& supplier) { return textOf(supplier.notes()); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            return Write { &record, false, QStringLiteral("city"), QStringLiteral("Wetzlar") };
        },
        .changedValue = [](RecordElsewhere& test) {
            const QList<Supplier*> suppliers = storedOf<Supplier>(test.context());
            // An empty list reads as empty text, so a record that is missing fails the comparison
            // instead of the access.
            return suppliers.isEmpty() ? QString() : textOf(suppliers.first()->city());
        },
        .original = QStringLiteral("Liefert montags"),
        .typed = QStringLiteral("Liefert dienstags"),
        .changed = QStringLiteral("Wetzlar") });

    cases.append({ .kind = QStringLiteral("catalogItem"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            auto* item = test.context().insert<CatalogItem>();
            item->setName(QStringLiteral("Roggenbrot"));
            item->setUnit(QStringLiteral("Stück"));
            item->setDefaultQuantity(1);
            item->setUnitPrice(4.2);
            item->setVatRate(0.07);
            item->setItemType(QStringLiteral("standard"));
            item->setIsActive(true);
            // The value changed elsewhere: B-100 becomes B-200 while the input renames the item.
            item->setArticleNumber(QStringLiteral("B-100"));
            return item;
        },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject& record) -> QWidget* {
            auto* list = RecordElsewhere::section<CatalogListView>(window, AppTab::catalog);
            list->openItem(static_cast<CatalogItem*>(&record));
            // Returned as it is, perhaps not yet visible or even null: openTyped checks both.
            return list->editor();
        },
        .type = [](QWidget* editor) {
            static_cast<CatalogItemEditorView*>(editor)->model().setName(QStringLiteral("Dinkelbrot"));
        },
        .stored = [](RecordElsewhere& test) {
            return readEach<CatalogItem>(test.context(), [](const CatalogItem& item) { return item.name(); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            return Write { &record, false, QStringLiteral("articleNumber"), QStringLiteral("B-200") };
        },
        .changedValue = [](RecordElsewhere& test) {
            const QList<CatalogItem*> items = storedOf<CatalogItem>(test.context());
            return items.isEmpty() ? QString() : items.first()->articleNumber().value_or(QString());
        },
        .original = QStringLiteral("Roggenbrot"),
        .typed = QStringLiteral("Dinkelbrot"),
        .changed = QStringLiteral("B-200") });

    // A unit is an entry of its company's list: deleted elsewhere it is removed from it, changed
    // elsewhere its code is.
    const auto unitsWith = [](RecordElsewhere& test, const std::function<void(CustomUnit&)>& change) {
        // A unit cannot be written alone. The company's whole list is decoded, the change applied
        // to each entry, which here is the single unit AW, and the list encoded again as one
        // value.
        QList<CustomUnit> units = CustomUnit::decodeList(test.main()->customUnitsData());
        for (CustomUnit& unit : units)
            change(unit);
        return QVariant(CustomUnit::encodeList(units).value_or(QByteArray()));
    };
    cases.append({ .kind = QStringLiteral("unit"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            // Returns the company and not the unit, because the company is the record that stores
            // the list and so the one to be written elsewhere.
            EXPECT_TRUE(CustomUnitService::create(QStringLiteral("AW"), QStringLiteral("HUR"), *test.main(), test.context()));
            return test.main();
        },
        .open = [](RecordElsewhere& test, AppWindow*, ManagedObject&) -> QWidget* {
            auto* units = test.settingsScreen<UnitSettingsView>(QStringLiteral("units"));
            units->rowButton(0)->click();
            CustomUnitEditorSheet* sheet = nullptr;
            // The sheet is asked for anew on each poll, and its visibility is looked at only once
            // there is one. If the wait runs out, null or a hidden sheet goes back to openTyped,
            // which reports it.
            TestSupport::waitUntil([&] { return (sheet = units->sheet()) && sheet->isVisible(); });
            return sheet;
        },
        .type = [](QWidget* editor) { static_cast<CustomUnitEditorSheet*>(editor)->setName(QStringLiteral("Arbeitswert")); },
        .stored = [](RecordElsewhere& test) {
            QStringList names;
            for (const CustomUnit& unit : CustomUnit::decodeList(test.main()->customUnitsData())) {
                // A removed unit stays in the list with its flag set. Leaving it out makes a
                // removal look like a deleted record, with nothing stored, as the shared checks
                // expect.
                if (!unit.isRemoved)
                    names.append(unit.name);
            }
            std::sort(names.begin(), names.end());
            return names;
        },
        .deletion = [unitsWith](RecordElsewhere& test, ManagedObject& record) {
            // For the table this is a deletion, yet the write sets a value: the company remains,
            // and only the unit's entry is marked as removed.
            return Write { &record, false, QStringLiteral("customUnitsData"),
                unitsWith(test, [](CustomUnit& unit) { unit.isRemoved = true; }) };
        },
        .change = [unitsWith](RecordElsewhere& test, ManagedObject& record) {
            return Write { &record, false, QStringLiteral("customUnitsData"),
                unitsWith(test, [](CustomUnit& unit) { unit.unitCode = QStringLiteral("DAY"); }) };
        },
        .changedValue = [](RecordElsewhere& test) {
            for (const CustomUnit& unit : CustomUnit::decodeList(test.main()->customUnitsData())) {
                // Looked up by its old name, because after a save as new the list holds both AW
                // and Arbeitswert, and the code changed elsewhere belongs to AW.
                if (unit.name == QStringLiteral("AW") && !unit.isRemoved)
                    return unit.unitCode;
            }
            return QString();
        },
        .original = QStringLiteral("AW"),
        .typed = QStringLiteral("Arbeitswert"),
        .changed = QStringLiteral("DAY") });

    cases.append({ .kind = QStringLiteral("expense"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            Expense* expense = Expense::create(QStringLiteral("manual"), test.main(), test.context());
            expense->setSellerName(QStringLiteral("Bürobedarf Sommer GmbH"));
            expense->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0))));
            expense->setReceivedDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(12, 0))));
            expense->setSupplierInvoiceNumber(QStringLiteral("R-4711"));
            expense->setPaymentStatusRaw(QStringLiteral("open"));
            expense->setNotes(QStringLiteral("Papier"));
            expense->setReviewedAt(Date::now());
            // 100 at a rate of 0.19 gives 19, so the line agrees with itself. Applying it can
            // fail, hence the check.
            EXPECT_TRUE(expense->applyVATLines({ ExpenseVATLine(0.19, 100, 19) }).ok());
            return expense;
        },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject&) -> QWidget* {
            auto* list = RecordElsewhere::section<ExpenseListView>(window, AppTab::expenses);
            list->openRow(0);
            auto* detail = RecordElsewhere::shown<ExpenseDetailView>(window);
            // Null is passed on, so that openTyped reports an editor that did not open and the
            // button is not clicked through a null pointer.
            if (!detail)
                return nullptr;
            detail->editButton()->click();
            // Searched below the detail and not in the whole window, which ties the editor to the
            // host it was opened from.
            return RecordElsewhere::shown<ExpenseEditorView>(detail);
        },
        .type = [](QWidget* editor) { static_cast<ExpenseEditorView*>(editor)->form().setNotes(QStringLiteral("Druckerpapier")); },
        .stored = [](RecordElsewhere& test) {
            return readEach<Expense>(test.context(), [](const Expense& expense) { return expense.notes().value_or(QString()); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            return Write { &record, false, QStringLiteral("supplierInvoiceNumber"), QStringLiteral("R-4712") };
        },
        .changedValue = [](RecordElsewhere& test) {
            const QList<Expense*> expenses = storedOf<Expense>(test.context());
            return expenses.isEmpty() ? QString() : expenses.first()->supplierInvoiceNumber().value_or(QString());
        },
        .original = QStringLiteral("Papier"),
        .typed = QStringLiteral("Druckerpapier"),
        .changed = QStringLiteral("R-4712") });

    cases.append({ .kind = QStringLiteral("invoice"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            auto* invoice = test.context().insert<Invoice>();
            // A draft, as the editor is to be opened on it and its input saved over it.
            invoice->setStatusRaw(QStringLiteral("draft"));
            invoice->setClient(test.client());
            invoice->setHeaderNote(QStringLiteral("Guten Tag"));
            invoice->setPaymentNotes(QStringLiteral("Bar"));
            addInvoiceLine(test.context(), *invoice);
            // The totals as the application stores them, so that no task of its own writes them later.
            invoice->setNetTotal(45);
            // 45 × 0.07 = 3.15, and 48.15 with the net amount.
            invoice->setVatTotal(3.15);
            invoice->setGrossTotal(48.15);
            return invoice;
        },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject& record) -> QWidget* {
            auto* list = RecordElsewhere::section<InvoiceListView>(window, AppTab::invoices);
            list->openInvoice(static_cast<Invoice&>(record).id());
            auto* detail = RecordElsewhere::shown<InvoiceDetailView>(window);
            if (!detail)
                return nullptr;
            detail->requestEdit();
            return detail->editor();
        },
        .type = [](QWidget* editor) {
            static_cast<InvoiceEditorView*>(editor)->model().setHeaderNote(QStringLiteral("Vielen Dank"));
        },
        .stored = [](RecordElsewhere& test) {
            return readEach<Invoice>(test.context(), [](const Invoice& invoice) { return invoice.headerNote().value_or(QString()); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            // The payment notes, while the input goes into the header note, so that both can be
            // read back apart from each other.
            return Write { &record, false, QStringLiteral("paymentNotes"), QStringLiteral("Überweisung") };
        },
        .changedValue = [](RecordElsewhere& test) {
            const QList<Invoice*> invoices = storedOf<Invoice>(test.context());
            return invoices.isEmpty() ? QString() : invoices.first()->paymentNotes().value_or(QString());
        },
        .original = QStringLiteral("Guten Tag"),
        .typed = QStringLiteral("Vielen Dank"),
        .changed = QStringLiteral("Überweisung"),
        .confirm = [](QWidget* editor) {
            auto* invoiceEditor = static_cast<InvoiceEditorView*>(editor);
            // A save ends in one of two ways: the editor goes, or it stays with an alert. Waiting
            // for either avoids running out the time when nothing is asked, and only the second
            // needs an answer. If neither happens, the caller's wait for the editor to go reports
            // it.
            if (!TestSupport::waitUntil([&] { return !invoiceEditor->isVisible() || invoiceEditor->alert(); }))
                return;
            if (invoiceEditor->isVisible())
                saveDespiteWarnings(invoiceEditor->alert());
        } });

    cases.append({ .kind = QStringLiteral("quote"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            auto* quote = test.context().insert<Quote>();
            quote->setStatusRaw(QStringLiteral("draft"));
            quote->setClient(test.client());
            quote->setHeaderNote(QStringLiteral("Guten Tag"));
            quote->setFooterNote(QStringLiteral("Gültig 30 Tage"));
            addQuoteLine(test.context(), *quote);
            quote->setNetTotal(240);
            // 240 × 0.07 = 16.8, and 256.8 gross.
            quote->setVatTotal(16.8);
            quote->setGrossTotal(256.8);
            return quote;
        },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject& record) -> QWidget* {
            auto* list = RecordElsewhere::section<QuoteListView>(window, AppTab::quotes);
            list->openQuote(static_cast<Quote&>(record).id());
            auto* detail = RecordElsewhere::shown<QuoteDetailView>(window);
            if (!detail)
                return nullptr;
            detail->editButton()->click();
            // The editor sits below the detail and may still be hidden at this point; openTyped
            // waits until it is visible.
            return detail->findChild<QuoteEditorView*>();
        },
        .type = [](QWidget* editor) {
            static_cast<QuoteEditorView*>(editor)->model().setHeaderNote(QStringLiteral("Vielen Dank"));
        },
        .stored = [](RecordElsewhere& test) {
            return readEach<Quote>(test.context(), [](const Quote& quote) { return quote.headerNote().value_or(QString()); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            return Write { &record, false, QStringLiteral("footerNote"), QStringLiteral("Gültig 14 Tage") };
        },
        .changedValue = [](RecordElsewhere& test) {
            const QList<Quote*> quotes = storedOf<Quote>(test.context());
            return quotes.isEmpty() ? QString() : quotes.first()->footerNote().value_or(QString());
        },
        .original = QStringLiteral("Guten Tag"),
        .typed = QStringLiteral("Vielen Dank"),
        .changed = QStringLiteral("Gültig 14 Tage"),
        .confirm = [](QWidget* editor) {
            auto* quoteEditor = static_cast<QuoteEditorView*>(editor);
            // As with the invoice, either the editor has gone or its alert is up, and only an
            // alert is answered.
            if (!TestSupport::waitUntil([&] { return !quoteEditor->isVisible() || quoteEditor->alert(); }))
                return;
            if (quoteEditor->isVisible())
                saveDespiteWarnings(quoteEditor->alert());
        } });

    cases.append({ .kind = QStringLiteral("recurring"),
        .make = [](RecordElsewhere& test) -> ManagedObject* {
            auto* recurring = test.context().insert<RecurringInvoice>();
            recurring->setName(QStringLiteral("Wartungsvertrag"));
            recurring->setClient(test.client());
            recurring->setIntervalRaw(QStringLiteral("monthly"));
            // Both dates lie 60 days ahead, so nothing falls due from this record while the test
            // runs and changes it on the side.
            recurring->setStartDate(Date::now().addingDays(60));
            recurring->setNextGenerationDate(Date::now().addingDays(60));
            recurring->setHeaderNote(QStringLiteral("Guten Tag"));
            // The lines of a recurring invoice are plain values handed over as a list, not records
            // inserted into the context, so the ID is given by hand.
            RecurringLineItemTemplate line;
            line.id = QUuid::createUuid();
            line.position = 1;
            line.name = QStringLiteral("Wartung");
            line.unit = QStringLiteral("Stück");
            line.quantity = 1;
            line.unitPrice = 90;
            line.vatRate = 0.19;
            recurring->setLineItemTemplates({ line });
            return recurring;
        },
        .open = [](RecordElsewhere&, AppWindow* window, ManagedObject&) -> QWidget* {
            auto* list = RecordElsewhere::section<RecurringInvoiceListView>(window, AppTab::recurring);
            list->openDetail(0);
            auto* detail = RecordElsewhere::shown<RecurringInvoiceDetailView>(window);
            if (!detail)
                return nullptr;
            detail->editButton()->click();
            RecurringInvoiceEditorView* editor = nullptr;
            // Searched among the widgets shown in the application and not below the detail, unlike
            // the other editors opened from a detail: this one comes up as a sheet.
            TestSupport::waitUntil([&] { return (editor = shownWidget<RecurringInvoiceEditorView>()) != nullptr; });
            return editor;
        },
        .type = [](QWidget* editor) {
            static_cast<RecurringInvoiceEditorView*>(editor)->form().setName(QStringLiteral("Wartung Heizung"));
        },
        .stored = [](RecordElsewhere& test) {
            return readEach<RecurringInvoice>(test.context(), [](const RecurringInvoice& recurring) { return recurring.name(); });
        },
        .deletion = [](RecordElsewhere&, ManagedObject& record) { return deleting(record); },
        .change = [](RecordElsewhere&, ManagedObject& record) {
            // The header note, while the input renames the record, so the two values do not touch
            // each other.
            return Write { &record, false, QStringLiteral("headerNote"), QStringLiteral("Hallo") };
        },
        .changedValue = [](RecordElsewhere& test) {
            const QList<RecurringInvoice*> all = storedOf<RecurringInvoice>(test.context());
            return all.isEmpty() ? QString() : all.first()->headerNote().value_or(QString());
        },
        .original = QStringLiteral("Wartungsvertrag"),
        .typed = QStringLiteral("Wartung Heizung"),
        .changed = QStringLiteral("Hallo") });

    // The profile of the window's company, in the settings' section. The main company cannot be
    // deleted, by the user or anywhere else: only its change is a case.
    cases.append({ .kind = QStringLiteral("company"),
        .make = [](RecordElsewhere& test) -> ManagedObject* { return test.main(); },
        .open = [](RecordElsewhere& test, AppWindow*, ManagedObject&) -> QWidget* {
            // Opened in the settings window, so the application window passed in is not used.
            return test.settingsScreen<CompanyProfileView>(QStringLiteral("companyProfile"));
        },
        .type = [](QWidget* editor) {
            // The street is the input and the city the change, over the values that SetUp gave the
            // main company.
            static_cast<CompanyProfileView*>(editor)->form().edit(
                [](CompanyProfileForm::Values& values) { values.street = QStringLiteral("Brunnengasse 1"); });
        },
        .stored = [](RecordElsewhere& test) {
            // Only the main profile is stored under this entity, so the list has one value
            // whatever the answer.
            return readEach<CompanyProfile>(test.context(), [](const CompanyProfile& profile) { return profile.street(); });
        },
        .deletion = {},
        .change = [](RecordElsewhere&, ManagedObject& record) {
            return Write { &record, false, QStringLiteral("city"), QStringLiteral("Fulda") };
        },
        .changedValue = [](RecordElsewhere& test) { return test.main()->city(); },
        .original = QStringLiteral("Mühlenweg 4"),
        .typed = QStringLiteral("Brunnengasse 1"),
        .changed = QStringLiteral("Fulda"),
        .savesAsNew = false });
    return cases;
}

// What the user answers on the banner.
enum class Answer { saveAsNew, discard, keepInput };

// Used only in the names of the test runs. The discard button has one label for a deleted and
// another for a changed record, so its name shows both.
const char* answerNamed(Answer answer)
{
    switch (answer) {
    case Answer::saveAsNew:
        return "Als neu speichern";
    case Answer::discard:
        return "Eingaben verwerfen / Geänderte Fassung";
    case Answer::keepInput:
        return "Ihre Eingaben";
    }
    return "";
}

class RecordElsewhereRun : public RecordElsewhere
{
protected:
    // Opens the case's editor with typed input over a fresh record; the editor, or null.
    QWidget* openTyped(const EditorCase& editorCase, ManagedObject*& record)
    {
        record = editorCase.make(*this);
        // The record has to be in the store before its editor opens: another process could not
        // find it otherwise, and the other window's save would carry its creation along with the
        // change.
        EXPECT_TRUE(view().saveIfChanged().ok());
        AppWindow* window = openWindow();
        QWidget* editor = editorCase.open(*this, window, *record);
        EXPECT_NE(editor, nullptr) << "the host opens the editor";
        if (!editor)
            return nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return editor->isVisible(); }));
        editorCase.type(editor);
        // Checked before anything is written. Without unsaved input the later finding that the
        // input is still there would prove nothing.
        EXPECT_TRUE(UnsavedChangesGuard::holdsInput(editor)) << "the input counts as unsaved";
        EXPECT_NE(StoredRecordNotice::of(editor), nullptr) << "the host installed the banner";
        return editor;
    }

    // Each answer once, for a record deleted or changed elsewhere, from another window or process.
    void answerOnce(const EditorCase& editorCase, bool deleted, Elsewhere where, Answer answer)
    {
        ManagedObject* record = nullptr;
        // Turns null by itself when the editor is destroyed, which is one of the ways an editor
        // can go after an answer. Every later look at it tests for that first.
        QPointer<QWidget> editor = openTyped(editorCase, record);
        ASSERT_TRUE(editor);
        StoredRecordNotice* notice = StoredRecordNotice::of(editor);
        ASSERT_NE(notice, nullptr);
        // Hidden before the write, so that its appearing afterwards can only come from the write.
        ASSERT_FALSE(notice->isVisible());
        const QPointer<QWidget> host = editor->parentWidget();

        // A change or a deletion, made while the editor is open and holds its input. For a unit
        // both are a new value of the company's list.
        write(deleted ? editorCase.deletion(*this, *record) : editorCase.change(*this, *record), where);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return editor && notice->isVisible(); }, 10000))
            << "the banner says what happened";
        // Runs what is still queued after the banner has come up. An editor or host that closes a
        // moment late would be caught by the checks that follow.
        TestSupport::deliverQueued();
        ASSERT_TRUE(editor) << "the editor stays";
        EXPECT_TRUE(editor->isVisible()) << "its host keeps it shown";
        EXPECT_TRUE(host && host->isVisible());
        EXPECT_EQ(notice->messageLabel()->text(), expected(deleted ? "deleted" : "changed", where, editorCase.kind));
        EXPECT_TRUE(UnsavedChangesGuard::holdsInput(editor)) << "the input is still there";
        // The company profile has no second record to go into, so the button must be hidden there
        // and visible in every other case.
        EXPECT_EQ(notice->saveAsNewButton()->isVisible(), editorCase.savesAsNew);
        EXPECT_EQ(notice->keepInputButton()->isVisible(), !deleted) << "only a stored record keeps the input over it";
        // The same button has two labels: with a deleted record there is only the input to
        // discard, with a changed one the changed version is taken in its place.
        EXPECT_EQ(notice->discardButton()->text(),
            LocalizedStrings::text(deleted ? QStringLiteral("storedRecord.discard") : QStringLiteral("storedRecord.takeChanged")));

        switch (answer) {
        case Answer::saveAsNew:
            notice->saveAsNewButton()->click();
            break;
        case Answer::discard:
            notice->discardButton()->click();
            break;
        case Answer::keepInput:
            notice->keepInputButton()->click();
            break;
        }
        // The editor's own save may ask first, as it does on its save button.
        if (editorCase.confirm && answer != Answer::discard)
            editorCase.confirm(editor);
        // True only for a changed company profile, whose form is a lasting section of the
        // settings. A changed client, say, gives false, and its editor has to go after any of the
        // three answers.
        const bool staysOpen = !editorCase.savesAsNew && !deleted;
        if (!staysOpen)
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !editor || !editor->isVisible(); }, 10000)) << "the editor is left";
        else
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !notice->isVisible(); })) << "the form stays, its banner goes";
        TestSupport::deliverQueued();

        // What should be stored, for the client with Köln as original and Bonn typed. Deleted:
        // Bonn after a save as new, nothing after discarding. Changed: both after a save as new,
        // Bonn when the input is kept, Köln when it is discarded.
        QStringList expectedStored;
        if (deleted)
            expectedStored = answer == Answer::saveAsNew ? QStringList { editorCase.typed } : QStringList {};
        else if (answer == Answer::saveAsNew)
            expectedStored = { editorCase.original, editorCase.typed };
        else
            expectedStored = { answer == Answer::keepInput ? editorCase.typed : editorCase.original };
        // In the order readEach gives, as Köln and Bonn are put in above with the original first.
        std::sort(expectedStored.begin(), expectedStored.end());
        EXPECT_EQ(editorCase.stored(*this), expectedStored) << "what is stored afterwards";
        // Left out when the input was kept, because that answer saves the editor's content over
        // the changed record. After the other two the change must still be there.
        if (!deleted && answer != Answer::keepInput)
            EXPECT_EQ(editorCase.changedValue(*this), editorCase.changed) << "the change elsewhere stands";
        // An editor that was hidden but not destroyed must have let go of its input too, or
        // closing the window would still ask about it.
        if (!staysOpen)
            EXPECT_FALSE(editor && UnsavedChangesGuard::holdsInput(editor)) << "nothing left to ask about";
    }
};

// Holds only plain values, the case by its name, so that rows can be listed before any test runs.
// The functions of the case are fetched again when the row is run.
struct TableRow
{
    QString kind;
    bool deleted;
    Elsewhere where;
    Answer answer;
};

QString runName(const TableRow& run)
{
    // For example: client deleted in another window: Als neu speichern. The four parts together
    // tell each row from every other, which the test names made from this need.
    return run.kind + (run.deleted ? QStringLiteral(" deleted in ") : QStringLiteral(" changed in "))
        + (run.where == Elsewhere::otherWindow ? QStringLiteral("another window: ") : QStringLiteral("another process: "))
        + QString::fromUtf8(answerNamed(run.answer));
}

QList<TableRow> runsOf(const EditorCase& editorCase)
{
    // A case with a deletion gives five rows for each side, two answers to a deletion and three to
    // a change, so ten in all. The company gives only two for each side. Eight full cases and the
    // company make 84 rows.
    QList<TableRow> runs;
    for (const Elsewhere where : { Elsewhere::otherWindow, Elsewhere::otherProcess }) {
        // An empty function means that the record cannot be deleted, as with the main company, and
        // the deletion rows fall away.
        if (editorCase.deletion) {
            // Keeping the input is no answer here: there is no stored record left to save it over,
            // and the banner hides that button.
            for (const Answer answer : { Answer::saveAsNew, Answer::discard })
                runs.append({ editorCase.kind, true, where, answer });
        }
        for (const Answer answer : { Answer::saveAsNew, Answer::keepInput, Answer::discard }) {
            if (answer != Answer::saveAsNew || editorCase.savesAsNew)
                runs.append({ editorCase.kind, false, where, answer });
        }
    }
    return runs;
}

} // namespace

// Each case runs in a fresh store and application, so that what one left cannot help the next.
class RecordElsewhereTable : public RecordElsewhereRun, public testing::WithParamInterface<TableRow>
{
};

TEST_P(RecordElsewhereTable, TheEditorStaysWithTheInputAndEachWayOnDoesWhatItSays)
{
    const TableRow& row = GetParam();
    // The kinds are distinct, so exactly one case matches. The others are only built as functions
    // and leave the store untouched.
    for (const EditorCase& editorCase : editorCases()) {
        if (editorCase.kind == row.kind)
            answerOnce(editorCase, row.deleted, row.where, row.answer);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, RecordElsewhereTable,
    testing::ValuesIn([] {
        // Runs while the tests are being registered, when there is no application or store yet.
        // The list of cases must therefore stay free of anything that needs them outside its
        // functions.
        std::vector<TableRow> all;
        for (const EditorCase& editorCase : editorCases()) {
            for (const TableRow& run : runsOf(editorCase))
                all.push_back(run);
        }
        return all;
    }()),
    [](const testing::TestParamInfo<TableRow>& info) {
        QString name = runName(info.param);
        for (QChar& c : name) {
            // Test names may hold only ASCII letters, digits and underscores. The client example
            // becomes client_deleted_in_another_window__Als_neu_speichern, with two underscores
            // for the colon and the space after it.
            if (!c.isLetterOrNumber() || c.unicode() > 127)
                c = QLatin1Char('_');
        }
        return name.toStdString();
    });

// "Als neu speichern" in the detail's editor of a draft moved to the trash or deleted in another window:
// the screen goes on with the new draft the input went into, not with the draft that went.
struct ShownDraft
{
    // Values copied out of the detail, so the checks do not depend on the shown record staying in
    // place.
    QUuid id;
    QString headerNote;
    // Also true for a draft that no longer exists, not just for one in the trash.
    bool trashed = false;
};

// Gives nothing as long as the detail is not ready to be judged, so the caller can poll with it
// until the screen has settled.
std::optional<ShownDraft> shownDraft(const QString& kind, QWidget* window)
{
    if (kind == QStringLiteral("invoice")) {
        auto* detail = RecordElsewhere::shown<InvoiceDetailView>(window);
        if (!detail || !detail->isVisible())
            return std::nullopt;
        return ShownDraft { detail->invoice().id(), detail->invoice().headerNote().value_or(QString()),
            detail->isGoneOrTrashed() };
    }
    auto* detail = RecordElsewhere::shown<QuoteDetailView>(window);
    // A quote detail that is still editing does not count: its draft is read only once it is back
    // to showing.
    if (!detail || !detail->isVisible() || detail->isEditing())
        return std::nullopt;
    const Quote& quote = detail->quote();
    return ShownDraft { quote.id(), quote.headerNote().value_or(QString()), !quote.isValid() || quote.isTrashed() };
}

TEST_F(RecordElsewhereRun, TheDetailShowsTheNewDraftAfterTheInputIsSavedAsNew)
{
    for (const bool trashed : { true, false }) {
        SCOPED_TRACE(trashed ? "trashed elsewhere" : "deleted elsewhere");
        for (const EditorCase& editorCase : editorCases()) {
            if (editorCase.kind != QStringLiteral("invoice") && editorCase.kind != QStringLiteral("quote"))
                continue;
            SCOPED_TRACE(editorCase.kind.toStdString());
            ManagedObject* record = nullptr;
            QPointer<QWidget> editor = openTyped(editorCase, record);
            ASSERT_TRUE(editor);
            // Kept apart from the editor, which goes with the save, while the window is still
            // needed to find the detail.
            QPointer<QWidget> window = editor->window();
            StoredRecordNotice* notice = StoredRecordNotice::of(editor);
            ASSERT_NE(notice, nullptr);
            const bool invoice = editorCase.kind == QStringLiteral("invoice");
            // Copied before the write, because the record may not be read any more once it has
            // been deleted.
            const QUuid original = invoice ? static_cast<Invoice*>(record)->id() : static_cast<Quote*>(record)->id();
            // The windows share the view context: the other window's save is a save of it.
            if (trashed) {
                // Moving to the trash is a change of the record and no deletion: it stays stored
                // with the time set. The banner has to come up in this case as well.
                if (invoice)
                    static_cast<Invoice*>(record)->setTrashedAt(Date::now());
                else
                    static_cast<Quote*>(record)->setTrashedAt(Date::now());
                ASSERT_SAVED(view());
            } else
                write(deleting(*record), Elsewhere::otherWindow);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return editor && notice->isVisible(); }, 10000));
            ASSERT_TRUE(notice->saveAsNewButton()->isVisible());
            notice->saveAsNewButton()->click();
            if (editorCase.confirm)
                editorCase.confirm(editor);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor || !editor->isVisible(); }, 10000));
            TestSupport::deliverQueued();
            std::optional<ShownDraft> shown;
            // The window is tested first, then each poll takes a fresh look at the detail and
            // keeps the result for the checks below.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return window && (shown = shownDraft(editorCase.kind, window)); }))
                << "the detail stays";
            // The header note alone would not do: the ID tells whether the detail moved on to the
            // new draft or shows the input over the old one.
            EXPECT_NE(shown->id, original) << "the screen still shows the draft that went";
            EXPECT_EQ(shown->headerNote, editorCase.typed);
            EXPECT_FALSE(shown->trashed) << "the new draft shows as the trashed original";
            // Each round opens its own window on the same store. The drafts of earlier rounds stay
            // stored, which is why this test goes by the shown draft and not by the list of stored
            // values.
            deleteOpenWindows();
        }
    }
}

// After a save the user goes on from where the editor was opened: its detail's "Bearbeiten", never
// the "Löschen" that stands first in the bar.
TEST_F(RecordElsewhereRun, AfterASaveTheFocusIsOnTheDetailsEditAction)
{
    for (const EditorCase& editorCase : editorCases()) {
        // Limited to the editors that lie in a detail with an edit action to which the focus can
        // return.
        if (editorCase.kind != QStringLiteral("invoice") && editorCase.kind != QStringLiteral("quote")
            && editorCase.kind != QStringLiteral("expense"))
            continue;
        SCOPED_TRACE(editorCase.kind.toStdString());
        ManagedObject* record = nullptr;
        const QPointer<QWidget> editor = openTyped(editorCase, record);
        // The window has to be active, since the application has a focus widget only while one of
        // its windows has the keyboard.
        ASSERT_TRUE(editor && activate(editor->window()));
        const QPointer<QWidget> window = editor->window();
        // Saves by the keyboard shortcut and not by a button, so no click moves the focus before
        // the save.
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        if (editorCase.confirm)
            editorCase.confirm(editor);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor || !editor->isVisible(); }, 10000));
        TestSupport::deliverQueued();
        // Activated again because an alert answered on the way may have taken the activation from
        // the window.
        ASSERT_TRUE(activate(window));
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            const QWidget* focus = QApplication::focusWidget();
            // The edit buttons of the details bear one of these two names, and either is right.
            // The delete action would fail here.
            return focus && focus->isVisible()
                && (focus->objectName() == QLatin1String("edit") || focus->objectName() == QLatin1String("editQuote"));
        })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        // One value is enough to expect, as each kind has a single record in this test.
        EXPECT_EQ(editorCase.stored(*this), QStringList { editorCase.typed }) << "the save stored the input";
        deleteOpenWindows();
    }
}

// A further company is deleted elsewhere while its profile, in the settings' section that follows the
// active company, holds typed input: the form keeps the input and says so; there is no second profile
// to save it into, so it is discarded, and the section then follows the active company again: the
// main company, as the settings window is the only one open.
TEST_F(RecordElsewhereRun, AFurtherCompanyDeletedElsewhereKeepsItsProfilesInputUntilDiscarded)
{
    for (const Elsewhere where : { Elsewhere::otherWindow, Elsewhere::otherProcess }) {
        SCOPED_TRACE(where == Elsewhere::otherWindow ? "another window" : "another process");
        // A new company for each round, since the round before deleted its own.
        AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
        other->setStreet(QStringLiteral("Hafenstraße 3"));
        ASSERT_SAVED(view());
        // Holds the company by its ID, so it can still be compared and passed on after the record
        // is gone.
        const CompanyScope scope = CompanyScope::additional(other->id());
        // Selected before the settings are opened, as the section shows the profile of whichever
        // company is active.
        m_company->select(scope, view());
        auto* form = settingsScreen<CompanyProfileView>(QStringLiteral("companyProfile"));
        ASSERT_NE(form, nullptr);
        // The settings may still show another company or an unloaded form. Input is typed only
        // once this company's values are in place, so that loading cannot replace it.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return form->scope() == scope && form->form().isLoaded(); }));
        form->form().edit([](CompanyProfileForm::Values& values) { values.street = QStringLiteral("Kaiserstraße 9"); });
        StoredRecordNotice* notice = StoredRecordNotice::of(form);
        ASSERT_NE(notice, nullptr) << "the section's guard installed the banner";

        // Within the application a company is deleted through the directory and not as a bare
        // record. The other process removes the record itself, so the form has to cope with both.
        if (where == Elsewhere::otherWindow)
            ASSERT_TRUE(CompanyDirectory::deleteCompany(scope, view()).ok());
        else
            ASSERT_TRUE(runInAnotherProcess(QStringLiteral(STORE_WRITER_PATH), m_dir.filePath(QStringLiteral("Tallwick.sqlite")),
                { QStringLiteral("delete-record"), QStringLiteral("AdditionalCompany"), recordID(*other) }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return notice->isVisible(); }, 10000));
        TestSupport::deliverQueued();
        EXPECT_EQ(notice->messageLabel()->text(), expected("deleted", where, QStringLiteral("company")));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->form().values().street, QStringLiteral("Kaiserstraße 9")) << "the input stays";
        EXPECT_TRUE(form->form().hasUnsavedChanges());
        // Both other buttons are hidden, which leaves discarding as the only answer.
        EXPECT_FALSE(notice->saveAsNewButton()->isVisible()) << "no second profile to save it into";
        EXPECT_FALSE(notice->keepInputButton()->isVisible());

        notice->discardButton()->click();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !notice->isVisible(); }));
        EXPECT_FALSE(form->form().hasUnsavedChanges()) << "nothing left to ask about";
        // Only rules out the typed street here. Which values replace it is checked further down,
        // once the section has moved to the main company.
        EXPECT_NE(form->form().values().street, QStringLiteral("Kaiserstraße 9"));
        EXPECT_TRUE(form->isVisible()) << "the section stays, following the active company";
        // The deleted company is no longer the active one: the window works in the main company.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return m_company->scope().isMain(); }));
        // The active company changes first and the form loads after it, so the street is compared
        // only when the form has both the new scope and its values.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return form->scope().isMain() && form->form().isLoaded(); }));
        EXPECT_EQ(form->form().values().street, main()->street()) << "the form shows the main company";
    }
}
