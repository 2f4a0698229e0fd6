// The classifications of expenses: their stored raw texts, names and symbols.
#include "TestSupport.h"

#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseSourceKind.h"
#include "company/ExpenseStatusText.h"
#include "company/ExpenseTaxTreatment.h"
#include "store/LocalizedStrings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Pins down the raw texts, JSON form, names and symbols of the expense classifications. This
// helper walks allCases() of one classification, checks that each raw text leads back to its value
// and equals its id, and returns the texts in order for comparison with a literal list. The name
// tests switch the interface language, which is shared state, and set it back to German before
// they compare single texts.
template <typename E> QStringList rawTexts()
{
    QStringList texts;
    for (E value : E::allCases()) {
        texts.append(value.rawValue());
        EXPECT_EQ(E::fromRawValue(value.rawValue()), value);
        EXPECT_EQ(value.id(), value.rawValue());
    }
    return texts;
}

} // namespace

TEST(ExpenseClassificationsTest, RawTextsAreTheStoredFormat)
{
    // These texts are what stored data holds, so renaming one would leave existing records
    // unreadable. The order counts too, because the lists follow allCases().
    EXPECT_EQ(rawTexts<ExpensePaymentMethod>(),
        QStringList({ "bankTransfer", "directDebit", "card", "cash", "paypal", "privateFunds", "other" }));
    EXPECT_EQ(
        rawTexts<ExpenseTaxTreatment>(), QStringList({ "standard", "reverseCharge", "intraCommunity", "foreignVAT" }));
    EXPECT_EQ(rawTexts<ExpenseDocumentKind>(), QStringList({ "invoice", "creditNote", "receipt", "ownReceipt" }));
    EXPECT_EQ(
        rawTexts<ExpenseSourceKind>(), QStringList({ "eInvoiceXML", "eInvoicePDF", "pdf", "image", "scan", "manual" }));
    EXPECT_EQ(rawTexts<ExpenseCategory>(),
        QStringList({ "goods", "subcontracting", "rent", "telecom", "software", "office", "advertising", "travel",
            "vehicle", "training", "consulting", "insurance", "equipmentRental", "fees", "assets", "entertainment",
            "gifts", "other" }));

    // Matching is exact: another letter case, a space at either end or an empty text gives no
    // value instead of a default.
    for (const char* refused : { "Invoice", " invoice", "invoice ", "" })
        EXPECT_EQ(ExpenseDocumentKind::fromRawValue(QString::fromLatin1(refused)), std::nullopt) << refused;
    // "PayPal" is the displayed name, while the raw text is "paypal"; the two must not be mixed
    // up.
    EXPECT_EQ(ExpensePaymentMethod::fromRawValue(u"PayPal"), std::nullopt);
}

TEST(ExpenseClassificationsTest, CodedDataHoldsTheRawText)
{
    // Mixes two valid texts with a number and a wrongly cased text. Both bad entries come back as
    // nullopt, so a caller has to handle a missing value.
    const QJsonDocument document = QJsonDocument::fromJson(R"(["paypal", 4, "gifts", "Cash"])");
    const QJsonArray values = document.array();
    EXPECT_EQ(ExpensePaymentMethod::fromJson(values.at(0)), ExpensePaymentMethod::paypal);
    EXPECT_EQ(ExpensePaymentMethod::fromJson(values.at(1)), std::nullopt);
    EXPECT_EQ(ExpenseCategory::fromJson(values.at(2)), ExpenseCategory::gifts);
    EXPECT_EQ(ExpensePaymentMethod::fromJson(values.at(3)), std::nullopt);
    // The enumerators are wrapped in their class first, since toJson() is a member of the class.
    // Each value is written as a bare string, not as an object.
    EXPECT_EQ(QJsonDocument(QJsonArray { ExpenseTaxTreatment(ExpenseTaxTreatment::foreignVAT).toJson(),
                                ExpenseSourceKind(ExpenseSourceKind::eInvoicePDF).toJson() })
                  .toJson(QJsonDocument::Compact),
        QByteArray(R"(["foreignVAT","eInvoicePDF"])"));
}

TEST(ExpenseClassificationsTest, NamesAndSymbols)
{
    // Goes through all four languages, because a text missing from one table would show up only
    // there. The check relies on a missing text appearing as its key, which starts with
    // "expense.".
    for (const char* language : { "de", "en", "fr", "pl" }) {
        LocalizedStrings::setInterfaceLanguage(QString::fromLatin1(language));
        // A brand name, so it reads the same in every language.
        EXPECT_EQ(ExpensePaymentMethod(ExpensePaymentMethod::paypal).localizedName(), QStringLiteral("PayPal"));
        // Every name has a text of its own: no key shows through.
        for (ExpensePaymentMethod method : ExpensePaymentMethod::allCases())
            EXPECT_FALSE(method.localizedName().startsWith(QStringLiteral("expense."))) << language;
        for (ExpenseTaxTreatment treatment : ExpenseTaxTreatment::allCases())
            EXPECT_FALSE(treatment.localizedName().startsWith(QStringLiteral("expense."))) << language;
        // Document kinds are checked by shortName() here, unlike the other classifications.
        for (ExpenseDocumentKind kind : ExpenseDocumentKind::allCases())
            EXPECT_FALSE(kind.shortName().startsWith(QStringLiteral("expense."))) << language;
        for (ExpenseCategory category : ExpenseCategory::allCases())
            EXPECT_FALSE(category.localizedName().startsWith(QStringLiteral("expense."))) << language;
        EXPECT_NE(expenseStatusText(true), expenseStatusText(false));
    }
    // The language set in the loop would otherwise stay "pl" for the tests that follow.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));

    // Compares with the table entry instead of a literal, so rewording a text doesn't break the
    // test, while a wrong key does.
    EXPECT_EQ(ExpensePaymentMethod(ExpensePaymentMethod::bankTransfer).localizedName(),
        LocalizedStrings::text(QStringLiteral("expense.payment.bankTransfer")));
    EXPECT_EQ(ExpenseCategory(ExpenseCategory::equipmentRental).localizedName(),
        LocalizedStrings::text(QStringLiteral("expense.category.equipmentRental")));
    EXPECT_EQ(expenseStatusText(true), LocalizedStrings::text(QStringLiteral("expense.status.paid")));

    // Only the till receipt has a short name of its own; both receipts count as receipts.
    const ExpenseDocumentKind receipt = ExpenseDocumentKind::receipt;
    const ExpenseDocumentKind ownReceipt = ExpenseDocumentKind::ownReceipt;
    EXPECT_EQ(receipt.shortName(), LocalizedStrings::text(QStringLiteral("expense.kind.short.receipt")));
    EXPECT_NE(receipt.shortName(), receipt.localizedName());
    // Without a short text of its own, a kind falls back to its full name.
    EXPECT_EQ(ownReceipt.shortName(), ownReceipt.localizedName());
    EXPECT_TRUE(receipt.isReceipt());
    EXPECT_TRUE(ownReceipt.isReceipt());
    // An invoice and a credit note are no receipts, so isReceipt() splits the four kinds into two
    // pairs.
    EXPECT_FALSE(ExpenseDocumentKind(ExpenseDocumentKind::invoice).isReceipt());
    EXPECT_FALSE(ExpenseDocumentKind(ExpenseDocumentKind::creditNote).isReceipt());

    QStringList symbols;
    for (ExpenseCategory category : ExpenseCategory::allCases())
        symbols.append(category.symbolName());
    // One symbol per category in the order of allCases(), so both lists must change together. For
    // example, equipmentRental is the thirteenth category and "printer" the thirteenth symbol.
    EXPECT_EQ(symbols,
        QStringList({ "shippingbox", "person.2", "building.2", "phone", "desktopcomputer", "paperclip", "megaphone",
            "airplane", "car", "graduationcap", "briefcase", "umbrella", "printer", "creditcard", "cart", "fork.knife",
            "gift", "square.grid.2x2" }));
}
