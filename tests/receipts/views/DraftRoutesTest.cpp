// One route from a draft to an expense: every expense a batch makes from a received file is, field by field, the
// one the editor saves from the same file (its review stamp, its number and its own times apart), for every EN
// 16931 example invoice and for receipt drafts of each kind.
#include "../ReceiptTestFiles.h"

#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/intake/ReceiptBatchCreation.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Midday keeps the calendar day clear of both midnights, so a shift of a few hours leaves the day
// as written.
Date noon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0)));
}

// Receipt drafts of each kind the analysis gives: a gross alone, printed lines, a small business, a foreign
// currency with its amount in the company's, a supplier already known, paid with a due date.
QList<std::pair<QString, ReceiptRecognitionDraft>> receiptDrafts()
{
    QList<std::pair<QString, ReceiptRecognitionDraft>> drafts;
    // The draft names no rate and no VAT line, so whatever the expense says about VAT has to be
    // worked out by both routes alike. It is paid, but without a payment date.
    ReceiptRecognitionDraft grossOnly;
    grossOnly.sellerName = QStringLiteral("Tankstelle Nord");
    grossOnly.gross = Murello::Decimal::parse(QStringLiteral("39.35"));
    grossOnly.invoiceDate = noon(2024, 5, 2);
    grossOnly.documentKind = ExpenseDocumentKind::receipt;
    grossOnly.paymentMethod = ExpensePaymentMethod::card;
    grossOnly.isPaid = true;
    drafts.append({ QStringLiteral("gross alone"), grossOnly });

    ReceiptRecognitionDraft printed;
    printed.sellerName = QStringLiteral("Frischmarkt Lindner");
    printed.gross = Murello::Decimal::parse(QStringLiteral("24.23"));
    // The lines meet the gross exactly: 1733 + 121 + 478 + 91 = 2423 cents. The VAT is rounded per
    // line, 121.31 to 121 and 90.82 to 91.
    printed.vatLines
        = { DraftVATLine { .rate = 0.07, .netCents = 1733, .vatCents = 121, .category = QStringLiteral("S") },
              DraftVATLine { .rate = 0.19, .netCents = 478, .vatCents = 91, .category = QStringLiteral("S") } };
    printed.amountsAreConsistent = true;
    printed.invoiceDate = noon(2020, 3, 2);
    printed.documentKind = ExpenseDocumentKind::receipt;
    drafts.append({ QStringLiteral("printed lines"), printed });

    ReceiptRecognitionDraft smallBusiness;
    smallBusiness.sellerName = QStringLiteral("Atelier Rosa Wendt");
    smallBusiness.gross = Murello::Decimal::parse(QStringLiteral("180.00"));
    // The hint takes the place of VAT lines. IBAN, number and due date are set only to see that
    // both routes carry them over.
    smallBusiness.taxHint = ReceiptTaxHint::smallBusiness;
    smallBusiness.number = QStringLiteral("2024-17");
    smallBusiness.iban = QStringLiteral("DE02120300000000202051");
    smallBusiness.dueDate = noon(2024, 6, 14);
    drafts.append({ QStringLiteral("small business"), smallBusiness });

    ReceiptRecognitionDraft foreign;
    foreign.sellerName = QStringLiteral("Velowerk Bern GmbH");
    foreign.gross = Murello::Decimal::parse(QStringLiteral("324.30"));
    foreign.currencyCode = QStringLiteral("CHF");
    foreign.otherCurrencyCode = QStringLiteral("EUR");
    // The third decimal falls on half a cent, so a route that rounds differently from the other,
    // or at another step, shows up as a difference. The line itself is even: 8.1 % of 300.00 is
    // 24.30, together 324.30.
    foreign.otherCurrencyAmount = Murello::Decimal::parse(QStringLiteral("331.995"));
    foreign.sellerVATID = QStringLiteral("CHE-123.456.788 MWST");
    foreign.vatLines
        = { DraftVATLine { .rate = 0.081, .netCents = 30000, .vatCents = 2430, .category = QStringLiteral("S") } };
    drafts.append({ QStringLiteral("foreign currency"), foreign });

    ReceiptRecognitionDraft known;
    // Name and VAT ID equal those of the supplier that SetUp stores; change them in both places,
    // or this draft turns into one from an unknown supplier.
    known.sellerName = QStringLiteral("Bauer Druck KG");
    known.sellerVATID = QStringLiteral("DE129273398");
    known.gross = Murello::Decimal::parse(QStringLiteral("238.00"));
    known.vatLines
        = { DraftVATLine { .rate = 0.19, .netCents = 20000, .vatCents = 3800, .category = QStringLiteral("S") } };
    known.number = QStringLiteral("BD-78");
    drafts.append({ QStringLiteral("known supplier"), known });

    // Neither a gross nor lines: both routes have to make an expense from a seller and a date, and
    // the same one.
    ReceiptRecognitionDraft noTotal;
    noTotal.sellerName = QStringLiteral("Drogerie am Markt");
    noTotal.invoiceDate = noon(2024, 3, 14);
    drafts.append({ QStringLiteral("no total"), noTotal });
    return drafts;
}

// The company the files come to: a German one, and a Swiss one whose currency and rates are not the form's own
// defaults.
class DraftRoutes : public StoreTest, public testing::WithParamInterface<const char*>
{
protected:
    // The parameter is a country code. It sets the country, the tax region and a VAT ID of the
    // matching form, so every test runs once for each company.
    void SetUp() override
    {
        StoreTest::SetUp();
        const QString country = QString::fromLatin1(GetParam());
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Muster Design GmbH"));
        m_company->setVatID(
            country == QLatin1String("CH") ? QStringLiteral("CHE-116.281.710 MWST") : QStringLiteral("DE111222333"));
        m_company->setCountry(country);
        m_company->setTaxRegionRaw(country);
        auto* known = view().insert<Supplier>();
        known->setName(QStringLiteral("Bauer Druck KG"));
        known->setVatID(QStringLiteral("DE129273398"));
        // The term is a value that no draft carries, so it can reach an expense only through the
        // stored supplier.
        known->setDefaultPaymentTermDays(21);
        ASSERT_SAVED(view());
    }
    // The order matters. The editors work on the store's context and go first, then the pool
    // finishes its running work, then results already queued are delivered, and only after that is
    // the store taken down.
    void TearDown() override
    {
        m_windows.clear();
        QThreadPool::globalInstance()->waitForDone();
        TestSupport::deliverQueued();
        StoreTest::TearDown();
    }

    // Turns the callback of the batch into a return value by waiting for it. Null stands for a
    // batch that did not finish or did not make exactly one expense, and expectSame reports it
    // under the draft's name.
    Expense* viaBatch(const PendingOriginal& file)
    {
        ReceiptBatchSettings settings;
        settings.context = &view();
        settings.company = m_company;
        settings.companies = { m_company };
        // Empty until the callback has run, which tells a batch still at work from one that ended
        // without an expense.
        std::optional<ReceiptBatchOutcome> outcome;
        ReceiptBatchCreation::createExpenses(
            { file }, settings, {}, [&](ReceiptBatchOutcome done) { outcome = std::move(done); });
        TestSupport::waitUntil([&] { return outcome.has_value(); });
        if (!outcome || outcome->expenseIDs.size() != 1)
            return nullptr;
        return static_cast<Expense*>(view().existingObject(outcome->expenseIDs.first()).valueOr(nullptr));
    }

    // The editor a received file opens, saved as it was filled; the new supplier it offers is not made, as a
    // batch makes none.
    Expense* viaEditor(const PendingOriginal& file)
    {
        ExpenseEditorView::Environment environment;
        environment.currentProfile = m_company;
        ExpenseEditorView::Inputs inputs;
        inputs.incomingFile = file;
        inputs.onDismiss = [] {};
        std::optional<QUuid> saved;
        // The editor hands out only the ID of what it saved. The expense is fetched again from the
        // context at the end, and without a call the result is null.
        inputs.onSave = [&saved](const QUuid& id) { saved = id; };
        auto window = std::make_unique<QWidget>();
        // Adding the editor to the window's layout makes it a child of the window, so the window's
        // unique_ptr also owns the editor.
        auto* editor = new ExpenseEditorView(view(), std::move(environment), std::move(inputs));
        (new QVBoxLayout(window.get()))->addWidget(editor);
        window->resize(1100, 780);
        window->show();
        // The form is filled during loading. Saving earlier, or changing the supplier switch
        // earlier, would act on a form that is not complete.
        TestSupport::waitUntil([editor] { return editor->didLoad(); });
        editor->form().setCreatesSupplierOnSave(false);
        // The ID is read right after this call with no further waiting, so the test relies on
        // onSave having run by the time save returns.
        editor->save();
        // The window is kept until TearDown instead of being destroyed here, so the editor
        // outlives the comparison.
        m_windows.push_back(std::move(window));
        return saved ? Expense::fetch(*saved, view()) : nullptr;
    }

    // Every value of the expense but its identity, times, review stamp and number, and its supplier by name.
    static QVariantMap values(const Expense& expense)
    {
        // The keys come from the entity description, so an attribute added to the model later is
        // compared without a change here. One that must differ between the routes has to join the
        // exceptions below.
        QStringList keys;
        for (const PropertyDescription* attribute : Expense::entityDescription().attributes()) {
            if (!QStringList { QStringLiteral("id"), QStringLiteral("createdAt"), QStringLiteral("updatedAt"),
                    QStringLiteral("reviewedAt"), QStringLiteral("internalNumber") }
                     .contains(attribute->name))
                keys.append(attribute->name);
        }
        QVariantMap map = expense.dictionaryWithValues(keys);
        // The supplier is a relation and not an attribute, so it is added by hand. The placeholder
        // keeps an expense without a supplier apart from one whose supplier has an empty name.
        map.insert(
            QStringLiteral("supplier"), expense.supplier() ? expense.supplier()->name() : QStringLiteral("(keiner)"));
        const ExpenseDocument* original = expense.originalDocument();
        // The original is compared by its hash. A missing original and one without a hash both
        // give an empty string and count as equal.
        map.insert(QStringLiteral("original"), original ? original->sha256().value_or(QString()) : QString());
        return map;
    }

    // A failed assertion leaves only this function, so the calling loop goes on with the next
    // file. Both maps are built from the same keys, so walking through the editor's map covers the
    // batch's as well.
    static void expectSame(const Expense* batch, const Expense* editor, const QString& name)
    {
        ASSERT_NE(batch, nullptr) << qPrintable(name);
        ASSERT_NE(editor, nullptr) << qPrintable(name);
        const QVariantMap fromBatch = values(*batch);
        const QVariantMap fromEditor = values(*editor);
        for (auto it = fromEditor.cbegin(); it != fromEditor.cend(); ++it)
            EXPECT_EQ(fromBatch.value(it.key()), it.value()) << qPrintable(name) << ": " << qPrintable(it.key());
        // The review stamp is left out of the compared values, so it is checked here on its own:
        // the batch must not set it.
        EXPECT_FALSE(batch->reviewedAt()) << qPrintable(name) << ": the batch's expense waits for its review";
    }

    CompanyProfile* m_company = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

} // namespace

TEST_P(DraftRoutes, EveryEInvoiceBecomesTheExpenseTheEditorSavesFromIt)
{
    const QStringList invoices = ReceiptTestFiles::exampleInvoices();
    // Without a lower bound, an empty or misplaced example folder would let the loop run zero
    // times and the test pass.
    ASSERT_GE(invoices.size(), 10);
    ReceiptFileLoader::Reading reading;
    reading.recognizes = false;
    for (const QString& path : invoices) {
        const QByteArray bytes = ReceiptTestFiles::readFile(path);
        ReceiptFileLoader::Loaded loaded = ReceiptFileLoader::makePendingOriginal(
            bytes, QFileInfo(path).fileName(), std::nullopt, std::nullopt, reading);
        ASSERT_TRUE(loaded.ok()) << qPrintable(path);
        const PendingOriginal file = std::move(loaded).value();
        // A file that loads without its invoice data would still give two comparable expenses, but
        // not by the path this test is about.
        ASSERT_TRUE(file.eInvoice) << qPrintable(path);
        // C++ does not fix the order in which arguments are evaluated, so either route may run
        // first. Both save into the same store, and the second works beside the expense of the
        // first.
        expectSame(viaBatch(file), viaEditor(file), QFileInfo(path).fileName());
    }
}

TEST_P(DraftRoutes, EveryReceiptDraftBecomesTheExpenseTheEditorSavesFromIt)
{
    int index = 0;
    for (const auto& [name, draft] : receiptDrafts()) {
        ++index;
        // The index makes the bytes of each file differ, and with them the hash. The content is
        // only a PDF header with a word behind it; what counts as read is the draft assigned
        // below.
        PendingOriginal file = PendingOriginal::inMemory(QByteArray("%PDF-1.4 Beleg ") + QByteArray::number(index),
            QStringLiteral("Beleg %1.pdf").arg(index), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
        file.recognition = draft;
        expectSame(viaBatch(file), viaEditor(file), name);
    }
}

// Runs both tests for each of the two countries; SetUp reads the code through GetParam.
INSTANTIATE_TEST_SUITE_P(Companies, DraftRoutes, testing::Values("DE", "CH"));
