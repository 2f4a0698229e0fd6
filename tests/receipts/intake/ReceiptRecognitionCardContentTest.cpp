// The texts of the recognition card: its status lines and tint, the chips in field order and their
// values, the IBAN in groups and the rates in the interface language.
#include "receipts/intake/ReceiptRecognitionCardContent.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

using Field = ReceiptRecognitionDraft::Field;
namespace Card = ReceiptRecognitionCardContent;

QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Noon leaves twelve hours on either side before the calendar day would change.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

// The baseline the tests start from: a draft without any doubt, from which each case changes only
// what it is about. A change here shifts the expected chips and lines of nearly every test below.
ReceiptRecognitionDraft consistent()
{
    ReceiptRecognitionDraft draft;
    draft.sellerName = QStringLiteral("Bürobedarf Sommer GmbH");
    draft.number = QStringLiteral("R-2026-118");
    draft.invoiceDate = day(2026, 3, 5);
    draft.currencyCode = QStringLiteral("EUR");
    draft.gross = Murello::Decimal::parse(QStringLiteral("126.90"));
    // The lines add up to the gross: 10000 + 1900 + 738 + 52 = 12690 cents, which is 126.90. The 7
    // % of 738 is 51.66, rounded to 52.
    draft.vatLines = { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900 }, DraftVATLine { .rate = 0.07, .netCents = 738, .vatCents = 52 } };
    draft.amountsAreConsistent = true;
    return draft;
}

} // namespace

TEST(ReceiptRecognitionCardContentTest, TheAmountLineAndTheTintFollowTheAmountsFlags)
{
    struct Case
    {
        const char* name;
        // Applied to a fresh draft in every round, so no case sees the change of another.
        std::function<void(ReceiptRecognitionDraft&)> change;
        // Null means that the status line stands alone, with no second line about the amounts.
        const char* amountLine;
        bool doubtful;
    };
    // The second case sets two conditions at once, a missing gross and derived VAT lines, and
    // expects only the line about the total. That fixes the precedence between them.
    const std::vector<Case> cases {
        { "consistent", [](auto&) {}, nullptr, false },
        { "no total beats the flags", [](auto& d) { d.gross.reset(); d.vatLinesAreDerived = true; },
            "expense.recognition.noTotal", true },
        { "not confirmed", [](auto& d) { d.amountsAreConsistent = false; }, "expense.recognition.unchecked", true },
        { "derived", [](auto& d) { d.vatLinesAreDerived = true; }, "expense.recognition.derivedVAT", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptRecognitionDraft draft = consistent();
        c.change(draft);
        EXPECT_EQ(Card::amountsAreDoubtful(draft), c.doubtful);
        QStringList expected { text("expense.recognition.notApplied") };
        if (c.amountLine)
            expected.append(text(c.amountLine));
        // The whole list is compared, so an additional line or another order fails as well. The
        // state of the form comes first, the amounts second.
        EXPECT_EQ(Card::statusLines(draft, false, std::nullopt), expected);
    }
    // The name passed as third argument gets a line of its own. The amounts are beyond doubt here
    // and add none, which makes two lines in all.
    const QStringList applied = Card::statusLines(consistent(), true, QStringLiteral("Sommer GmbH"));
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[0], text("expense.recognition.applied"));
    EXPECT_TRUE(applied[1].contains(QStringLiteral("Sommer GmbH")));
    // A photo from which nothing could be read put nothing into the form, applied or not: the card says
    // that no text was recognised, not merely that a total is missing.
    const ReceiptRecognitionDraft nothingRead = ReceiptRecognitionDraft::nothingRead(ReceiptTextSource::ocr);
    for (const bool isApplied : { true, false })
        EXPECT_EQ(Card::statusLines(nothingRead, isApplied, std::nullopt), QStringList { text("expense.recognition.noText") });
    // A reading of one value only is no blank reading: it still says what is missing.
    ReceiptRecognitionDraft sellerOnly = nothingRead;
    // One value is enough to leave the blank state: the two usual lines return, and the second
    // names the total because the blank draft has no gross.
    sellerOnly.sellerName = QStringLiteral("Sommer GmbH");
    EXPECT_EQ(Card::statusLines(sellerOnly, false, std::nullopt),
        (QStringList { text("expense.recognition.notApplied"), text("expense.recognition.noTotal") }));
}

TEST(ReceiptRecognitionCardContentTest, ADoubtfulDraftSaysWhatToCheckOnThePaper)
{
    using Kind = Murello::ReceiptAmountDoubt::Kind;
    // The expected amounts pass through the same formatter as the app's texts, so the test does
    // not depend on how euros are written.
    const auto euros = [](double amount) { return ExpenseAmountFormatter::format(QStringLiteral("EUR"), amount); };
    const struct
    {
        const char* name;
        // Several doubts share one opening "Bitte prüfen:" and follow as sentences in the order of
        // this list, as the third case shows with its two doubts.
        QList<Murello::ReceiptAmountDoubt> doubts;
        QString line;
    } cases[] = {
        { "a total line that says otherwise", { { Kind::otherTotalPrinted, Murello::Decimal::parse(u"3.55"_qs) } },
            u"Bitte prüfen: Die Summe auf dem Beleg lautet "_qs + euros(3.55) + u"."_qs },
        { "no rate read", { { Kind::noRateRead, std::nullopt } }, u"Bitte prüfen: Kein Steuersatz gelesen."_qs },
        { "the lines add up to less, and the VAT computed",
            { { Kind::taxLinesDisagree, Murello::Decimal::parse(u"15.49"_qs) }, { Kind::taxComputed, std::nullopt } },
            u"Bitte prüfen: Die Steuerzeilen ergeben zusammen "_qs + euros(15.49)
                + u". Die Umsatzsteuer wurde aus dem Gesamtbetrag berechnet."_qs },
        { "rates without their amounts", { { Kind::taxAmountsNotRead, std::nullopt } },
            u"Bitte prüfen: Die Steuerbeträge wurden nicht gelesen."_qs },
        { "no total read", { { Kind::totalWorkedOut, std::nullopt } },
            u"Bitte prüfen: Kein Gesamtbetrag gelesen, er wurde zusammengerechnet."_qs },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptRecognitionDraft draft = consistent();
        // The same flag without any doubts gave the general "unchecked" line in the test before.
        // With doubts present, their own line takes its place.
        draft.amountsAreConsistent = false;
        draft.amountDoubts = c.doubts;
        EXPECT_TRUE(Card::amountsAreDoubtful(draft));
        EXPECT_EQ(Card::statusLines(draft, true, std::nullopt),
            (QStringList { text("expense.recognition.applied"), c.line }));
    }
}

TEST(ReceiptRecognitionCardContentTest, ChipsComeInFieldOrderForTheValuesFound)
{
    // Number, date, amounts and currency come from the baseline, IBAN and payment are added here.
    // The tax hint is set too, but the expected list holds no chip for this one.
    ReceiptRecognitionDraft draft = consistent();
    draft.iban = QStringLiteral("de89 3704 0044 0532 0130 00");
    draft.isPaid = true;
    draft.taxHint = ReceiptTaxHint::smallBusiness;
    EXPECT_EQ(Card::shownFields(draft),
        (QList<Field> { Field::seller, Field::number, Field::invoiceDate, Field::amounts, Field::currency, Field::iban,
            Field::paid }));
    // Without a payment date the chip can only say yes; as soon as there is one, the date is shown
    // in its place.
    EXPECT_EQ(Card::fieldValue(draft, Field::paid), text("expense.recognition.yes"));
    draft.paidDate = day(2026, 3, 7);
    EXPECT_EQ(Card::fieldValue(draft, Field::paid), QStringLiteral("07.03.2026"));
    // The payment date is still set at this point, so the chip depends on the paid flag and not on
    // the date.
    draft.isPaid = false;
    EXPECT_FALSE(Card::shownFields(draft).contains(Field::paid));
    draft.taxHint = ReceiptTaxHint::reverseCharge;
    EXPECT_EQ(Card::fieldValue(draft, Field::taxTreatment), text("expense.tax.reverseCharge"));
    EXPECT_EQ(Card::fieldLabel(Field::paid), text("expense.status.paid"));
    EXPECT_EQ(Card::fieldLabel(Field::invoiceDate), QStringLiteral("Belegdatum"));
}

TEST(ReceiptRecognitionCardContentTest, DatesPeriodsAndTheIBANInGroupsOfFour)
{
    ReceiptRecognitionDraft draft = consistent();
    EXPECT_EQ(Card::fieldValue(draft, Field::invoiceDate), QStringLiteral("05.03.2026"));
    // A start and an end turn the service date into a period. The string's key carries two
    // placeholders, filled with the start first and the end second.
    draft.servicePeriodStart = day(2026, 2, 1);
    draft.servicePeriodEnd = day(2026, 2, 28);
    EXPECT_EQ(Card::fieldValue(draft, Field::serviceDate),
        LocalizedStrings::format(QStringLiteral("expense.recognition.period %@ %@"),
            { QStringLiteral("01.02.2026"), QStringLiteral("28.02.2026") }));
    // Spaces in the input are dropped and letters raised before grouping, so an unevenly spaced
    // IBAN in lower case comes out in regular groups.
    EXPECT_EQ(Card::groupedIBAN(QStringLiteral("de89 37040044 0532013000")), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    // Eighteen characters make four groups of four and a rest of two. The rest stays short and
    // leaves no space at the end.
    EXPECT_EQ(Card::groupedIBAN(QStringLiteral("DE8937040044053201")), QStringLiteral("DE89 3704 0044 0532 01"));
    EXPECT_EQ(Card::groupedIBAN(QStringLiteral("NL91ABNA0417164300")), QStringLiteral("NL91 ABNA 0417 1643 00"));
}

TEST(ReceiptRecognitionCardContentTest, RatesFollowTheAmountInTheInterfaceLanguage)
{
    ReceiptRecognitionDraft draft = consistent();
    const QString amount = ExpenseAmountFormatter::format(QStringLiteral("EUR"), 126.90);
    // The language decides on the gap before the percent sign: German has one, English does not.
    // The rates keep the order of the VAT lines.
    EXPECT_EQ(Card::fieldValue(draft, Field::amounts, DocumentLanguage::german), amount + QStringLiteral(" · 19 %, 7 %"));
    EXPECT_EQ(Card::fieldValue(draft, Field::amounts, DocumentLanguage::english), amount + QStringLiteral(" · 19%, 7%"));
    // A Swiss company's rates are written as its documents write them.
    draft.vatLines = { DraftVATLine { .rate = 0.081, .netCents = 10000, .vatCents = 810 }, DraftVATLine { .rate = 0.026, .netCents = 2000, .vatCents = 52 } };
    // Given a country in place of a language, the decimal sign follows it: 0.081 becomes 8.1 for
    // Switzerland and 8,1 for Germany. The amount stays at 126.90 although these lines add up to
    // 128.62, so it is taken from the gross and not summed from the lines.
    EXPECT_EQ(Card::fieldValue(draft, Field::amounts, CompanyCountry(CompanyCountry::switzerland)),
        amount + QStringLiteral(" · 8.1 %, 2.6 %"));
    EXPECT_EQ(Card::fieldValue(draft, Field::amounts, CompanyCountry(CompanyCountry::germany)),
        amount + QStringLiteral(" · 8,1 %, 2,6 %"));
    draft.vatLines = { DraftVATLine { .rate = 0.19, .netCents = 5000, .vatCents = 950 }, DraftVATLine { .rate = 0.19, .netCents = 5000, .vatCents = 950 } };
    EXPECT_EQ(Card::fieldValue(draft, Field::amounts, DocumentLanguage::german), amount + QStringLiteral(" · 19 %, 19 %"))
        << "equal rates are not merged";
    // Derived rates were not printed on the receipt, so the value shrinks to the amount alone
    // although the two lines are still in the draft.
    draft.vatLinesAreDerived = true;
    EXPECT_EQ(Card::fieldValue(draft, Field::amounts, DocumentLanguage::german), amount);
    // The gross and the currency are both cleared before the chip is expected to go; the VAT lines
    // that remain do not keep it.
    draft.gross.reset();
    draft.currencyCode.reset();
    EXPECT_FALSE(Card::shownFields(draft).contains(Field::amounts));
}
