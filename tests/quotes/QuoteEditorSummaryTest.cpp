// The summary card's rows and notes: which rows appear under which taxation and company, their
// amounts from the amount engine, the discount label and the notes.
#include "QuoteEditorFixture.h"

#include "quotes/QuoteEditorSummary.h"
#include "store/LocalizedStrings.h"

#include <functional>

namespace {

// Keeps the order of the rows, so comparing the result with a list checks the sequence on the card
// as well as which rows there are.
QStringList labels(const QuoteEditorSummary& summary)
{
    QStringList result;
    for (const QuoteEditorSummary::Row& row : summary.rows)
        result.append(row.label);
    return result;
}

// Returns the amount of the first row with this label. A missing row is reported as a failure of
// its own, and the 0 returned then merely lets the caller's comparison finish.
double amountOf(const QuoteEditorSummary& summary, const QString& label)
{
    for (const QuoteEditorSummary::Row& row : summary.rows) {
        if (row.label == label)
            return row.amount;
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    return 0;
}

} // namespace

class QuoteEditorSummaryTest : public QuoteEditorTest
{
protected:
    // The expected labels in this file are German, so the language is fixed here. It is set
    // through a static call and outlives the case, which is why TearDown() sets it again before
    // the base class cleans up.
    void SetUp() override
    {
        QuoteEditorTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        LocalizedStrings::setInterfaceLanguage(QString());
        QuoteEditorTest::TearDown();
    }
};

TEST_F(QuoteEditorSummaryTest, RowsFollowTheTaxationAndTheDiscount)
{
    // The two rows give 200 at 19 % and 50 at 7 %. Subtotal and discount rows appear only when the
    // discount is not zero. Small business taxation drops the VAT rows, and the margin scheme
    // leaves nothing but the total.
    const struct
    {
        const char* name;
        std::function<void(QuoteEditorViewModel&)> arrange;
        QStringList expected;
    } cases[] = {
        { "regular without discount", [](QuoteEditorViewModel&) {},
            { "Netto", "MwSt. 19 %", "MwSt. 7 %", "Gesamtbetrag" } },
        { "regular with discount",
            [](QuoteEditorViewModel& e) {
                e.setDiscountIsPercentage(true);
                e.setDiscountValue(10);
            },
            { "Zwischensumme", "Rabatt", "Netto", "MwSt. 19 %", "MwSt. 7 %", "Gesamtbetrag" } },
        { "a zero discount", [](QuoteEditorViewModel& e) { e.setDiscountValue(0); },
            { "Netto", "MwSt. 19 %", "MwSt. 7 %", "Gesamtbetrag" } },
        { "small business", [](QuoteEditorViewModel& e) { e.setTaxMode(TaxMode::kleinunternehmer); },
            { "Netto", "Gesamtbetrag" } },
        { "margin scheme", [](QuoteEditorViewModel& e) { e.setTaxMode(TaxMode::marginSecondHand); }, { "Gesamtbetrag" } },
    };
    for (const auto& c : cases) {
        auto editor = makeEditor();
        editor->setLineItems({ row(QStringLiteral("A"), 2, 100, 0.19), row(QStringLiteral("B"), 1, 50, 0.07) });
        c.arrange(*editor);
        const QuoteEditorSummary summary = QuoteEditorSummary::of(*editor, m_company);
        EXPECT_EQ(labels(summary), c.expected) << c.name;
        EXPECT_TRUE(summary.rows.last().isTotal) << c.name;
    }
}

TEST_F(QuoteEditorSummaryTest, AmountsAreTheEnginesAndTheLabelIsCut)
{
    // Of 250 net, 10 % is 25. The rates are left with 200 − 20 = 180 and 50 − 5 = 45, which gives
    // 34.20 and 3.15 VAT and a total of 225 + 37.35 = 262.35. The discount row carries a negative
    // amount.
    auto editor = makeEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 2, 100, 0.19), row(QStringLiteral("B"), 1, 50, 0.07) });
    editor->setDiscountIsPercentage(true);
    editor->setDiscountValue(10);
    editor->setDiscountLabel(QStringLiteral("  Frühbucherrabatt für Stammkunden 2025  "));
    const QuoteEditorSummary summary = QuoteEditorSummary::of(*editor, m_company);
    // Blanks are trimmed before the cut at 30. In the other order the two leading blanks would use
    // up two places and the label would end in "Stammku". The length check guards the literal
    // itself.
    const QString label = QStringLiteral("Frühbucherrabatt für Stammkund");
    ASSERT_EQ(label.size(), 30);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("Zwischensumme")), 250);
    EXPECT_DOUBLE_EQ(amountOf(summary, label), -25);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("Netto")), 225);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("MwSt. 19 %")), 34.2);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("MwSt. 7 %")), 3.15);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("Gesamtbetrag")), 262.35);

    // A label of nothing but white space falls back to the general word on the card, whereas the
    // save stores no label for it.
    EXPECT_EQ(QuoteEditorSummary::discountLabel(QStringLiteral("   \n ")), QStringLiteral("Rabatt"));
}

TEST_F(QuoteEditorSummaryTest, LabourCostOnlyForGermanOrUnknownCompanies)
{
    // An empty or unknown country code counts like Germany here; only a known other country hides
    // the row.
    const struct
    {
        const char* country;
        bool shown;
    } cases[] = { { "DE", true }, { "", true }, { "XX", true }, { "AT", false }, { "CH", false }, { "FR", false } };
    for (const auto& c : cases) {
        m_company->setCountry(QString::fromLatin1(c.country));
        auto editor = makeEditor();
        LineItemFormData labour = row(QStringLiteral("Montage"), 1, 100);
        labour.isLaborCost = true;
        editor->setLineItems({ labour });
        const QStringList shown = labels(QuoteEditorSummary::of(*editor, m_company));
        EXPECT_EQ(shown.contains(QStringLiteral("Enthaltene Arbeitskosten (brutto)")), c.shown) << c.country;
    }
    // Neither the editor nor the summary has a company now, and the row still appears: 100 net at
    // 19 % is 119 gross.
    auto editor = std::make_unique<QuoteEditorViewModel>();
    LineItemFormData labour = row(QStringLiteral("Montage"), 1, 100);
    labour.isLaborCost = true;
    editor->setLineItems({ labour });
    EXPECT_DOUBLE_EQ(
        amountOf(QuoteEditorSummary::of(*editor, nullptr), QStringLiteral("Enthaltene Arbeitskosten (brutto)")), 119);
}

TEST_F(QuoteEditorSummaryTest, MarginRowsNeedAPurchasePrice)
{
    auto editor = makeEditor();
    editor->setTaxMode(TaxMode::marginSecondHand);
    // Without a purchase price there is no margin to show. With 595 the margin is 1190 − 595 =
    // 595, and the tax contained in it is 595 × 19 / 119 = 95, although the row's own rate is 0.
    editor->setLineItems({ row(QStringLiteral("Kommode"), 1, 1190, 0) });
    EXPECT_FALSE(labels(QuoteEditorSummary::of(*editor, m_company)).contains(QStringLiteral("Marge (intern)")));

    LineItemFormData bought = editor->lineItems()[0];
    bought.purchasePrice = 595;
    editor->updateLineItem(bought);
    const QuoteEditorSummary summary = QuoteEditorSummary::of(*editor, m_company);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("Marge (intern)")), 595);
    EXPECT_DOUBLE_EQ(amountOf(summary, QStringLiteral("Darin enthaltene USt (intern)")), 95);
    EXPECT_FALSE(labels(summary).contains(QStringLiteral("Netto")));
}

TEST_F(QuoteEditorSummaryTest, NotesNameTheTaxModeOrTheExemption)
{
    auto editor = makeEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 1, 100) });
    EXPECT_FALSE(QuoteEditorSummary::of(*editor, m_company).taxNote.has_value());

    editor->setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_EQ(QuoteEditorSummary::of(*editor, m_company).taxNote, TaxMode(TaxMode::kleinunternehmer).invoiceNote(CompanyCountry::germany));

    // Under regular taxation the note comes from the exemption reason. The row is given category E
    // first, because a reason is of use only when a row is exempt.
    editor->setTaxMode(TaxMode::regular);
    LineItemFormData exempt = editor->lineItems()[0];
    exempt.vatCategoryRaw = QStringLiteral("E");
    editor->updateLineItem(exempt);
    editor->setVatExemption(VATExemption::custom(QStringLiteral("Steuerfrei nach § 4 Nr. 14 UStG")));
    EXPECT_EQ(QuoteEditorSummary::of(*editor, m_company).taxNote, QStringLiteral("Steuerfrei nach § 4 Nr. 14 UStG"));
}
