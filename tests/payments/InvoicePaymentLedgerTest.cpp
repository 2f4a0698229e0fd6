// The payment ledger: entries from rows or from the paid fields of older versions, the legacy mark,
// settlement, sums in whole cents, and the mirror written back into the invoice.
#include "PaymentsTestSupport.h"

#include "store/LocalizedStrings.h"

namespace {

using Entry = InvoicePaymentLedger::Entry;

// Checks the ledger as a reading of an invoice and the mirror as the way back. The ledger takes
// its entries from stored rows, or derives them from the paid fields when there are none, and
// answers from them what is due, paid and settled. The mirror works out status and paid fields
// from stored rows alone, and applyStatus writes them into the invoice, reporting whether anything
// changed. Tests take a new ledger after each change to the document, because a ledger already
// read does not follow it.
class LedgerTest : public PaymentsTest
{
};

TEST_F(LedgerTest, PaidMarkWithoutRowsReadsAsDerivedEntries)
{
    // Status and paid fields of an invoice without rows, with the entries the ledger should derive
    // from them.
    struct Case
    {
        const char* name;
        QString status;
        std::optional<Date> paidDate;
        std::optional<double> paidAmount;
        // Derived payment and settlement in cents; -1 for none.
        qint64 payment;
        qint64 settlement;
    };
    // The derived payment is the paid amount in whole cents and the settlement is what remains of
    // the 100 due: 60.004 becomes 6000 and leaves 4000. No amount means that all was paid, while 0
    // or less means that nothing was received and the whole sum is closed by settlement.
    const QList<Case> cases = {
        { "paid without amount: the whole due", QStringLiteral("paid"), day(2024, 3, 9), std::nullopt, 10000, -1 },
        { "paid with amount 0: a settlement only", QStringLiteral("paid"), day(2024, 3, 9), 0.0, -1, 10000 },
        { "paid with part: payment and rest", QStringLiteral("paid"), std::nullopt, 60.004, 6000, 4000 },
        { "negative amount counts 0", QStringLiteral("paid"), day(2024, 3, 9), -5.0, -1, 10000 },
        { "cancelled with paid date", QStringLiteral("cancelled"), day(2024, 3, 9), std::nullopt, 10000, -1 },
        { "draft with paid date", QStringLiteral("draft"), day(2024, 3, 9), std::nullopt, 10000, -1 },
        { "unknown status with paid date", QStringLiteral("archived"), day(2024, 3, 9), std::nullopt, 10000, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Invoice* document = invoice(100);
        document->setStatusRaw(c.status);
        document->setPaidDate(c.paidDate);
        document->setPaidAmountValue(c.paidAmount);
        document->setPaidMethodRaw(QStringLiteral("cash"));
        const InvoicePaymentLedger l = ledger(document);
        // The case without a paid date falls back to the invoice date.
        const Date expectedDay = c.paidDate.value_or(document->invoiceDate());

        QList<Entry> expected;
        if (c.payment >= 0)
            expected.append({ InvoicePaymentLedger::derivedID(document->id(), 0x01), expectedDay, c.payment / 100.0,
                InvoicePayment::Kind::payment, PaymentMethod::cash, std::nullopt, expectedDay, Entry::Source::derived });
        // The settlement expects no method, although the invoice names cash: the method belongs to
        // the money received.
        if (c.settlement >= 0)
            expected.append({ InvoicePaymentLedger::derivedID(document->id(), 0x02), expectedDay, c.settlement / 100.0,
                InvoicePayment::Kind::settlement, std::nullopt, std::nullopt, expectedDay, Entry::Source::derived });
        // Compares whole entries in order, so a wrong id, kind, method, source or position fails
        // here as well as a wrong amount.
        EXPECT_EQ(l.entries, expected);
        EXPECT_TRUE(l.markedPaidWithoutEntries);
        EXPECT_EQ(l.markedPaidDate, expectedDay);
        EXPECT_TRUE(l.isSettled());
        EXPECT_EQ(l.settledDate(), expectedDay);
        // The legacy mark exists only beside stored rows. With none, the paid mark is already
        // expressed by the derived entries.
        EXPECT_FALSE(l.legacyMark);
        EXPECT_FALSE(l.hasStoredEntries());
        // The same invoice always yields the same ids.
        EXPECT_EQ(ledger(document).entries, l.entries);
    }
}

TEST_F(LedgerTest, DerivedIdsFlipTheLastByteOfTheInvoiceId)
{
    const QUuid id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    // Only the last byte changes: FF with 0x01 gives FE, and with 0x02 gives FD. Derived payment
    // and settlement thus have ids that differ from each other and can be computed again at any
    // time without being stored.
    EXPECT_EQ(InvoicePaymentLedger::derivedID(id, 0x01),
        QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FE")));
    EXPECT_EQ(InvoicePaymentLedger::derivedID(id, 0x02),
        QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FD")));
}

TEST_F(LedgerTest, SentInvoiceWithLeftoverPaidDateIsNotMarked)
{
    Invoice* document = invoice(100);
    // A paid date marks a draft, a cancelled invoice or one of unknown status as paid, but not a
    // sent one: sent says that the money is still awaited.
    document->setPaidDate(day(2024, 3, 9));
    const InvoicePaymentLedger l = ledger(document);
    EXPECT_TRUE(l.entries.isEmpty());
    EXPECT_FALSE(l.markedPaidWithoutEntries);
    EXPECT_FALSE(l.isSettled());
    EXPECT_FALSE(l.settledDate());
}

TEST_F(LedgerTest, LegacyMarkBesideRowsThatFallShort)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    document->setPaidDate(day(2024, 3, 20));
    document->setPaidAmountValue(100.004);
    document->setPaidMethodRaw(QStringLiteral("paypal"));
    // The rows hold 40 of the 100 due while the invoice says paid, so the ledger keeps the claim
    // as a mark instead of inventing an entry.
    row(document, 40, day(2024, 3, 10), day(2024, 3, 10));

    InvoicePaymentLedger l = ledger(document);
    ASSERT_TRUE(l.legacyMark);
    // The mark's amount is rounded to cents as well: 100.004 is read as 100.0.
    EXPECT_EQ(*l.legacyMark, (InvoicePaymentLedger::LegacyMark { day(2024, 3, 20), 100.0, PaymentMethod::paypal }));
    // The mark settles the invoice on its own date, although the rows alone fall 60 short.
    EXPECT_TRUE(l.isSettled());
    EXPECT_EQ(l.settledDate(), day(2024, 3, 20));
    EXPECT_FALSE(l.markedPaidWithoutEntries);

    // A row on the mark's day explains it, whatever its amount; the time of day does not matter.
    row(document, 1, day(2024, 3, 20, 8), day(2024, 3, 20));
    l = ledger(document);
    EXPECT_FALSE(l.legacyMark);
    // Once the mark is explained, only the rows count: 40 + 1 = 41 of 100, so the invoice is open
    // although its status still says paid.
    EXPECT_FALSE(l.isSettled());

    // Without a paid date the mark has no date.
    document->setPaidDate(std::nullopt);
    l = ledger(document);
    // With no day to compare, no row can explain the mark, so it is back.
    ASSERT_TRUE(l.legacyMark);
    EXPECT_FALSE(l.legacyMark->date);

    // Rows that cover the amount due leave nothing to explain.
    row(document, 59, day(2024, 3, 21), day(2024, 3, 21));
    // 40 + 1 + 59 = 100.
    EXPECT_FALSE(ledger(document).legacyMark);
}

TEST_F(LedgerTest, EntriesFollowLedgerOrder)
{
    Invoice* document = invoice(100);
    const Date moment = day(2024, 3, 5, 14);
    // The rows are created out of order on purpose, so the order of creation cannot produce the
    // expected list by chance.
    auto* skonto = settlement(document, 5, day(2024, 3, 5), moment, QStringLiteral("skonto"));
    auto* later = row(document, 10, day(2024, 3, 6), day(2024, 3, 6));
    auto* second = row(document, 10, day(2024, 3, 5), moment);
    auto* first = row(document, 10, day(2024, 3, 5), moment);
    auto* early = row(document, 10, day(2024, 3, 5), day(2024, 3, 5, 9));
    // The ids are fixed because these two rows agree in day, moment and kind, and only the id can
    // decide. The row created later gets the smaller id and must come first.
    second->setId(QUuid::fromString(QStringLiteral("BBBBBBBB-0000-0000-0000-000000000000")));
    first->setId(QUuid::fromString(QStringLiteral("AAAAAAAA-0000-0000-0000-000000000000")));

    const QList<Entry> entries = ledger(document).entries;
    QList<QUuid> ids;
    for (const Entry& entry : entries)
        ids.append(entry.id);
    // The day goes first, so the 6 March row is last. Within 5 March the 9:00 row leads the 14:00
    // ones, and at the same moment payments stand before the settlement.
    EXPECT_EQ(ids, (QList<QUuid> { early->id(), first->id(), second->id(), skonto->id(), later->id() }));
}

TEST_F(LedgerTest, SettlementsCountInFullButOnlyFeesCountAsPaid)
{
    // A settlement reason with the paid amount it should lead to, next to a payment of 95 and a
    // settlement of 5.
    struct Case
    {
        const char* name;
        QString reason;
        qint64 paidCents;
        bool settled;
    };
    for (const Case& c : QList<Case> { { "skonto", QStringLiteral("skonto"), 9500, true },
             { "fees", QStringLiteral("fees"), 10000, true }, { "write-off", QStringLiteral("writeOff"), 9500, true },
             { "unknown reason", QStringLiteral("gift"), 9500, true } }) {
        SCOPED_TRACE(c.name);
        Invoice* document = invoice(100);
        row(document, 95, day(2024, 3, 5), day(2024, 3, 5), QStringLiteral("bankTransfer"));
        settlement(document, 5, day(2024, 3, 5), day(2024, 3, 5), c.reason);
        const InvoicePaymentLedger l = ledger(document);
        // Fees are money the client did pay, so 95 + 5 = 100 counts as paid. With any other reason
        // here the paid amount stays at 95, though the invoice is settled just the same.
        EXPECT_EQ(cents(l.paidAmount()), c.paidCents);
        EXPECT_EQ(cents(l.paymentEntriesTotal()), 9500);
        EXPECT_EQ(l.isSettled(), c.settled);
        // The settlement has no method and is left out of the question, otherwise there would be
        // no common method here.
        EXPECT_EQ(l.commonPaymentMethod(), PaymentMethod::bankTransfer);
        EXPECT_EQ(l.entries.last().reason, SettlementReason::fromRawValue(c.reason));
        EXPECT_EQ(l.entries.last().method, std::nullopt) << "a settlement never carries a method";
    }
}

TEST_F(LedgerTest, CommonPaymentMethodNeedsOneMethodOnEveryPayment)
{
    struct Case
    {
        QList<std::optional<QString>> methods;
        std::optional<PaymentMethod> common;
    };
    // A missing method and an unknown text such as cheque both prevent a common method, even when
    // the other payment names one. No payments give none either.
    const QList<Case> cases = {
        { { QStringLiteral("bankTransfer"), QStringLiteral("bankTransfer") }, PaymentMethod::bankTransfer },
        { { QStringLiteral("bankTransfer"), QStringLiteral("cash") }, std::nullopt },
        { { QStringLiteral("bankTransfer"), std::nullopt }, std::nullopt },
        { { QStringLiteral("bankTransfer"), QStringLiteral("cheque") }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(100);
        int dayOfMonth = 2;
        for (const std::optional<QString>& method : c.methods) {
            // Each payment falls on its own day, which keeps their order fixed.
            row(document, 10, day(2024, 3, dayOfMonth), day(2024, 3, dayOfMonth), method);
            ++dayOfMonth;
        }
        EXPECT_EQ(ledger(document).commonPaymentMethod(), c.common) << c.methods.size();
    }
}

TEST_F(LedgerTest, SumsAreComparedInWholeCents)
{
    // Three thirds of a hundred never add up in binary; in whole cents they settle.
    Invoice* document = invoice(100);
    row(document, 33.33, day(2024, 3, 2), day(2024, 3, 2));
    row(document, 33.33, day(2024, 3, 3), day(2024, 3, 3));
    // 33.33 + 33.33 = 66.66, still short of 100.
    EXPECT_FALSE(ledger(document).isSettled());
    row(document, 33.34, day(2024, 3, 4), day(2024, 3, 4));
    const InvoicePaymentLedger l = ledger(document);
    EXPECT_TRUE(l.isSettled());
    // The settling entry is the one with which the running sum reaches the amount due, here the
    // third, and its day becomes the settled date.
    ASSERT_TRUE(l.settlingEntry());
    EXPECT_EQ(l.settlingEntry()->date, day(2024, 3, 4));
    EXPECT_EQ(l.settledDate(), day(2024, 3, 4));
    EXPECT_EQ(cents(InvoicePaymentLedger::total(l.entries)), 10000);

    // Stored amounts are read rounded to cents.
    Invoice* other = invoice(10);
    // Half a cent is rounded up on reading, so 9.995 is 10.00 and covers the invoice in full.
    row(other, 9.995, day(2024, 3, 2), day(2024, 3, 2));
    EXPECT_EQ(ledger(other).entries.first().amount, 10.0);
    EXPECT_TRUE(ledger(other).isSettled());
}

TEST_F(LedgerTest, DocumentsThatAskForNoPaymentAreNeverSettled)
{
    for (const QString& type :
        { QStringLiteral("creditNote"), QStringLiteral("cancellation"), QStringLiteral("correction") }) {
        SCOPED_TRACE(type.toStdString());
        Invoice* document = invoice(100, 0, QStringLiteral("paid"), type);
        DepositDeduction deduction;
        deduction.id = QUuid::createUuid();
        // Only the gross of the deduction is set, and the amount due is reduced by exactly that.
        deduction.grossTotal = 30;
        document->setDepositDeductionsJSON(DepositDeduction::encodeList({ deduction }));
        row(document, 100, day(2024, 3, 2), day(2024, 3, 2));
        const InvoicePaymentLedger l = ledger(document);
        EXPECT_FALSE(l.requestsPayment);
        // Status paid and a row for the full 100 are both present, so only the document type keeps
        // it from being settled.
        EXPECT_FALSE(l.isSettled());
        EXPECT_FALSE(l.legacyMark);
        EXPECT_EQ(l.entries.size(), 1);
        // A credit note ignores the deduction and stays at 10000, while a cancellation and a
        // correction subtract it: 100 - 30 = 70.
        EXPECT_EQ(cents(l.amountDue), type == QLatin1String("creditNote") ? 10000 : 7000);
    }
}

TEST_F(LedgerTest, DeductionsAboveTheGrossGiveANegativeAmountDue)
{
    Invoice* document = invoice(100, 0, QStringLiteral("sent"), QStringLiteral("finalInvoice"));
    DepositDeduction deduction;
    deduction.id = QUuid::createUuid();
    deduction.grossTotal = 119.004;
    document->setDepositDeductionsJSON(DepositDeduction::encodeList({ deduction }));
    // The deduction is rounded first, 119.004 to 119.00, and 100 - 119 gives -19. The negative
    // value is kept, not raised to 0.
    EXPECT_EQ(cents(ledger(document).amountDue), -1900);
    // A sum of 0 is already above -19, but without an entry nothing is settled.
    EXPECT_FALSE(ledger(document).isSettled());

    auto* payment = row(document, 0.5, day(2024, 3, 2), day(2024, 3, 2));
    const InvoicePaymentLedger l = ledger(document);
    EXPECT_TRUE(l.isSettled());
    EXPECT_EQ(l.settlingEntry()->id, payment->id());
    // Open stops at 0 and does not show the excess as a negative amount.
    EXPECT_EQ(l.openAmount(), 0);
}

TEST_F(LedgerTest, NothingDueNothingBookedIsNotSettled)
{
    Invoice* document = invoice(0);
    const InvoicePaymentLedger l = ledger(document);
    // 0 received covers 0 due in numbers alone. Settling needs at least one entry, which also
    // supplies the date.
    EXPECT_FALSE(l.isSettled());
    EXPECT_FALSE(l.settlingEntry());
    EXPECT_FALSE(l.settledDate());
}

TEST_F(LedgerTest, MirrorMovesTheStatusAsTheRowsSay)
{
    // The status before, the single payment on an invoice of 100, and the status expected after
    // the mirror is written.
    struct Case
    {
        QString status;
        double paid;
        QString expected;
    };
    // Only sent, overdue and paid move. Enough money makes them paid, and too little turns paid
    // back into sent, while overdue stays overdue. Draft, cancelled and unknown texts are kept
    // even when fully paid.
    const QList<Case> cases = {
        { QStringLiteral("sent"), 100, QStringLiteral("paid") },
        { QStringLiteral("overdue"), 100, QStringLiteral("paid") },
        { QStringLiteral("sent"), 40, QStringLiteral("sent") },
        { QStringLiteral("overdue"), 40, QStringLiteral("overdue") },
        { QStringLiteral("paid"), 40, QStringLiteral("sent") },
        { QStringLiteral("paid"), 120, QStringLiteral("paid") },
        { QStringLiteral("draft"), 100, QStringLiteral("draft") },
        { QStringLiteral("cancelled"), 100, QStringLiteral("cancelled") },
        { QStringLiteral("bogus"), 100, QStringLiteral("bogus") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.status + QLatin1Char(' ') + QString::number(c.paid)).toStdString());
        Invoice* document = invoice(100, 0, c.status);
        row(document, c.paid, day(2024, 3, 7), day(2024, 3, 7), QStringLiteral("cash"));
        InvoicePaymentLedger::applyStatus(*document);
        EXPECT_EQ(document->statusRaw(), c.expected);
        // The paid fields follow the rows and not the status, so a fully paid draft gets them too.
        // An overpayment is stored as it came, 120 and not 100.
        const bool settled = c.paid >= 100;
        EXPECT_EQ(document->paidDate(), settled ? std::optional<Date>(day(2024, 3, 7)) : std::nullopt);
        EXPECT_EQ(document->paidAmountValue(), settled ? std::optional<double>(c.paid) : std::nullopt);
        EXPECT_EQ(document->paidMethodRaw(), settled ? std::optional<QString>(QStringLiteral("cash")) : std::nullopt);
        // Applying again writes nothing.
        EXPECT_FALSE(InvoicePaymentLedger::applyStatus(*document));
    }
}

TEST_F(LedgerTest, MirrorLeavesEqualFieldsAlone)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    row(document, 100, day(2024, 3, 7), day(2024, 3, 7), std::nullopt);
    // Same day at another hour, same cents, an unknown method text: nothing to write.
    document->setPaidDate(day(2024, 3, 7, 18));
    document->setPaidAmountValue(100.001);
    document->setPaidMethodRaw(QStringLiteral("cheque"));
    EXPECT_FALSE(InvoicePaymentLedger::applyStatus(*document));
    EXPECT_EQ(document->paidDate(), day(2024, 3, 7, 18));
    EXPECT_EQ(document->paidMethodRaw(), QStringLiteral("cheque"));

    // A known method that the rows do not name is cleared.
    document->setPaidMethodRaw(QStringLiteral("cash"));
    // Cash is recognised and differs from the row's missing method, so this field alone makes
    // applyStatus write and return true.
    EXPECT_TRUE(InvoicePaymentLedger::applyStatus(*document));
    EXPECT_EQ(document->paidMethodRaw(), std::nullopt);
}

TEST_F(LedgerTest, MirrorIgnoresDerivedEntriesAndTheLegacyMark)
{
    Invoice* document = invoice(100, 0, QStringLiteral("paid"));
    document->setPaidDate(day(2024, 3, 9));
    document->setPaidAmountValue(100);
    EXPECT_TRUE(ledger(document).isSettled());
    // The ledger above calls this invoice settled through a derived payment, but the mirror sees
    // stored rows only and finds none. For an invoice that has just the paid fields, the mirror is
    // therefore no answer to whether it was paid.
    const InvoicePaymentLedger::Mirror mirror = InvoicePaymentLedger::mirror(*document);
    EXPECT_EQ(mirror.status, DocumentStatus::sent);
    EXPECT_FALSE(mirror.paidDate);
    EXPECT_FALSE(mirror.paidAmount);
}

TEST_F(LedgerTest, RowsMarkedDeletedNoLongerCount)
{
    Invoice* document = invoice(100);
    auto* payment = row(document, 100, day(2024, 3, 7), day(2024, 3, 7));
    ASSERT_SAVED(view());
    view().deleteObject(payment);
    // The row drops out as soon as it is marked, before the next save, so ledgers read in between
    // no longer include it.
    EXPECT_TRUE(document->paymentRows().isEmpty());
    EXPECT_FALSE(ledger(document).isSettled());
}

TEST(PaymentTexts, RawValuesAndLabels)
{
    for (PaymentMethod method : PaymentMethod::allCases())
        EXPECT_EQ(PaymentMethod::fromRawValue(method.rawValue()), method);
    for (SettlementReason reason : SettlementReason::allCases())
        EXPECT_EQ(SettlementReason::fromRawValue(reason.rawValue()), reason);
    // Raw values are matched with their exact case; the stored text is bankTransfer.
    EXPECT_FALSE(PaymentMethod::fromRawValue(u"BankTransfer"));
    EXPECT_FALSE(SettlementReason::fromStored(std::nullopt));
    EXPECT_EQ(InvoicePayment::Kind::fromStored(u"settlement"), InvoicePayment::Kind::settlement);
    // An unrecognised kind falls back to payment instead of giving no value, unlike methods and
    // reasons. A wrongly written settlement would therefore be counted as money received.
    EXPECT_EQ(InvoicePayment::Kind::fromStored(u"Settlement"), InvoicePayment::Kind::payment);

    // The language is set by a static call, so it holds beyond this line and each label check
    // depends on the latest call before it.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    EXPECT_EQ(PaymentMethod(PaymentMethod::bankTransfer).displayName(), QStringLiteral("Überweisung"));
    EXPECT_EQ(SettlementReason(SettlementReason::writeOff).label(), QStringLiteral("Nachlass oder Ausfall"));
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(PaymentMethod(PaymentMethod::cash).displayName(), QStringLiteral("Cash"));
    EXPECT_EQ(PaymentMethod(PaymentMethod::paypal).displayName(), QStringLiteral("PayPal"));
    EXPECT_EQ(SettlementReason(SettlementReason::finalInvoice).label(), QStringLiteral("Settled with final invoice"));
    LocalizedStrings::setInterfaceLanguage(QString());
}

} // namespace
