// Payments over VAT rates: capped receipts, due categories after deducted deposits, the cent split
// with cumulative VAT, refunds across credit notes, and the net and margin VAT of events.
#include "PaymentsTestSupport.h"

#include "payments/PaymentAllocation.h"
#include "payments/PaymentAllocationLookup.h"


namespace {

// Follows money from recorded entries to reportable events. Receipts are capped at what the
// invoice can absorb, splitCents and shares spread them over the due VAT categories, and
// PaymentAllocationLookup joins both into events for an invoice or for the credit notes that
// refund it. Refunds draw on the receipts of the original invoice, so the events of a credit note
// depend on the original's payments and on its other credit notes. The fixture supplies receipts
// as whole cents and credit notes linked to their original.
class AllocationTest : public PaymentsTest
{
protected:
    static QList<qint64> receiptCents(const Invoice* document)
    {
        QList<qint64> result;
        for (const PaymentAllocation::Receipt& receipt : PaymentAllocation::receipts(*document))
            result.append(cents(receipt.amount));
        return result;
    }

    // The net must be passed as a negative amount. The link to the original is its ID alone, and
    // the invoice date matters because refunds are ordered and dated by it.
    Invoice* creditNote(Invoice* original, double net, const Date& date, double rate = 0.19)
    {
        Invoice* credit = invoice(net, rate, QStringLiteral("sent"), QStringLiteral("creditNote"));
        credit->setOriginalInvoiceID(original->id());
        credit->setInvoiceDate(date);
        return credit;
    }
};

TEST_F(AllocationTest, ReceiptsAreCappedAtWhatTheInvoiceAbsorbs)
{
    Invoice* over = invoice(100);
    row(over, 60, day(2024, 3, 2), day(2024, 3, 2));
    row(over, 50, day(2024, 3, 3), day(2024, 3, 3));
    // The entries come to 110.00 on an invoice of 100.00: the first is taken whole and the second
    // is cut to the 40.00 still open.
    EXPECT_EQ(receiptCents(over), (QList<qint64> { 6000, 4000 }));

    Invoice* skonto = invoice(100);
    row(skonto, 98, day(2024, 3, 2), day(2024, 3, 2));
    settlement(skonto, 2, day(2024, 3, 2), day(2024, 3, 2), QStringLiteral("skonto"));
    // The skonto settlement closes the invoice but brings in no money, so it is no receipt. The
    // event's fraction is still measured against the full 100.00, which is why it ends at 0.98 and
    // not at 1.
    EXPECT_EQ(receiptCents(skonto), (QList<qint64> { 9800 }));
    PaymentAllocationLookup lookup;
    const QList<PaymentEvent> events = lookup.events(*skonto);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].fractionBefore, 0);
    EXPECT_DOUBLE_EQ(events[0].fractionAfter, 0.98);

    Invoice* fees = invoice(100);
    row(fees, 100, day(2024, 3, 2), day(2024, 3, 2));
    settlement(fees, 5, day(2024, 3, 4), day(2024, 3, 4), QStringLiteral("fees"));
    // The payment has already filled the invoice, so nothing is left for the later fee to cover.
    EXPECT_EQ(receiptCents(fees), (QList<qint64> { 10000 }));

    Invoice* feeFirst = invoice(100);
    settlement(feeFirst, 5, day(2024, 3, 1), day(2024, 3, 1), QStringLiteral("fees"));
    row(feeFirst, 100, day(2024, 3, 2), day(2024, 3, 2));
    // Unlike skonto, a fee does count as a receipt when there is room. Dated first, it takes 5.00
    // and leaves 95.00 for the payment: the date order decides who is capped.
    EXPECT_EQ(receiptCents(feeFirst), (QList<qint64> { 500, 9500 }));

    // A credit note has no receipts of its own; its events come from the refund path instead.
    EXPECT_TRUE(receiptCents(creditNote(over, -30, day(2024, 3, 5))).isEmpty());
}

TEST_F(AllocationTest, LegacyMarkBecomesTheRestAfterTheDaysEntries)
{
    // The paid status with no amount or date of its own stands for whatever the entries leave
    // open, here 100.00 - 40.00 = 60.00. It is dated to the invoice date and sorts behind an entry
    // of the same day.
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    document->setPaidMethodRaw(QStringLiteral("cash"));
    auto* payment = row(document, 40, document->invoiceDate(), day(2024, 3, 1, 15));
    const QList<PaymentAllocation::Receipt> receipts = PaymentAllocation::receipts(*document);
    ASSERT_EQ(receipts.size(), 2);
    EXPECT_EQ(receipts[0].source, PaymentEvent::Source::entry(payment->id()));
    EXPECT_EQ(receipts[1].source, PaymentEvent::Source::legacyMark());
    EXPECT_EQ(cents(receipts[1].amount), 6000);
    EXPECT_EQ(receipts[1].date, document->invoiceDate());
    EXPECT_EQ(receipts[1].method, PaymentMethod::cash);

    // A mark with its own amount and date sorts in by date.
    document->setPaidDate(day(2024, 2, 20));
    document->setPaidAmountValue(25);
    const QList<PaymentAllocation::Receipt> dated = PaymentAllocation::receipts(*document);
    ASSERT_EQ(dated.size(), 2);
    EXPECT_EQ(dated[0].source, PaymentEvent::Source::legacyMark());
    EXPECT_EQ(cents(dated[0].amount), 2500);
}

struct SplitCase
{
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    qint64 amount;
    QList<qint64> weights;
    // The expected cents, one per weight in the same order. Their sum may fall short of the
    // amount, since no part goes beyond its weight or takes the opposite sign.
    QList<qint64> parts;
};

// gtest finds this overload through the argument's namespace and prints the case name in failures
// instead of the raw bytes of the struct. It has to keep this exact name and signature.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SplitCents : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitCents, LargestRemaindersWithinEachWeight)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(PaymentAllocation::splitCents(c.amount, c.weights), c.parts);
}

// In Thirds each share is 3.33, and the spare cent goes to the first of the equal remainders.
// Weights that cancel give no proportion, and an amount whose sign opposes the weights is not
// distributed at all. In the mixed case the exact shares are 3, -0.6 and 0.6, whose whole cents
// already make up the amount.
INSTANTIATE_TEST_SUITE_P(Cases, SplitCents,
    ::testing::Values(SplitCase { "Thirds", 10, { 10, 10, 10 }, { 4, 3, 3 } },
        SplitCase { "ZeroWeight", 10, { 0, 5 }, { 0, 5 } }, SplitCase { "WeightsCancel", 5, { 3, -3 }, { 0, 0 } },
        SplitCase { "OppositeSigns", -7, { 10, 20 }, { 0, 0 } },
        SplitCase { "AmountFillsEveryWeight", 40, { 10, 20 }, { 10, 20 } },
        SplitCase { "NegativeAmountNegativeWeights", -10, { -10, -10, -10 }, { -4, -3, -3 } },
        SplitCase { "NoWeights", 10, {}, {} }, SplitCase { "NothingToSplit", 0, { 3, 4 }, { 0, 0 } },
        SplitCase { "MixedSignsStayWithinTheirWeights", 3, { 5, -1, 1 }, { 3, 0, 0 } },
        SplitCase { "PartOfOneWeight", 4999, { 11900 }, { 4999 } },
        SplitCase { "NegativePartOfOneWeight", -1, { -11900 }, { -1 } },
        // Cents whose product exceeds what a double holds exactly.
        SplitCase { "LargePartOfOneWeight", 999999999999, { 1000000000001 }, { 999999999999 } },
        SplitCase { "OneWeightOppositeSign", 5, { -10 }, { 0 } }),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(PaymentShares, VatIsCarriedCumulativelyPerCategory)
{
    const QList<PaymentAllocation::DueCategory> one = { { 0.19, QStringLiteral("S"), 119, 19 } };
    const QList<QList<PaymentShare>> split = PaymentAllocation::shares({ 50, 69 }, one);
    ASSERT_EQ(split.size(), 2);
    // After 50.00 of 119.00 the VAT due so far is 19.00 * 50 / 119 = 7.98. The second payment gets
    // the total due by then less what was already given: 19.00 - 7.98 = 11.02. Rounding errors
    // therefore cannot pile up.
    EXPECT_EQ(cents(split[0][0].tax), 798);
    EXPECT_EQ(cents(split[1][0].tax), 1102);

    // Two categories and many small payments: the VAT of each category adds up exactly.
    const QList<PaymentAllocation::DueCategory> two
        = { { 0.19, QStringLiteral("S"), 119.99, 19.16 }, { 0.07, QStringLiteral("S"), 33.33, 2.18 } };
    // The payments add up to 153.32, exactly the two categories together. Only then can the sums
    // below be expected to reach each category's full gross and VAT.
    const QList<double> payments = { 10.01, 10.01, 10.01, 33.33, 50, 39.95, 0.01 };
    const QList<QList<PaymentShare>> shares = PaymentAllocation::shares(payments, two);
    qint64 gross19 = 0, gross7 = 0, tax19 = 0, tax7 = 0;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        // Checked per payment as well: a cent lost in one payment and regained in another would
        // not show in the totals.
        EXPECT_EQ(cents(shares[i][0].gross) + cents(shares[i][1].gross), cents(payments[i])) << "payment " << i;
        gross19 += cents(shares[i][0].gross);
        gross7 += cents(shares[i][1].gross);
        tax19 += cents(shares[i][0].tax);
        tax7 += cents(shares[i][1].tax);
    }
    EXPECT_EQ(gross19, 11999);
    EXPECT_EQ(gross7, 3333);
    EXPECT_EQ(tax19, 1916);
    EXPECT_EQ(tax7, 218);

    // Without categories there is still one entry per payment, each empty, so callers can index
    // the result by payment.
    EXPECT_EQ(PaymentAllocation::shares({ 10, 20 }, {}), (QList<QList<PaymentShare>> { {}, {} }));
}

TEST_F(AllocationTest, DueCategoriesLessDeductedDeposits)
{
    Invoice* final = invoice(1000, 0.19, QStringLiteral("sent"), QStringLiteral("finalInvoice"));
    DepositDeduction deposit;
    deposit.id = QUuid::createUuid();
    // The 7 % part has no counterpart on the final invoice, whose only line is at 19 %.
    deposit.vatBreakdown = { { 0.19, 100, 19 }, { 0.07, 50, 3.5 } };
    deposit.netTotal = 150;
    deposit.grossTotal = 172.5;
    final->setDepositDeductionsJSON(DepositDeduction::encodeList({ deposit }));

    const QList<PaymentAllocation::DueCategory> due = PaymentAllocation::dueCategories(*final);
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due[0].categoryCode, QStringLiteral("S"));
    // 1190.00 less the deposit's 119.00 leaves 1071.00, and the VAT goes from 190.00 to 171.00.
    EXPECT_EQ(cents(due[0].gross), 107100);
    EXPECT_EQ(cents(due[0].tax), 17100);
    EXPECT_EQ(due[1].rate, 0.07);
    EXPECT_EQ(due[1].categoryCode, QStringLiteral("S"));
    // A rate found only in the deposit is kept as a negative category, 0 - 53.50, rather than
    // dropped, so the categories still add up to what remains due.
    EXPECT_EQ(cents(due[1].gross), -5350);
    EXPECT_EQ(cents(due[1].tax), -350);

    // The same deductions on a standard invoice are not subtracted.
    final->setDocumentTypeRaw(QStringLiteral("standard"));
    EXPECT_EQ(PaymentAllocation::dueCategories(*final).size(), 1);
}

TEST_F(AllocationTest, ReceiptsByCategoryAddUpToTheCategories)
{
    Invoice* document = invoice(100, 0.19);
    addLine(document, 100, 0.07, 1);
    row(document, 100, day(2024, 3, 2), day(2024, 3, 2));
    row(document, 126, day(2024, 3, 3), day(2024, 3, 3));
    const QList<PaymentAllocation::DueCategory> received = PaymentAllocation::receiptsByCategory(*document);
    ASSERT_EQ(received.size(), 2);
    // The payments of 100.00 and 126.00 cover the full 226.00, so each category must come out at
    // its own gross and VAT, although neither payment matches a category.
    EXPECT_EQ(cents(received[0].gross), 11900);
    EXPECT_EQ(cents(received[0].tax), 1900);
    EXPECT_EQ(cents(received[1].gross), 10700);
    EXPECT_EQ(cents(received[1].tax), 700);
}

TEST_F(AllocationTest, RefundsAcrossTwoCreditNotesConsumeTheReceiptsInOrder)
{
    Invoice* original = invoice(100, 0);
    auto* first = row(original, 20, day(2024, 3, 1), day(2024, 3, 1));
    row(original, 80, day(2024, 3, 5), day(2024, 3, 5));
    // Created before the earlier one on purpose: the order of refunds must follow the invoice
    // dates, not the order of insertion.
    Invoice* later = creditNote(original, -50, day(2024, 3, 10), 0);
    Invoice* earlier = creditNote(original, -30, day(2024, 3, 3), 0);
    ASSERT_SAVED(view());

    // Asked for the later credit note first: the refunds of one original are computed together.
    PaymentAllocationLookup lookup;
    const QList<PaymentEvent> laterEvents = lookup.events(*later);
    const QList<PaymentEvent> earlierEvents = lookup.events(*earlier);

    // The earlier credit note of 30.00 uses up the first receipt of 20.00 and takes 10.00 from the
    // second, so it yields two events. The second is dated March 5, because money cannot be
    // refunded before it came in.
    ASSERT_EQ(earlierEvents.size(), 2);
    EXPECT_EQ(cents(earlierEvents[0].gross), -2000);
    EXPECT_EQ(earlierEvents[0].date, day(2024, 3, 3)) << "the later of receipt and credit note";
    EXPECT_EQ(cents(earlierEvents[1].gross), -1000);
    EXPECT_EQ(earlierEvents[1].date, day(2024, 3, 5));
    EXPECT_EQ(earlierEvents[0].source, PaymentEvent::Source::refund(earlier->id()));
    EXPECT_EQ(earlierEvents[0].invoice, earlier);
    EXPECT_FALSE(earlierEvents[0].method);
    // For a refund the fractions measure the credit note's own gross: 20.00 of 30.00, then the
    // rest. The second event starts where the first ends.
    EXPECT_DOUBLE_EQ(earlierEvents[0].fractionAfter, 2.0 / 3);
    EXPECT_DOUBLE_EQ(earlierEvents[1].fractionBefore, 2.0 / 3);
    EXPECT_DOUBLE_EQ(earlierEvents[1].fractionAfter, 1);
    ASSERT_EQ(earlierEvents[0].shares.size(), 1);
    EXPECT_EQ(cents(earlierEvents[0].shares[0].gross), -2000);

    // The second receipt has 70.00 left after the earlier credit note, enough for the whole 50.00,
    // so one event suffices.
    ASSERT_EQ(laterEvents.size(), 1);
    EXPECT_EQ(cents(laterEvents[0].gross), -5000);
    EXPECT_EQ(laterEvents[0].date, day(2024, 3, 10));

    // The original's own events are its receipts.
    const QList<PaymentEvent> payments = lookup.events(*original);
    ASSERT_EQ(payments.size(), 2);
    EXPECT_EQ(payments[0].source, PaymentEvent::Source::entry(first->id()));
    EXPECT_DOUBLE_EQ(payments[1].fractionBefore, 0.2);
}

TEST_F(AllocationTest, ALookupForGrossAmountsGivesTheSameEventsWithoutTheirSplit)
{
    Invoice* original = invoice(100, 0.07);
    row(original, 40, day(2024, 3, 1), day(2024, 3, 1));
    row(original, 67, day(2024, 3, 5), day(2024, 3, 5));
    // A refund of 53.50 is more than the first receipt of 40.00, so the comparison also covers a
    // refund spread over two receipts.
    Invoice* credit = creditNote(original, -50, day(2024, 3, 8), 0.07);
    ASSERT_SAVED(view());

    PaymentAllocationLookup split;
    PaymentAllocationLookup gross;
    // Leaves the shares empty; dates, amounts, sources and fractions must not depend on this
    // switch.
    gross.splitsByCategory = false;
    for (const Invoice* document : { original, credit }) {
        const QList<PaymentEvent> full = split.events(*document);
        const QList<PaymentEvent> plain = gross.events(*document);
        // Without this check two empty lists would agree and the loop below would test nothing.
        ASSERT_FALSE(full.isEmpty());
        ASSERT_EQ(plain.size(), full.size());
        for (qsizetype i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(full[i].shares.isEmpty());
            EXPECT_TRUE(plain[i].shares.isEmpty());
            EXPECT_EQ(plain[i].date, full[i].date);
            EXPECT_EQ(cents(plain[i].gross), cents(full[i].gross));
            EXPECT_EQ(plain[i].source, full[i].source);
            EXPECT_EQ(plain[i].invoice, full[i].invoice);
            EXPECT_DOUBLE_EQ(plain[i].fractionBefore, full[i].fractionBefore);
            EXPECT_DOUBLE_EQ(plain[i].fractionAfter, full[i].fractionAfter);
        }
    }
}

TEST_F(AllocationTest, RefundsReachOnlyAsFarAsMoneyCameIn)
{
    Invoice* original = invoice(100, 0.19);
    row(original, 50, day(2024, 3, 2), day(2024, 3, 2));
    Invoice* credit = creditNote(original, -100, day(2024, 3, 6));
    PaymentAllocationLookup lookup;
    const QList<PaymentEvent> events = lookup.events(*credit);
    ASSERT_EQ(events.size(), 1);
    // The credit note is for 119.00, but only 50.00 was ever received, so the refund stops there
    // and its fraction ends at 50 / 119 instead of 1.
    EXPECT_EQ(cents(events[0].gross), -5000);
    EXPECT_DOUBLE_EQ(events[0].fractionAfter, 50 / 119.0);
    // Its VAT share follows the credit note's categories, with their sign.
    EXPECT_EQ(cents(events[0].shares[0].tax), -798);

    Invoice* unpaid = invoice(100);
    EXPECT_TRUE(lookup.events(*creditNote(unpaid, -30, day(2024, 3, 6))).isEmpty());

    Invoice* correction = invoice(-30, 0, QStringLiteral("sent"), QStringLiteral("correction"));
    correction->setOriginalInvoiceID(original->id());
    // A correction gives no refund events even though it points at an original that has receipts.
    EXPECT_TRUE(lookup.events(*correction).isEmpty());

    Invoice* orphan = invoice(-30, 0, QStringLiteral("sent"), QStringLiteral("creditNote"));
    orphan->setOriginalInvoiceID(QUuid::createUuid());
    // An original that cannot be found yields an empty list, not an error.
    EXPECT_TRUE(lookup.events(*orphan).isEmpty());
}

TEST_F(AllocationTest, RefundDocumentsAreIssuedAndNotTrashed)
{
    Invoice* original = invoice(100);
    Invoice* issued = creditNote(original, -10, day(2024, 3, 4));
    Invoice* cancellation = creditNote(original, -10, day(2024, 3, 2));
    cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
    // A cancelled status does not exclude a document here; draft and trashed ones are left out.
    cancellation->setStatusRaw(QStringLiteral("cancelled"));
    Invoice* draft = creditNote(original, -10, day(2024, 3, 1));
    draft->setStatusRaw(QStringLiteral("draft"));
    Invoice* trashed = creditNote(original, -10, day(2024, 3, 1));
    trashed->setTrashedAt(day(2024, 3, 8));
    // Refunds a different invoice, so it must not appear in any of the lists below.
    creditNote(invoice(50), -10, day(2024, 3, 1));

    // Sorted by invoice date: the cancellation of March 2 comes before the credit note of March 4,
    // although it was created after it.
    EXPECT_EQ(PaymentAllocation::refundDocuments(original->id(), nullptr, view()),
        (QList<Invoice*> { cancellation, issued }));
    // The document passed as second argument is included even if it is trashed or a draft, and
    // sorts in by its date, while the other excluded one stays out.
    EXPECT_EQ(PaymentAllocation::refundDocuments(original->id(), trashed, view()),
        (QList<Invoice*> { trashed, cancellation, issued }));
    EXPECT_EQ(PaymentAllocation::refundDocuments(original->id(), draft, view()),
        (QList<Invoice*> { draft, cancellation, issued }));
}

TEST_F(AllocationTest, NetAndMarginTaxOfMarginSchemeEvents)
{
    // At a rate of 0 the gross equals the net of 1000.00, so each payment of 500.00 covers exactly
    // half.
    Invoice* document = invoice(1000, 0);
    document->setTaxModeRaw(QStringLiteral("marginSecondHand"));
    document->setNetTotal(1000);
    InvoiceLineItem* line = document->lineItems().first();
    line->setPurchasePriceValue(800);
    row(document, 500, day(2024, 3, 2), day(2024, 3, 2));
    row(document, 500, day(2024, 3, 3), day(2024, 3, 3));

    PaymentAllocationLookup lookup;
    const QList<PaymentEvent> events = lookup.events(*document);
    ASSERT_EQ(events.size(), 2);
    // The margin of 200.00 holds 31.93 of VAT, taken in proportion of what each event covers.
    EXPECT_EQ(cents(events[0].marginTax(CompanyCountry::germany)), 1597);
    EXPECT_EQ(cents(events[1].marginTax(CompanyCountry::germany)), 1596);
    EXPECT_EQ(cents(events[0].netAmount(CompanyCountry::germany)), 48403);
    EXPECT_EQ(cents(events[1].netAmount(CompanyCountry::germany)), 48404);

    Invoice* regular = invoice(100, 0.19);
    regular->setNetTotal(100);
    row(regular, 119, day(2024, 3, 2), day(2024, 3, 2));
    const QList<PaymentEvent> regularEvents = lookup.events(*regular);
    ASSERT_EQ(regularEvents.size(), 1);
    // Outside the margin scheme the net comes from the invoice's ordinary VAT, 119.00 to 100.00,
    // and the margin VAT is exactly zero.
    EXPECT_EQ(cents(regularEvents[0].netAmount(CompanyCountry::germany)), 10000);
    EXPECT_EQ(regularEvents[0].marginTax(CompanyCountry::germany), 0);
}

} // namespace
