// What the quote detail shows of the quote: the number before it is drawn, the discount label, the
// order total of a quote with lines not ordered, the rows of the tax modes with their notes and the
// internal margin, the position count and the notes with their placeholders filled.
#include "FollowUpTestSupport.h"

#include "quotes/QuoteDetailContent.h"

namespace {

// Reduces the rows to their labels, with a dash for each divider, so one list comparison checks
// which rows appear, their order and where the divider stands.
QStringList contentLabels(const QList<QuoteDetailContent::SummaryRow>& rows)
{
    QStringList labels;
    for (const QuoteDetailContent::SummaryRow& row : rows)
        labels.append(row.isDivider ? QStringLiteral("—") : row.label);
    return labels;
}

// The amount with ordinary blanks for the narrow ones the currency format sets before "€".
QString plainAmount(QString text)
{
    // Replaces the no-break space and the narrow no-break space. QString::replace edits in place,
    // which is why the text is taken by value.
    return text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
}

// Returns the value of the first row with this label. A missing row gives a null string, which
// equals no expected amount, so the comparison fails instead of reading a wrong row.
QString contentValue(const QList<QuoteDetailContent::SummaryRow>& rows, const QString& label)
{
    for (const QuoteDetailContent::SummaryRow& row : rows) {
        if (row.label == label)
            return plainAmount(row.value);
    }
    return {};
}

} // namespace

class QuoteDetailContentTest : public GermanFollowUpTest
{ };

// An empty number is shown as a placeholder text and not as a blank row. The rows are read by
// index, so the test also fixes their order: number first, quote date third, validity fourth,
// taxation last.
TEST_F(QuoteDetailContentTest, NumberNotYetDrawnReadsNrFolgt)
{
    Quote* q = quote({ { 1, 100 } }, QStringLiteral("draft"), QString());
    q->setValidUntilDate(noon(2024, 3, 21));
    const QList<QuoteDetailContent::InfoRow> rows = QuoteDetailContent::detailRows(*q, m_company);
    // Must stop the test when it fails, since the checks below read up to index 3.
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows[0].label, QStringLiteral("Angebotsnr."));
    EXPECT_EQ(rows[0].value, QStringLiteral("Nr. folgt"));
    EXPECT_TRUE(rows[0].isMono);
    EXPECT_EQ(rows[2].value, QStringLiteral("20.02.2024"));
    EXPECT_EQ(rows[3].value, QStringLiteral("21.03.2024"));
    EXPECT_EQ(rows.last().label, QStringLiteral("Besteuerung"));
}

// The discount label is trimmed, cut to 30 characters and replaced by the default word when
// nothing is left. The first case ends in the middle of a word, right after the thirtieth
// character.
TEST_F(QuoteDetailContentTest, DiscountRowTakesTheLabelCutToThirtyCharacters)
{
    struct Case
    {
        // Optional, because a label that was never set and one made of blanks are separate inputs
        // that must both lead to the default.
        std::optional<QString> label;
        QString shown;
    };
    const Case cases[] = {
        { QStringLiteral("Treuerabatt für langjährige Zusammenarbeit 2024"), QStringLiteral("Treuerabatt für langjährige Zu") },
        { QStringLiteral("   \n "), QStringLiteral("Rabatt") },
        { std::nullopt, QStringLiteral("Rabatt") },
        { QStringLiteral("  Frühbucher  "), QStringLiteral("Frühbucher") },
    };
    for (const Case& c : cases) {
        Quote* q = quote({ { 2, 100 } });
        q->setDiscountValue(10);
        q->setDiscountIsPercentage(true);
        q->setDiscountLabel(c.label);
        // The discount is changed after the quote was made, so the totals are refreshed before
        // they are read.
        refreshTotals(q);
        const QList<QuoteDetailContent::SummaryRow> rows = QuoteDetailContent::totals(*q, m_company).rows;
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows[0].label, QStringLiteral("Zwischensumme"));
        EXPECT_EQ(plainAmount(rows[0].value), QStringLiteral("200,00 €"));
        EXPECT_EQ(rows[1].label, c.shown);
        // 10 % of 2 × 100 is 20, shown with a minus sign below the subtotal of 200.
        EXPECT_EQ(plainAmount(rows[1].value), QStringLiteral("-20,00 €"));
    }
    // Without a discount the subtotal would only repeat the net, and the row is left out.
    Quote* plain = quote({ { 2, 100 } });
    EXPECT_FALSE(contentLabels(QuoteDetailContent::totals(*plain, m_company).rows).contains(QStringLiteral("Zwischensumme")));
}

// The quote total covers both lines: (900 + 120) × 1.19 = 1213.80. The order total leaves out the
// line not ordered: 900 × 1.19 = 1071.00. It is an extra row after the quote total, not a
// replacement for it.
TEST_F(QuoteDetailContentTest, LinesNotOrderedAreMarkedAndGiveTheOrderTotal)
{
    Quote* q = quote({ { 2, 450 }, { 1, 120, 0.19, QStringLiteral("standard"), QStringLiteral("Entsorgung"), true } });
    const QuoteDetailContent::Totals totals = QuoteDetailContent::totals(*q, m_company);
    EXPECT_EQ(contentLabels(totals.rows),
        (QStringList { QStringLiteral("Netto"), QStringLiteral("MwSt."), QStringLiteral("—"), QStringLiteral("Gesamtbetrag"),
            QStringLiteral("Auftragssumme") }));
    EXPECT_EQ(contentValue(totals.rows, QStringLiteral("Gesamtbetrag")), QStringLiteral("1.213,80 €"));
    EXPECT_EQ(contentValue(totals.rows, QStringLiteral("Auftragssumme")), QStringLiteral("1.071,00 €"));
    const QList<QuoteDetailContent::LineRow> lines = QuoteDetailContent::lineRows(*q);
    // The line not ordered is still listed and only carries a mark, so the customer's open option
    // stays visible.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].notOrdered);
    EXPECT_TRUE(lines[1].notOrdered);
    EXPECT_EQ(lines[0].quantity, QStringLiteral("2 Stück"));
    EXPECT_EQ(plainAmount(lines[0].total), QStringLiteral("900,00 €"));
    EXPECT_TRUE(totals.notes.isEmpty());
}

// The region changes only the word for the tax. The amount comes from the rate on the line, 19 %
// of 900 = 171, and stays the same for each region.
TEST_F(QuoteDetailContentTest, TheTaxRowUsesTheWordOfTheCompanysRegion)
{
    struct Case
    {
        QString region;
        QString word;
    };
    const Case cases[] = {
        { QStringLiteral("DE"), QStringLiteral("MwSt.") },
        { QStringLiteral("CH"), QStringLiteral("MWST") },
        { QStringLiteral("AT"), QStringLiteral("USt.") },
    };
    Quote* q = quote({ { 2, 450 } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region.toStdString());
        // Country and tax region are set together, so the company never has two regions that
        // contradict each other.
        m_company->setCountry(c.region);
        m_company->setTaxRegionRaw(c.region);
        const QuoteDetailContent::Totals totals = QuoteDetailContent::totals(*q, m_company);
        EXPECT_EQ(contentLabels(totals.rows),
            (QStringList { QStringLiteral("Netto"), c.word, QStringLiteral("—"), QStringLiteral("Gesamtbetrag") }));
        EXPECT_EQ(contentValue(totals.rows, c.word), QStringLiteral("171,00 €"));
    }
}

// The tax mode decides which rows exist: the first mode drops only the VAT row, the second drops
// the net row too and can add internal rows below the total.
TEST_F(QuoteDetailContentTest, TaxModesShowTheirRowsAndNotes)
{
    Quote* small = quote({ { 1, 500, 0 } });
    small->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    refreshTotals(small);
    const QuoteDetailContent::Totals smallTotals = QuoteDetailContent::totals(*small, m_company);
    EXPECT_EQ(contentLabels(smallTotals.rows),
        (QStringList { QStringLiteral("Netto"), QStringLiteral("—"), QStringLiteral("Gesamtbetrag") }));
    // Exactly one note is expected, and this check also guards the index in the next line.
    ASSERT_EQ(smallTotals.notes.size(), 1);
    EXPECT_TRUE(smallTotals.notes[0].contains(QStringLiteral("19"))) << qPrintable(smallTotals.notes[0]);

    // Second-hand goods: no net and no VAT; the internal margin only once a purchase price is known.
    Quote* margin = quote({ { 1, 1190, 0 }, { 1, 595, 0 } });
    margin->setTaxModeRaw(QStringLiteral("marginSecondHand"));
    refreshTotals(margin);
    EXPECT_EQ(contentLabels(QuoteDetailContent::totals(*margin, m_company).rows),
        (QStringList { QStringLiteral("—"), QStringLiteral("Gesamtbetrag") }));
    // Only the first line gets a purchase price. From here on the internal rows appear, and the
    // second line stays out of the margin until its price is known.
    margin->sortedLineItems()[0]->setPurchasePriceValue(800);
    const QuoteDetailContent::Totals marginTotals = QuoteDetailContent::totals(*margin, m_company);
    EXPECT_EQ(contentLabels(marginTotals.rows),
        (QStringList { QStringLiteral("—"), QStringLiteral("Gesamtbetrag"), QStringLiteral("Marge (intern)"),
            QStringLiteral("Darin enthaltene USt (intern)") }));
    // 1190 - 800 = 390. The 595 of the second line does not count as margin.
    EXPECT_EQ(contentValue(marginTotals.rows, QStringLiteral("Marge (intern)")), QStringLiteral("390,00 €"));
    // The VAT is contained in the margin, not added to it: 390 × 19 / 119 = 62.27. The rate on the
    // lines is 0, so it cannot come from there.
    EXPECT_EQ(contentValue(marginTotals.rows, QStringLiteral("Darin enthaltene USt (intern)")), QStringLiteral("62,27 €"));
    EXPECT_FALSE(marginTotals.notes.isEmpty()) << "the margin scheme's legal note";
}

// Four lines give a count of three: two standard lines and the text line. The page break is
// skipped in the count only.
TEST_F(QuoteDetailContentTest, PageBreaksAreNotCountedTextLinesAre)
{
    Quote* q = quote({ { 1, 100 }, { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Zweiter Bauabschnitt") },
        { 0, 0, 0, QStringLiteral("pageBreak"), QString() }, { 3, 50 } });
    EXPECT_EQ(QuoteDetailContent::positionCount(*q), 3);
    const QList<QuoteDetailContent::LineRow> lines = QuoteDetailContent::lineRows(*q);
    // The rows still include the page break, so positionCount must not be used as the number of
    // rows.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].kind, QuoteDetailContent::LineRow::Kind::text);
    EXPECT_EQ(lines[1].name, QStringLiteral("Zweiter Bauabschnitt"));
    EXPECT_EQ(lines[2].kind, QuoteDetailContent::LineRow::Kind::pageBreak);
}

// The placeholder takes the number of the quote. A note of a single blank still gives a block,
// while a missing or empty note gives none.
TEST_F(QuoteDetailContentTest, NotesFillTheirPlaceholdersAndBlanksStillShow)
{
    Quote* q = quote({ { 1, 100 } }, QStringLiteral("sent"), QStringLiteral("AN-2024-031"));
    q->setHeaderNote(QStringLiteral("Unser Angebot {nummer} für Sie:"));
    q->setFooterNote(QStringLiteral(" "));
    const QList<QuoteDetailContent::TextBlock> blocks = QuoteDetailContent::texts(*q, m_company);
    // Header text comes before footer text; the checks below rely on that order.
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].title, QStringLiteral("Kopftext"));
    EXPECT_EQ(blocks[0].text, QStringLiteral("Unser Angebot AN-2024-031 für Sie:"));
    EXPECT_EQ(blocks[1].title, QStringLiteral("Fußtext"));

    // The two ways of having no note, no value and an empty string, are tested side by side.
    q->setHeaderNote(std::nullopt);
    q->setFooterNote(QString());
    EXPECT_TRUE(QuoteDetailContent::texts(*q, m_company).isEmpty());
}

// The country code is read without regard to case. An unknown code and a missing company both fall
// back to Germany, so callers may pass a null company.
TEST_F(QuoteDetailContentTest, LowerCaseCountryCodeIsRead)
{
    m_company->setCountry(QStringLiteral("ch"));
    EXPECT_EQ(QuoteDetailContent::country(m_company), CompanyCountry::switzerland);
    m_company->setCountry(QStringLiteral("xx"));
    EXPECT_EQ(QuoteDetailContent::country(m_company), CompanyCountry::germany);
    EXPECT_EQ(QuoteDetailContent::country(nullptr), CompanyCountry::germany);
}

// The deposits are compared with the quote total, or with the order total once a line is not
// ordered. The warning needs more than half a cent above that reference: 1000.005 passes against
// 1000, 1000.01 does not.
TEST_F(QuoteDetailContentTest, DepositsAreSummedWithoutCancelledOnesAndWarnAboveTheReference)
{
    struct Case
    {
        const char* name;
        QList<std::pair<double, QString>> deposits;
        // Adds an option of 200 that is not ordered. The quote rises to 1200 while the order stays
        // at 1000, so a deposit of 1100 lies above one and below the other.
        bool unorderedLine;
        double sum;
        // No value means that no warning is expected; otherwise the text must match in full,
        // because it names the total that was exceeded.
        std::optional<QString> warning;
    };
    const QString quoteSum = QStringLiteral("Die Abschläge übersteigen die Angebotssumme.");
    const QString orderSum = QStringLiteral("Die Abschläge übersteigen die Auftragssumme.");
    const QList<Case> cases {
        { "two above the quote", { { 600, QStringLiteral("sent") }, { 500, QStringLiteral("paid") } }, false, 1100, quoteSum },
        { "one of them cancelled", { { 600, QStringLiteral("cancelled") }, { 500, QStringLiteral("paid") } }, false, 500, std::nullopt },
        { "half a cent above", { { 1000.005, QStringLiteral("sent") } }, false, 1000.005, std::nullopt },
        { "a cent above", { { 1000.01, QStringLiteral("sent") } }, false, 1000.01, quoteSum },
        // The order total of 1,000.00 is the reference, not the quote's 1,200.00.
        { "above the order total", { { 1100, QStringLiteral("sent") } }, true, 1100, orderSum },
    };
    for (const Case& c : cases) {
        QList<Line> lines { { 1, 1000, 0 } };
        if (c.unorderedLine)
            lines.append({ 1, 200, 0, QStringLiteral("standard"), QStringLiteral("Option"), true });
        Quote* q = quote(lines);
        QList<Invoice*> deposits;
        for (const auto& [gross, status] : c.deposits) {
            Invoice* deposit = invoice(gross, 0, status, QStringLiteral("deposit"));
            // Sets the gross directly so that 1000.005 reaches the comparison unrounded.
            deposit->setGrossTotal(gross);
            deposit->setSourceQuoteID(q->id());
            deposits.append(deposit);
        }
        // The deposits are handed over as a list and no store view is involved, so nothing has to
        // be saved first.
        const QuoteDetailContent::Deposits summary = QuoteDetailContent::deposits(*q, deposits);
        EXPECT_NEAR(summary.sum, c.sum, 1e-9) << c.name;
        EXPECT_EQ(summary.warning, c.warning) << c.name;
    }
}

// Billed and open lines are counted among the ordered ones only, which is why the text says two
// although the quote has three lines.
TEST_F(QuoteDetailContentTest, BilledLinesAndWhatIsStillOpen)
{
    Quote* q = quote({ { 2, 100 }, { 1, 50 }, { 1, 30, 0.19, QStringLiteral("standard"), QStringLiteral("Option"), true } });
    Invoice* partial = invoice(200);
    q->sortedLineItems()[0]->setInvoicedInvoiceID(partial->id());
    QuoteDetailContent::Billed billed = QuoteDetailContent::billed(*q);
    EXPECT_EQ(billed.billedLines, QStringLiteral("1 von 2"));
    ASSERT_TRUE(billed.open);
    EXPECT_EQ(billed.open->label, QStringLiteral("Noch offen (brutto)"));
    // 50 × 1.19 = 59.50. Including the option of 30 would give 95.20.
    EXPECT_EQ(plainAmount(billed.open->value), QStringLiteral("59,50 €")) << "the open line's gross, not the option's";

    // In this mode there is no VAT to add, so the same open line counts with its plain 50 and the
    // label loses its gross remark. The totals are not refreshed in between.
    q->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    billed = QuoteDetailContent::billed(*q);
    ASSERT_TRUE(billed.open);
    EXPECT_EQ(billed.open->label, QStringLiteral("Noch offen"));
    EXPECT_EQ(plainAmount(billed.open->value), QStringLiteral("50,00 €"));

    // With both ordered lines billed the open row disappears altogether; the option that was not
    // ordered does not keep it alive.
    q->sortedLineItems()[1]->setInvoicedInvoiceID(partial->id());
    billed = QuoteDetailContent::billed(*q);
    EXPECT_EQ(billed.billedLines, QStringLiteral("2 von 2"));
    EXPECT_FALSE(billed.open);
}
