// The change history as the expense detail shows it, read from rows the recorder wrote.
#include "expenses/ExpenseChangeFormatter.h"

#include "model/Expense.h"
#include "model/ExpenseChange.h"
#include "model/ExpenseDocument.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// 2024-03-05 13:30:00 UTC.
const Date someMoment = Date::fromUnixSeconds(1709645400);

// Checks how stored change values turn into the texts of the history, first value by value and
// then for a whole expense. The value tests call the formatter directly with stored strings, a
// key, a currency and a country. The last test saves an expense several times in the store, so
// that its rows come from real saves, and reads them back through entries(). The active company
// country is state shared between tests, so the tests that format values set it first and the one
// that changes it puts it back.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// One stored value and the text it must be shown as.
struct ValueCase
{
    // The name of the changed field; it decides how the stored string is read.
    const char* key;
    // Empty when the field had no value at that moment.
    std::optional<QString> stored;
    QString currency;
    // Empty when nothing is to be shown, which differs from an empty text.
    std::optional<QString> shown;
};

} // namespace

TEST(ExpenseChangeFormatterValues, ShowStoredTextsInTheInterfacesForms)
{
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    // Half an hour before midnight UTC, so the local day can differ: in Berlin this moment is
    // already 06.03.2024. The expected text is computed in local time too, so the case holds in
    // any time zone.
    const QDateTime lateEvening = QDateTime::fromString(QStringLiteral("2024-03-05T23:30:00Z"), Qt::ISODate);
    // Text that cannot be read as the field's type comes back as stored ("viel", "gestern",
    // "later"), so no history is lost. Broken VAT lines are the exception and give no text. Flags
    // compare exactly: "true" is yes, while "TRUE" reads as no. The currency shapes the amount:
    // EUR takes a comma and a trailing sign, CHF a point and a leading code.
    const QList<ValueCase> cases = {
        { "grossTotal", QStringLiteral("119.00"), QStringLiteral("EUR"), QStringLiteral("119,00\u00a0€") },
        { "grossInBaseCurrencyValue", QStringLiteral("119.00"), QStringLiteral("CHF"),
            QStringLiteral("CHF\u00a0119.00") },
        { "grossTotal", QStringLiteral("viel"), QStringLiteral("EUR"), QStringLiteral("viel") },
        { "invoiceDate", QStringLiteral("2024-03-05T23:30:00Z"), QStringLiteral("EUR"),
            lateEvening.toLocalTime().date().toString(QStringLiteral("dd.MM.yyyy")) },
        { "dueDate", QStringLiteral("gestern"), QStringLiteral("EUR"), QStringLiteral("gestern") },
        { "ownSmallBusiness", QStringLiteral("true"), QStringLiteral("EUR"), text("expense.value.yes") },
        { "ownSmallBusiness", QStringLiteral("false"), QStringLiteral("EUR"), text("expense.value.no") },
        { "inputTaxFlatRate", QStringLiteral("TRUE"), QStringLiteral("EUR"), text("expense.value.no") },
        { "supplierIBAN", QStringLiteral("de12 3456 78"), QStringLiteral("EUR"), QStringLiteral("DE12 3456 78") },
        { "paymentStatusRaw", QStringLiteral("paid"), QStringLiteral("EUR"), text("expense.status.paid") },
        { "paymentStatusRaw", QStringLiteral("later"), QStringLiteral("EUR"), QStringLiteral("later") },
        { "documentKindRaw", QStringLiteral("unknownKind"), QStringLiteral("EUR"), QStringLiteral("unknownKind") },
        { "notes", QStringLiteral("a/b"), QStringLiteral("EUR"), QStringLiteral("a/b") },
        { "notes", std::nullopt, QStringLiteral("EUR"), std::nullopt },
        { "vatLinesData", QStringLiteral("{kaputt"), QStringLiteral("EUR"), std::nullopt },
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(ExpenseChangeFormatter::valueText(c.stored, QString::fromLatin1(c.key), c.currency, CompanyCountry::germany),
            c.shown)
            << c.key << " " << qPrintable(c.stored.value_or(QStringLiteral("<none>")));
    }
    // Checks that a known document kind is translated without fixing the wording.
    EXPECT_NE(ExpenseChangeFormatter::valueText(QStringLiteral("creditNote"), QStringLiteral("documentKindRaw"),
                  QStringLiteral("EUR"), CompanyCountry::germany),
        QStringLiteral("creditNote"));
}

TEST(ExpenseChangeFormatterValues, VATLinesReadAsRateNetAndTax)
{
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    // Encoded by the model itself, so the test follows the stored format instead of repeating it.
    const QByteArray stored
        = *Expense::encodeVATLines({ ExpenseVATLine(0.19, 100, 19), ExpenseVATLine(0.07, 10, 0.7) });
    // Each line reads as rate, net and tax, and lines are joined by a semicolon: 0.07 with 10 and
    // 0.7 becomes "7 %: 10,00 € / 0,70 €".
    EXPECT_EQ(
        ExpenseChangeFormatter::vatLinesText(QString::fromUtf8(stored), QStringLiteral("EUR"), CompanyCountry::germany),
        QStringLiteral("19 %: 100,00\u00a0€ / 19,00\u00a0€; 7 %: 10,00\u00a0€ / 0,70\u00a0€"));
    // An empty list is valid and gives an empty text, whereas unreadable JSON gives no value.
    EXPECT_EQ(ExpenseChangeFormatter::vatLinesText(QStringLiteral("[]"), QStringLiteral("EUR"), CompanyCountry::germany),
        QString());
    // A Swiss company's rates read as its documents write them, whichever company is active.
    const QByteArray swiss = *Expense::encodeVATLines({ ExpenseVATLine(0.081, 100, 8.1) });
    const QString swissText = *ExpenseChangeFormatter::vatLinesText(
        QString::fromUtf8(swiss), QStringLiteral("CHF"), CompanyCountry::switzerland);
    EXPECT_TRUE(swissText.startsWith(QStringLiteral("8.1 %: "))) << qPrintable(swissText);
    // Makes the active company Swiss while the argument says Germany: the comma in 8,1 can then
    // come from the argument alone.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    const QString germanText = *ExpenseChangeFormatter::vatLinesText(
        QString::fromUtf8(swiss), QStringLiteral("EUR"), CompanyCountry::germany);
    // Put back because the setting outlives this test.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    EXPECT_TRUE(germanText.startsWith(QStringLiteral("8,1 %: "))) << qPrintable(germanText);
}

TEST(ExpenseChangeFormatterValues, OriginalsReadByNameAndSize)
{
    // The byte count is stored as a string: "2048" is shown as 2 kB after the name.
    EXPECT_EQ(ExpenseChangeFormatter::documentText(QStringLiteral(R"({"byteSize":"2048","fileName":"Beleg.pdf"})")),
        QStringLiteral("Beleg.pdf (2 kB)"));
    // A leading plus sign is accepted, and without a name the size stands alone.
    EXPECT_EQ(ExpenseChangeFormatter::documentText(QStringLiteral(R"({"byteSize":"+2048"})")), QStringLiteral("2 kB"));
    // "2 KB" is not a plain number, so the size is left out and the name remains.
    EXPECT_EQ(ExpenseChangeFormatter::documentText(QStringLiteral(R"({"byteSize":"2 KB","fileName":"a.pdf"})")),
        QStringLiteral("a.pdf"));
    EXPECT_EQ(ExpenseChangeFormatter::documentText(QStringLiteral("{}")), std::nullopt);
    // A count written as a JSON number is not read; with no name beside it, nothing is left to
    // show.
    EXPECT_EQ(ExpenseChangeFormatter::documentText(QStringLiteral(R"({"byteSize":3})")), std::nullopt);
    EXPECT_EQ(ExpenseChangeFormatter::documentText(std::nullopt), std::nullopt);
}

TEST_F(StoreTest, ExpenseHistoryReadsNewestSaveFirstWithItsEventsFirst)
{
    auto* expense = view().insert<Expense>();
    // The values of this first save do not appear in the history: the four entries expected below
    // come from the two later saves and the row inserted by hand.
    expense->setReviewedAt(someMoment);
    expense->setGrossTotal(100);
    ASSERT_SAVED(view());

    // Saved on its own, so that it becomes one entry with 100 before and 119 after.
    expense->setGrossTotal(119);
    ASSERT_SAVED(view());
    // A later save: its event comes before its field.
    expense->setCategoryKey(QStringLiteral("travel"));
    // Set after the category but in the same save, so its first place in the list comes from being
    // an event, not from the order of the calls.
    expense->setLockedAt(someMoment);
    ASSERT_SAVED(view());
    // Written by hand with a key that has no title. It is inserted last but dated far back, which
    // shows that the list follows the date and not the order of insertion.
    auto* unknown = view().insert<ExpenseChange>();
    unknown->setChangedAt(Date(0));
    unknown->setFieldKey(QStringLiteral("legacyField"));
    unknown->setValueAfter(QStringLiteral("12.5"));
    unknown->setExpense(expense);
    ASSERT_SAVED(view());

    const QList<ExpenseChangeFormatter::Entry> entries
        = ExpenseChangeFormatter::entries(*expense, CompanyCountry::germany);
    // Must stop the test on a wrong count, since the entries are read by index below.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].title, text("expense.history.locked"));
    EXPECT_TRUE(entries[0].isEvent);
    EXPECT_FALSE(entries[0].after.has_value()) << "the lock's snapshot is not shown";
    EXPECT_EQ(entries[1].title, text("expense.field.category"));
    EXPECT_FALSE(entries[1].isEvent);
    EXPECT_EQ(entries[2].title, text("expense.field.gross"));
    EXPECT_EQ(entries[2].before, QStringLiteral("100,00\u00a0€"));
    EXPECT_EQ(entries[2].after, QStringLiteral("119,00\u00a0€"));
    // Allows equal dates, because two quick saves may carry the same moment.
    EXPECT_GE(entries[0].date, entries[2].date);
    // An unknown field shows its key as the title and its value unformatted, so 12.5 keeps its
    // point.
    EXPECT_EQ(entries[3].title, QStringLiteral("legacyField"));
    EXPECT_EQ(entries[3].after, QStringLiteral("12.5"));
    // Proves that the title has a real entry; the comparison above would also pass if both sides
    // were the bare key.
    EXPECT_NE(text("expense.field.gross"), QStringLiteral("expense.field.gross"));
}
