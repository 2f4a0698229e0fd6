// The supplier detail's content: header figures, the cards and their conditions, labels by the
// company's country, the expense rows, and the trash request with its second check.
#include "partners/SupplierDetailModel.h"

#include "SupplierFixture.h"
#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include <QSignalSpy>

namespace {

using Row = SupplierDetailModel::InfoRow;

// Puts a SupplierDetailModel on top of records in a test store and compares the texts and rows it
// returns with expected values. The records come from the base fixture, whose supplier() and
// expense() only insert into view(); ASSERT_SAVED writes them out. The helpers reduce rows to one
// column, so a whole list fits into one expectation. The later tests keep one model alive while
// records change beneath it and check that its getters answer with the new state. The failed-save
// test also reads the alerts in m_alerts, which arrive only once the event loop has run.
class SupplierDetailModelTest : public SupplierFixture
{
protected:
    // Inserts the profile into view() without saving it. The country is set exactly as given, so
    // callers can pass lower case to check that the spelling makes no difference.
    CompanyProfile* company(const QString& country)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Bäckerei Korn GmbH"));
        profile->setCountry(country);
        return profile;
    }

    // Keeps the order of the rows, so comparing the result checks the sequence of the labels as
    // well as their presence.
    QStringList labels(const QList<Row>& rows)
    {
        QStringList result;
        for (const Row& row : rows)
            result.append(row.label);
        return result;
    }

    // Asks the model for its rows on each call, so the same model can be compared before and after
    // a change.
    QStringList numbers(const SupplierDetailModel& model)
    {
        QStringList result;
        for (const SupplierDetailModel::ExpenseRow& row : model.expenseRows())
            result.append(row.number);
        return result;
    }
};

TEST_F(SupplierDetailModelTest, SupplierWithOnlyANameShowsPlaceholdersAndNoOptionalCards)
{
    // The name is set with spaces at both ends, and the title is expected without them.
    Supplier* bare = supplier(QStringLiteral("  Kunz GmbH "));
    ASSERT_SAVED(view());
    SupplierDetailModel model(*bare, nullptr);

    EXPECT_EQ(model.title(), QStringLiteral("Kunz GmbH"));
    EXPECT_FALSE(model.address());
    EXPECT_TRUE(model.contactRows().isEmpty());
    EXPECT_TRUE(model.taxAndBankRows().isEmpty());
    EXPECT_TRUE(model.defaultRows().isEmpty());
    EXPECT_FALSE(model.note());
    // The count is a text even without expenses, while total and open are absent instead of
    // showing a formatted zero. The section title likewise leaves out the number in brackets.
    EXPECT_EQ(model.countText(), QStringLiteral("0"));
    EXPECT_FALSE(model.totalText());
    EXPECT_FALSE(model.openText());
    EXPECT_EQ(model.expensesTitle(), QStringLiteral("Ausgaben"));
}

// Country codes are compared without regard to case: "de" against the company's "DE" adds no line,
// while "at" adds one, written in capitals as "AT".
TEST_F(SupplierDetailModelTest, AddressHasACountryLineOnlyForAnotherCountryThanTheCompanys)
{
    // The profile exists only in the store here; the model itself is constructed with a null
    // profile.
    company(QStringLiteral("DE"));
    const struct {
        QString country;
        QString expected;
    } cases[] = {
        {QStringLiteral("de"), QStringLiteral("Kunz GmbH\nHauptstr. 1\n10115 Berlin")},
        {QStringLiteral("at"), QStringLiteral("Kunz GmbH\nHauptstr. 1\n10115 Berlin\nAT")},
    };
    for (const auto& test : cases) {
        Supplier* record = supplier(QStringLiteral("Kunz GmbH"));
        record->setStreet(QStringLiteral("Hauptstr. 1"));
        record->setPostalCode(QStringLiteral("10115"));
        // The leading space must not reach the address: "10115" and " Berlin" have to join as
        // "10115 Berlin", with a single space.
        record->setCity(QStringLiteral(" Berlin"));
        record->setCountryCode(test.country);
        SupplierDetailModel model(*record, nullptr);
        // A missing address becomes an empty string, so the case fails with a readable difference
        // instead of reading an empty optional.
        EXPECT_EQ(model.address().value_or(QString()), test.expected) << qPrintable(test.country);
    }
}

// The IBAN is set in lower case with uneven gaps. The expected value has capitals and its 22
// characters regrouped from the left: five groups of four and a last one of two.
TEST_F(SupplierDetailModelTest, IdentifierLabelsFollowTheCompanysCountryAndIbanIsGrouped)
{
    const struct {
        QString country;
        QStringList labels;
    } cases[] = {
        {QStringLiteral("CH"), {QStringLiteral("MWST-Nr."), QStringLiteral("UID"), QStringLiteral("IBAN"), QStringLiteral("BIC")}},
        {QStringLiteral("fr"), {QStringLiteral("N° TVA intracommunautaire"), QStringLiteral("Numéro fiscal (SPI)"),
                                   QStringLiteral("IBAN"), QStringLiteral("BIC")}},
        {QString(), {QStringLiteral("USt-IdNr."), LocalizedStrings::text(QStringLiteral("Steuernummer")),
                         QStringLiteral("IBAN"), QStringLiteral("BIC")}},
    };
    for (const auto& test : cases) {
        // An empty country stands for having no profile at all. The model then gets a null pointer
        // and is expected to use the German labels.
        CompanyProfile* profile = test.country.isEmpty() ? nullptr : company(test.country);
        Supplier* record = supplier(QStringLiteral("Kunz GmbH"));
        record->setVatID(QStringLiteral(" DE123456789 "));
        record->setTaxNumber(QStringLiteral("12/345/67890"));
        record->setIban(QStringLiteral("de89 3704  0044 0532 0130 00"));
        record->setBic(QStringLiteral("COBADEFFXXX"));
        SupplierDetailModel model(*record, profile);
        const QList<Row> rows = model.taxAndBankRows();
        EXPECT_EQ(labels(rows), test.labels) << qPrintable(test.country);
        // Stops the test if a row is missing, because the lines below read rows by index.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].value, QStringLiteral("DE123456789"));
        EXPECT_EQ(rows[2].value, QStringLiteral("DE89 3704 0044 0532 0130 00"));
        EXPECT_TRUE(rows[2].isMono);
        // Takes this round's profile out of the store, so that profiles don't pile up from case to
        // case. It comes last because the model was built with this pointer.
        if (profile)
            view().deleteObject(profile);
    }
}

// Each default is judged on its own: an unknown category key or a term of 0 days drops only its
// own row, and with both the card has no rows.
TEST_F(SupplierDetailModelTest, DefaultsCardShowsOnlyRecognisedValues)
{
    // Taken from the list of known categories, so the test doesn't depend on how a particular key
    // is spelled.
    const QString category = ExpenseCategory::allCases().constFirst().rawValue();
    const struct {
        QString category;
        int term;
        QStringList labels;
    } cases[] = {
        {QStringLiteral("nonsense"), 0, {}},
        {QStringLiteral("nonsense"), 14, {QStringLiteral("Zahlungsziel")}},
        {category, 0, {QStringLiteral("Kategorie")}},
    };
    for (const auto& test : cases) {
        Supplier* record = supplier(QStringLiteral("Kunz GmbH"));
        record->setDefaultCategoryKey(test.category);
        record->setDefaultPaymentTermDays(test.term);
        SupplierDetailModel model(*record, nullptr);
        EXPECT_EQ(labels(model.defaultRows()), test.labels) << test.term;
    }
    // A new supplier without a category, so that the payment term is the first and only row and
    // constFirst() has something to return.
    Supplier* record = supplier(QStringLiteral("Kunz GmbH"));
    record->setDefaultPaymentTermDays(14);
    EXPECT_EQ(SupplierDetailModel(*record, nullptr).defaultRows().constFirst().value, QStringLiteral("14 Tage"));
}

// Credit notes count negative, paid expenses are left out of the open sum, and trashed ones are
// left out of everything.
TEST_F(SupplierDetailModelTest, HeaderFiguresSumGrossAndOpenOnceAtTheEnd)
{
    // In `total` and `open`, std::nullopt means that the text must be absent, which is different
    // from a formatted zero.
    struct Case {
        const char* name;
        QList<ExpenseValues> expenses;
        QString count;
        std::optional<QString> total;
        std::optional<QString> open;
    };
    // Fields not named keep the defaults of ExpenseValues: an open invoice in EUR. In the third
    // case the 70 USD raise the count to 3 but add to neither sum, so the total is 12.34 + 1 =
    // 13.34 and the open sum is 12.34, without the paid 1. The credit note has an empty status and
    // still counts as open.
    const QList<Case> cases = {
        {"all paid", {{.gross = 20, .status = QStringLiteral("paid")}, {.gross = 5, .status = QStringLiteral("paid")}},
            QStringLiteral("2"), CurrencyStore::format(25), std::nullopt},
        {"unpaid credit note alone", {{.gross = 30, .kind = QStringLiteral("creditNote"), .status = QString()}},
            QStringLiteral("1"), CurrencyStore::format(-30), CurrencyStore::format(-30)},
        {"foreign unconverted counts but adds nothing",
            {{.gross = 70, .currency = QStringLiteral("USD")}, {.gross = 12.34, .status = QStringLiteral("overdue")},
                {.gross = 1, .status = QStringLiteral("paid")}},
            QStringLiteral("3"), CurrencyStore::format(13.34), CurrencyStore::format(12.34)},
        {"only trashed", {{.gross = 9, .trashed = true}}, QStringLiteral("0"), std::nullopt, std::nullopt},
    };
    for (const Case& test : cases) {
        // Each case gets its own supplier, so expenses left over from earlier cases can't enter
        // its figures.
        Supplier* owner = supplier(QString::fromLatin1(test.name));
        for (const ExpenseValues& values : test.expenses)
            expense(owner, values);
        // Nothing has been saved at this point, so the figures must include records that are still
        // pending in the view.
        SupplierDetailModel model(*owner, nullptr);
        EXPECT_EQ(model.countText(), test.count) << test.name;
        EXPECT_EQ(model.totalText(), test.total) << test.name;
        EXPECT_EQ(model.openText(), test.open) << test.name;
    }
}

// The list shows at most eight rows, sorted by invoice date and then by creation time, until
// showAllExpenses() lifts the limit.
TEST_F(SupplierDetailModelTest, ExpensesNewestFirstEightUntilAllAreAskedFor)
{
    Supplier* owner = supplier(QStringLiteral("Kunz GmbH"));
    // The number repeats the day, so the expected order can be read straight from the numbers: R-8
    // is the newest, R-1 the oldest.
    for (int day = 1; day <= 8; ++day)
        expense(owner, {.gross = 1, .day = day})->setSupplierInvoiceNumber(QStringLiteral("R-%1").arg(day));
    ASSERT_SAVED(view());
    SupplierDetailModel model(*owner, nullptr);
    EXPECT_EQ(model.expenseRows().size(), 8);
    // Exactly eight expenses still fit, so there is nothing more to offer; the text appears from
    // the ninth on.
    EXPECT_FALSE(model.showAllText());

    // Same invoice date as R-8 but created later: comes first.
    Expense* later = expense(owner, {.gross = 1, .day = 8});
    later->setSupplierInvoiceNumber(QStringLiteral("R-8b"));
    // Set a minute ahead, so that the tie on the invoice date doesn't depend on how quickly the
    // records were inserted.
    later->setCreatedAt(Date::fromUnixSeconds(Date::now().toDateTime().toSecsSinceEpoch() + 60));
    ASSERT_SAVED(view());
    // Nine expenses but eight rows: R-8b enters at the top and pushes R-1 out at the bottom.
    EXPECT_EQ(numbers(model), QStringList({QStringLiteral("R-8b"), QStringLiteral("R-8"), QStringLiteral("R-7"),
                                  QStringLiteral("R-6"), QStringLiteral("R-5"), QStringLiteral("R-4"),
                                  QStringLiteral("R-3"), QStringLiteral("R-2")}));
    EXPECT_EQ(model.showAllText(), QStringLiteral("Alle 9 anzeigen"));
    EXPECT_EQ(model.expensesTitle(), QStringLiteral("Ausgaben (9)"));

    model.showAllExpenses();
    EXPECT_EQ(numbers(model).size(), 9);
    EXPECT_EQ(numbers(model).last(), QStringLiteral("R-1"));
    EXPECT_FALSE(model.showAllText());

    // It stays open for the life of the screen, also when expenses leave and come back.
    later->setTrashedAt(Date::now());
    // With R-8b in the trash eight expenses are left, few enough for the short list. Saving here
    // takes the model through that state before the count rises again, which would expose a limit
    // that comes back.
    ASSERT_SAVED(view());
    later->setTrashedAt(std::nullopt);
    expense(owner, {.gross = 1, .day = 20});
    ASSERT_SAVED(view());
    // The eight original expenses, the restored R-8b and the new one of day 20.
    EXPECT_EQ(numbers(model).size(), 10);
    EXPECT_FALSE(model.expenseRows().last().hasDivider);
    EXPECT_TRUE(model.expenseRows().first().hasDivider);
}

// The supplier's number comes before the internal one, and a number of spaces counts as missing.
// The second text is the category if it is known, otherwise the document kind, and for an empty
// kind the first kind in the list.
TEST_F(SupplierDetailModelTest, RowTextsFallBackToOhneNummerAndTheDocumentKind)
{
    Supplier* owner = supplier(QStringLiteral("Kunz GmbH"));
    const QString category = ExpenseCategory::allCases().constFirst().rawValue();
    // The last kind is used because the first is also the fallback; this way a stored kind can be
    // told from a missing one.
    const QString receipt = ExpenseDocumentKind::allCases().last().rawValue();
    const struct {
        std::optional<QString> supplierNumber;
        std::optional<QString> internalNumber;
        std::optional<QString> category;
        QString kind;
        QString number;
        QString kindText;
    } cases[] = {
        {QStringLiteral(" RE-7 "), QStringLiteral("A-1"), category, receipt, QStringLiteral("RE-7"),
            ExpenseCategory::allCases().constFirst().localizedName()},
        {QStringLiteral("  "), QStringLiteral(" A-2"), QStringLiteral("unknown"), receipt, QStringLiteral("A-2"),
            ExpenseDocumentKind::allCases().last().localizedName()},
        {std::nullopt, QStringLiteral(" "), std::nullopt, QString(), QStringLiteral("Ohne Nummer"),
            ExpenseDocumentKind::allCases().constFirst().localizedName()},
    };
    for (const auto& test : cases) {
        // Day 4 is counted from 1 March 2026, which gives the 5 March expected below.
        Expense* record = expense(owner, {.gross = 12.5, .day = 4});
        record->setSupplierInvoiceNumber(test.supplierNumber);
        record->setInternalNumber(test.internalNumber);
        record->setCategoryKey(test.category);
        record->setDocumentKindRaw(test.kind);
        const SupplierDetailModel::ExpenseRow row = SupplierDetailModel::rowFor(*record, QStringLiteral("EUR"));
        EXPECT_EQ(row.number, test.number);
        EXPECT_EQ(row.kind, test.kindText);
        EXPECT_EQ(row.date, QStringLiteral("05.03.2026"));
    }
    Expense* foreign = expense(owner, {.gross = 70, .kind = QStringLiteral("creditNote"), .currency = QStringLiteral("USD")});
    // The amount keeps its own currency code when that differs from the one passed in, and a
    // credit note gets a minus sign.
    EXPECT_EQ(SupplierDetailModel::rowFor(*foreign, QStringLiteral("EUR")).amount, QStringLiteral("-70,00 USD"));
}

TEST_F(SupplierDetailModelTest, TrashIsRefusedBeforeTheDialogAndAgainWhenAnExpenseAppeared)
{
    Supplier* used = supplier(QStringLiteral("Kunz GmbH"));
    // The only expense is in the trash, yet it still has to block trashing its supplier.
    expense(used, {.gross = 3, .trashed = true});
    Supplier* free = supplier(QStringLiteral("Bauer KG"));
    ASSERT_SAVED(view());

    EXPECT_EQ(SupplierDetailModel(*used, nullptr).requestTrash(), SupplierDetailModel::TrashRequest::refused);

    SupplierDetailModel model(*free, nullptr);
    ASSERT_EQ(model.requestTrash(), SupplierDetailModel::TrashRequest::confirm);
    EXPECT_EQ(model.trashConfirmationMessage(),
        QStringLiteral("Der Lieferant „Bauer KG“ wird in den Papierkorb verschoben und kann dort 30 Tage lang "
                       "wiederhergestellt werden."));
    // The expense arrives between request and confirmation. The earlier `confirm` answer no longer
    // holds, so confirmTrash() has to check again and leave the supplier untouched.
    expense(free, {.gross = 1});
    ASSERT_SAVED(view());
    EXPECT_EQ(model.confirmTrash(), SupplierTrashing::Outcome::refused);
    EXPECT_FALSE(free->trashedAt().has_value());
    EXPECT_FALSE(model.isGone());
}

TEST_F(SupplierDetailModelTest, TrashSucceedsOrRollsBackOnAFailedSave)
{
    Supplier* free = supplier(QStringLiteral("Bauer KG"));
    ASSERT_SAVED(view());
    SupplierDetailModel model(*free, nullptr);

    // Has to come after the supplier was saved: it leaves a forbidden lock change pending in the
    // view, and any save from then on is refused.
    makeNextSaveFail();
    EXPECT_EQ(model.confirmTrash(), SupplierTrashing::Outcome::failed);
    // The alert is posted, not shown directly, so m_alerts stays empty until the events are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(free->trashedAt().has_value());
    EXPECT_FALSE(model.isGone());
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts[0].first, QStringLiteral("Speichern fehlgeschlagen"));

    // Discards the lock change if it is still pending; otherwise the second attempt would be
    // refused as well.
    view().rollback();
    EXPECT_EQ(model.confirmTrash(), SupplierTrashing::Outcome::trashed);
    EXPECT_TRUE(model.isGone());
}

TEST_F(SupplierDetailModelTest, ChangesOfTheSupplierOrItsExpensesAreSignalled)
{
    Supplier* owner = supplier(QStringLiteral("Kunz GmbH"));
    ASSERT_SAVED(view());
    SupplierDetailModel model(*owner, nullptr);
    // Created after the first save, so that only later changes are counted.
    QSignalSpy changed(&model, &SupplierDetailModel::changed);

    expense(owner, {.gross = 5});
    ASSERT_SAVED(view());
    // At least one signal is required, not an exact number, since one save may be reported more
    // than once.
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(model.countText(), QStringLiteral("1"));

    changed.clear();
    owner->setTrashedAt(Date::now());
    // Delivers the change without saving. The model must report a supplier trashed elsewhere at
    // this stage, not just after confirmTrash() or a save.
    view().processPendingChanges();
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(model.isGone());
}

} // namespace
