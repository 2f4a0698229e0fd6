// What the quote detail screen offers: the action area per state of the quote, so that no line is
// billed twice, the final-invoice message and the header's expiry.
#include "FollowUpTestSupport.h"

#include "quotes/QuoteDetailActions.h"
#include "tax/CurrencyStore.h"

using E = QuoteDetailActions::Element;

namespace {

// One state of a quote and the elements expected for it. The table below fills the fields by
// position, so a new field in the middle shifts the values of each row.
struct OfferCase
{
    // Also becomes the suffix of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    QString status;
    int lines = 2;
    // Marks just the first line as invoiced: with two lines one stays open, with a single line
    // nothing does.
    bool invoiceOneLine = false;
    // "none", "sent" (active), "cancelled"
    QString deposit = QStringLiteral("none");
    bool converted = false;
    // Compared as a list, so the order of the elements counts as well as their presence.
    QList<E> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OfferCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const OfferCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// The parameter comes in through WithParamInterface because the store fixture already brings the
// test base class; TestWithParam would add a second one.
class QuoteDetailOfferTest : public FollowUpTest, public ::testing::WithParamInterface<OfferCase>
{ };

// Builds the state described by the parameter in the store, saves it and compares the offered
// elements with the expected list.
TEST_P(QuoteDetailOfferTest, OffersOnlyWhatApplies)
{
    const OfferCase& c = GetParam();
    QList<Line> lines;
    for (int i = 0; i < c.lines; ++i)
        lines.append({ 1, 100.0 * (i + 1), 0.19 });
    Quote* q = quote(lines, c.status);
    if (c.invoiceOneLine) {
        Invoice* partial = invoice(100);
        q->sortedLineItems().first()->setInvoicedInvoiceID(partial->id());
    }
    // The text is used directly as the status of the deposit invoice, and "none" creates no
    // invoice at all.
    if (c.deposit != QLatin1String("none")) {
        Invoice* deposit = invoice(50, 0.19, c.deposit, QStringLiteral("deposit"));
        // The link runs from the deposit to the quote. The quote holds no reference back, so
        // elements also needs the store view.
        deposit->setSourceQuoteID(q->id());
    }
    if (c.converted) {
        Invoice* made = invoice(300);
        q->setConvertedToInvoiceID(made->id());
    }
    ASSERT_SAVED(view());
    EXPECT_EQ(QuoteDetailActions::elements(*q, view()), c.expected);
}

// Once a line is invoiced, remainingLines takes the place of convert, and neither partialInvoice
// nor deposit is offered; with each line invoiced, remainingLines goes too. An active deposit
// turns convert into finalInvoice and removes partialInvoice, but further deposits stay possible.
// A cancelled deposit changes nothing except that its card is shown. partialInvoice needs more
// than one line. An unknown status gets the same elements as a draft. A converted draft can still
// be marked as sent.
INSTANTIATE_TEST_SUITE_P(States, QuoteDetailOfferTest,
    ::testing::Values(
        OfferCase { "draft", QStringLiteral("draft"), 2, false, QStringLiteral("none"), false,
            { E::convert, E::partialInvoice, E::deposit, E::markSent, E::documentsCard, E::duplicateCard } },
        OfferCase { "sent", QStringLiteral("sent"), 2, false, QStringLiteral("none"), false,
            { E::convert, E::partialInvoice, E::deposit, E::documentsCard, E::duplicateCard, E::statusCard } },
        OfferCase { "acceptedOneLine", QStringLiteral("accepted"), 1, false, QStringLiteral("none"), false,
            { E::convert, E::deposit, E::documentsCard, E::duplicateCard, E::statusCard } },
        OfferCase { "someLinesInvoiced", QStringLiteral("accepted"), 2, true, QStringLiteral("none"), false,
            { E::remainingLines, E::partialInvoicesCard, E::documentsCard, E::duplicateCard } },
        OfferCase { "everyLineInvoiced", QStringLiteral("accepted"), 1, true, QStringLiteral("none"), false,
            { E::partialInvoicesCard, E::documentsCard, E::duplicateCard } },
        OfferCase { "activeDeposit", QStringLiteral("accepted"), 2, false, QStringLiteral("sent"), false,
            { E::finalInvoice, E::deposit, E::depositsCard, E::documentsCard, E::duplicateCard } },
        OfferCase { "onlyCancelledDeposit", QStringLiteral("accepted"), 2, false, QStringLiteral("cancelled"), false,
            { E::convert, E::partialInvoice, E::deposit, E::depositsCard, E::documentsCard, E::duplicateCard, E::statusCard } },
        OfferCase { "rejected", QStringLiteral("rejected"), 2, false, QStringLiteral("none"), false,
            { E::documentsCard, E::duplicateCard, E::statusCard } },
        OfferCase { "unknownStatus", QStringLiteral("weird"), 2, false, QStringLiteral("none"), false,
            { E::convert, E::partialInvoice, E::deposit, E::markSent, E::documentsCard, E::duplicateCard } },
        OfferCase { "convertedFromDraft", QStringLiteral("draft"), 2, false, QStringLiteral("none"), true,
            { E::markSent, E::convertedBanner, E::documentsCard, E::duplicateCard, E::statusCard } }),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

class QuoteDetailActionsTest : public GermanFollowUpTest
{ };

// The limit is exclusive: 0.005 hides the tile and 0.006 shows it.
TEST_F(QuoteDetailActionsTest, DepositTileNeedsMoreThanHalfACent)
{
    for (const auto& [gross, shown] : { std::pair { 0.005, false }, std::pair { 0.006, true } }) {
        Quote* q = quote({ { 1, 0, 0.19 } }, QStringLiteral("accepted"));
        // The total is written straight to the quote, whose line is priced at 0. Refreshing the
        // totals afterwards would overwrite the value under test.
        q->setGrossTotal(gross);
        ASSERT_SAVED(view());
        EXPECT_EQ(QuoteDetailActions::elements(*q, view()).contains(E::deposit), shown) << gross;
    }
}

TEST_F(QuoteDetailActionsTest, FinalInvoiceMessageWithoutAPaidDepositCountsNone)
{
    // Nothing to deduct: no "0 bezahlte Abschlagsrechnungen (0,00 €)".
    Quote* q = quote({ { 1, 1000, 0.19 } });
    ASSERT_SAVED(view());
    EXPECT_EQ(QuoteDetailActions::finalInvoiceMessage(*q, view()),
        QStringLiteral("Alle Angebotspositionen werden übernommen."));
    // An unpaid deposit adds a second line to the message but still no deduction, so the first
    // sentence keeps its short form.
    Invoice* unpaid = invoice(100, 0.19, QStringLiteral("sent"), QStringLiteral("deposit"));
    unpaid->setSourceQuoteID(q->id());
    ASSERT_SAVED(view());
    EXPECT_EQ(QuoteDetailActions::finalInvoiceMessage(*q, view()),
        QStringLiteral("Alle Angebotspositionen werden übernommen.\n1 Abschlagsrechnung ist noch nicht bezahlt und "
                       "kann erst nach Zahlungseingang im Editor abgesetzt werden."));
}

// Paid deposits are counted and summed, unpaid ones only counted, cancelled ones left out. Here
// that gives two paid over 150, one unpaid and one cancelled.
TEST_F(QuoteDetailActionsTest, FinalInvoiceMessageCountsPaidAndUnpaidDeposits)
{
    Quote* q = quote({ { 1, 1000, 0.19 } });
    ASSERT_SAVED(view());
    for (double paid : { 100.0, 50.0 }) {
        // The helper takes a net amount, so the paid gross is divided by 1.19: 100 gross is about
        // 84.03 net.
        Invoice* deposit = invoice(paid / 1.19, 0.19, QStringLiteral("paid"), QStringLiteral("deposit"));
        deposit->setSourceQuoteID(q->id());
        payment(deposit, paid, noon(2024, 3, 5));
    }
    Invoice* unpaid = invoice(100, 0.19, QStringLiteral("sent"), QStringLiteral("deposit"));
    unpaid->setSourceQuoteID(q->id());
    Invoice* cancelled = invoice(100, 0.19, QStringLiteral("cancelled"), QStringLiteral("deposit"));
    cancelled->setSourceQuoteID(q->id());
    ASSERT_SAVED(view());

    // Two paid and one unpaid deposit are active; the cancelled one is not.
    EXPECT_EQ(QuoteDetailActions::activeDeposits(*q, view()).size(), 3);
    EXPECT_EQ(QuoteDetailActions::finalInvoiceMessage(*q, view()),
        QStringLiteral("Alle Angebotspositionen werden übernommen; 2 bezahlte Abschlagsrechnungen (%1) werden "
                       "automatisch abgesetzt.\n1 Abschlagsrechnung ist noch nicht bezahlt und kann erst nach "
                       "Zahlungseingang im Editor abgesetzt werden.")
            .arg(CurrencyStore::format(150)));
    // The expected message is built with the same formatter as the real one, so a wrong format
    // would go unnoticed there. This checks the digits on their own.
    EXPECT_TRUE(CurrencyStore::format(150).startsWith(QStringLiteral("150,00")));
}

// Expiry is worked out from the date passed in and shown as a separate flag; it is not written to
// the stored status. The validity ends with the whole day of 1 March, so the quote reads expired
// from 2 March.
TEST_F(QuoteDetailActionsTest, SentQuotePastItsValidityReadsExpiredWhileItsStatusStays)
{
    Quote* q = quote({ { 1, 100, 0.19 } }, QStringLiteral("sent"));
    q->setValidUntilDate(noon(2024, 3, 1));
    ASSERT_SAVED(view());
    EXPECT_FALSE(QuoteDetailActions::header(*q, noon(2024, 3, 1)).expired) << "the last valid day still counts";
    const QuoteDetailActions::Header expired = QuoteDetailActions::header(*q, noon(2024, 3, 2));
    EXPECT_TRUE(expired.expired);
    EXPECT_EQ(expired.label, QStringLiteral("Versendet")) << "the stored status stays in the header";
    EXPECT_EQ(expired.colorName, QStringLiteral("#E8890C"));
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    // Same quote and same date as above, so only the status can switch the flag off.
    q->setStatusRaw(QStringLiteral("accepted"));
    EXPECT_FALSE(QuoteDetailActions::header(*q, noon(2024, 3, 2)).expired) << "only a sent quote expires";
}
