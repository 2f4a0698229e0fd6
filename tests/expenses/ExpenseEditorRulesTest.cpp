// The expense editor's rules without widgets: the currencies offered and their names, the note under
// the paid switch, the service dates proposed from the document date, and the own identity.
#include "expenses/ExpenseEditorRules.h"

#include "model/CompanyProfile.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Noon local time keeps the calendar day well away from midnight, so adding a few hours in a test
// stays on the same day.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

} // namespace

TEST(ExpenseEditorRulesTest, CurrenciesStartWithTheBaseAndEndWithADocumentsOwnCode)
{
    // The own code arrives in lower case with blanks around it and is offered as XAU, so it is
    // trimmed and put in upper case before it is compared and appended.
    const QStringList swiss = ExpenseEditorRules::currencyChoices(QStringLiteral("CHF"), QStringLiteral(" xau "));
    EXPECT_EQ(swiss.first(), QStringLiteral("CHF"));
    EXPECT_EQ(swiss.at(1), QStringLiteral("EUR"));
    EXPECT_EQ(swiss.count(QStringLiteral("CHF")), 1) << "a code already listed keeps its first place";
    EXPECT_EQ(swiss.last(), QStringLiteral("XAU")) << "the document's own code last";
    // "usd" matches the listed USD regardless of case, so nothing is appended and AUD stays last.
    // Adding a currency to the usual ones changes both the count of 14 and possibly this last
    // entry.
    const QStringList euro = ExpenseEditorRules::currencyChoices(QStringLiteral("EUR"), QStringLiteral("usd"));
    EXPECT_EQ(euro.size(), 14) << "USD is among the usual ones";
    EXPECT_EQ(euro.last(), QStringLiteral("AUD"));
    // Without a base currency the list starts with EUR, and the empty own code must not push
    // anything in front of it.
    EXPECT_EQ(ExpenseEditorRules::currencyChoices(QString(), QString()).first(), QStringLiteral("EUR"));
}

TEST(ExpenseEditorRulesTest, CurrencyNamesInTheInterfaceLanguage)
{
    EXPECT_EQ(ExpenseEditorRules::currencyChoiceTitle(QStringLiteral("USD"), QStringLiteral("de")), QStringLiteral("USD · US-Dollar"));
    EXPECT_EQ(ExpenseEditorRules::currencyChoiceTitle(QStringLiteral("CHF"), QStringLiteral("de")),
        QStringLiteral("CHF · Schweizer Franken"));
    EXPECT_EQ(ExpenseEditorRules::currencyChoiceTitle(QStringLiteral("USD"), QStringLiteral("en")), QStringLiteral("USD · US Dollar"));
    EXPECT_EQ(ExpenseEditorRules::currencyChoiceTitle(QStringLiteral("QQQ"), QStringLiteral("de")), QStringLiteral("QQQ"))
        << "no name: the code alone";
}

TEST(ExpenseEditorRulesTest, ThePaidNoteOnlyForAPaymentStillToCome)
{
    const Date now = day(2026, 3, 10);
    const std::optional<ExpensePaymentMethod> transfer = ExpensePaymentMethod::bankTransfer;
    const std::optional<ExpensePaymentMethod> debit = ExpensePaymentMethod::directDebit;
    // The clock stands at noon on 10 March, so a payment on the 11th is the nearest one that still
    // gets a note. A missing payment method gets the same wording as a transfer, while a direct
    // debit has its own.
    EXPECT_EQ(ExpenseEditorRules::paymentNote(true, day(2026, 3, 11), transfer, now), QStringLiteral("Zahlung geplant am 11.03.2026"));
    EXPECT_EQ(ExpenseEditorRules::paymentNote(true, day(2026, 3, 11), std::nullopt, now), QStringLiteral("Zahlung geplant am 11.03.2026"));
    EXPECT_EQ(ExpenseEditorRules::paymentNote(true, day(2026, 4, 1), debit, now), QStringLiteral("Abbuchung am 01.04.2026"));
    // Noon plus 36000 seconds is 22:00 on the same day. The date lies after the current instant
    // but not on a later day, so the comparison goes by calendar day.
    EXPECT_EQ(ExpenseEditorRules::paymentNote(true, now.addingSeconds(3600 * 10), debit, now), std::nullopt) << "later today";
    EXPECT_EQ(ExpenseEditorRules::paymentNote(true, day(2026, 3, 9), debit, now), std::nullopt);
    // With the switch off there is no note, even though the date lies three weeks ahead.
    EXPECT_EQ(ExpenseEditorRules::paymentNote(false, day(2026, 4, 1), debit, now), std::nullopt);
}

TEST(ExpenseEditorRulesTest, TheServiceChipProposesTheDateAndItsMonthSoFar)
{
    // The proposed period runs from midnight on the first of the document's month to the document
    // date itself, here 1 to 15 March, not to the end of the month.
    const ExpenseEditorRules::ServiceProposal proposal = ExpenseEditorRules::serviceProposal(day(2026, 3, 15));
    EXPECT_EQ(proposal.date.localDay(), QDate(2026, 3, 15));
    EXPECT_EQ(proposal.periodStart.localDay(), QDate(2026, 3, 1));
    EXPECT_EQ(proposal.periodStart.toLocalDateTime().time(), QTime(0, 0));
    EXPECT_EQ(proposal.periodEnd.localDay(), QDate(2026, 3, 15));
}

// The identity is read from a CompanyProfile, which has to be inserted into a store view, hence
// the store fixture.
class ExpenseOwnIdentityTest : public StoreTest
{
};

TEST_F(ExpenseOwnIdentityTest, TheCompanysNamesKeysAndCountry)
{
    // A null company is allowed and yields DE as the country.
    EXPECT_EQ(ExpenseEditorRules::ownIdentity(nullptr).countryCode, QStringLiteral("DE"));
    auto* company = view().insert<CompanyProfile>();
    company->setCompanyName(QStringLiteral("Muster Design"));
    company->setOwnerFirstName(QStringLiteral("Erika"));
    company->setOwnerLastName(QStringLiteral("Muster"));
    company->setCountry(QStringLiteral("ch"));
    company->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
    company->setTaxNumber(QStringLiteral("12/345/67890"));
    company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
    const ReceiptRecognition::OwnIdentity identity = ExpenseEditorRules::ownIdentity(company);
    EXPECT_TRUE(identity.names.contains(QStringLiteral("Muster Design")));
    EXPECT_TRUE(identity.names.contains(QStringLiteral("Erika Muster")));
    // Identity numbers are compared in a bare form: the hyphen, dots, blank and the trailing MWST
    // go, as do the slashes of the tax number and the blanks of the IBAN. Text read from a receipt
    // has to be reduced the same way to match.
    EXPECT_EQ(identity.vatIDs, QStringList { QStringLiteral("CHE123456789") });
    EXPECT_EQ(identity.taxNumbers, QStringList { QStringLiteral("1234567890") });
    EXPECT_EQ(identity.ibans, QStringList { QStringLiteral("CH9300762011623852957") });
    EXPECT_EQ(identity.countryCode, QStringLiteral("CH"));
    // No currency is set on the company; CHF follows from its country, which was entered as "ch"
    // in lower case.
    EXPECT_EQ(identity.baseCurrencyCode, QStringLiteral("CHF"));
}
