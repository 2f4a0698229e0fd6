// Creating reminders: number, amounts and the stored interest snapshot byte for byte, the fees
// by country and level, the snapshot rules, a failed save, and reading an unreadable snapshot.
#include "ReminderTestSupport.h"

#include <QLoggingCategory>

namespace {

// Adds a German company and a short way to create reminders to the reminder fixture.
class ReminderCreationTest : public ReminderTest
{
protected:
    // The prefix matters for reminder numbers: it is the part of the invoice number that the
    // reminder prefix replaces.
    CompanyProfile* german()
    {
        CompanyProfile* profile = company(QStringLiteral("DE"));
        profile->setInvoiceNumberPrefix(QStringLiteral("RE-"));
        return profile;
    }

    // A new service on the view context for each call, so calls share only what the context holds.
    Result<Reminder*> create(Invoice* document, CompanyProfile* profile, ReminderService::Request request)
    {
        return ReminderService(view()).createReminder(*document, *profile, request);
    }
};

TEST_F(ReminderCreationTest, PartPaidInvoiceStoresItsPeriodsByteForByte)
{
    CompanyProfile* profile = german();
    Invoice* document = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 27));
    document->setInvoiceNumber(QStringLiteral("RE-2025-0007"));
    document->setClientNameSnapshot(QStringLiteral("Bäckerei Krume GmbH"));
    document->setClientAddressSnapshot(QStringLiteral("Hauptstr. 1\n10115 Berlin"));
    // Paid on 16 March, in the middle of the interest time. It splits the time in two: 1000 open
    // through 15 March, 600 open from the 16th.
    row(document, 400, day(2025, 3, 16), day(2025, 3, 16));
    ASSERT_SAVED(view());

    // In order: level, first day of interest, days to pay, note, fee, yearly rate in percent, and
    // reminder date. The date is given at 15:00 to show that it is stored at noon.
    const Result<Reminder*> created = create(document, profile,
        { 2, day(2025, 3, 1), 14, QStringLiteral("Bitte umgehend zahlen."), 5, 10.27, day(2025, 3, 31, 15) });
    ASSERT_TRUE(created.ok()) << qPrintable(created.error().fullDescription());
    const Reminder* reminder = created.value();
    EXPECT_FALSE(reminder->hasChanges()) << "saved";
    EXPECT_EQ(reminder->reminderNumber(), QStringLiteral("MA-2025-0007-2"));
    EXPECT_EQ(reminder->level(), 2);
    // Both are calendar days, which the store keeps at 12:00.
    EXPECT_EQ(reminder->reminderDate(), day(2025, 3, 31));
    EXPECT_EQ(reminder->newDueDate(), day(2025, 4, 14));
    // What is still open on the reminder date, 1000 - 400, and not the invoice total.
    EXPECT_DOUBLE_EQ(reminder->originalAmount(), 600);
    // 1000 for 15 days and 600 for 16 days at 10.27 % over 365 days give 4.2205 + 2.7011 = 6.92.
    // Both end days count.
    EXPECT_DOUBLE_EQ(reminder->interestAmount(), 6.92);
    EXPECT_DOUBLE_EQ(reminder->interestRate(), 10.27);
    EXPECT_DOUBLE_EQ(reminder->feeAmount(), 5);
    // 600 open + 6.92 interest + 5 fee.
    EXPECT_DOUBLE_EQ(reminder->totalAmount(), 611.92);
    EXPECT_EQ(reminder->interestStartDate(), day(2025, 3, 1));
    EXPECT_EQ(reminder->invoiceNumber(), QStringLiteral("RE-2025-0007"));
    EXPECT_EQ(reminder->clientNameSnapshot(), QStringLiteral("Bäckerei Krume GmbH"));
    EXPECT_EQ(reminder->clientAddressSnapshot(), QStringLiteral("Hauptstr. 1\n10115 Berlin"));
    EXPECT_EQ(reminder->notes(), QStringLiteral("Bitte umgehend zahlen."));
    EXPECT_EQ(reminder->invoice(), document);
    // 692 cents split 421.95 : 270.05, the leftover cent to the first period; 31 March is summer time.
    EXPECT_EQ(reminder->interestSegmentsJSON().value_or(QByteArray()),
        QByteArray(R"({"paidBefore":400,"segments":[)"
                   R"({"amount":1000,"end":"2025-03-15T11:00:00Z","interest":4.22,"start":"2025-03-01T11:00:00Z"},)"
                   R"({"amount":600,"end":"2025-03-31T10:00:00Z","interest":2.7,"start":"2025-03-16T11:00:00Z"}]})"));

    const std::optional<ReminderPaymentSnapshot> read = ReminderPaymentSnapshot::of(*reminder);
    ASSERT_TRUE(read);
    // Reading and writing again must give the same bytes, so a stored snapshot does not change
    // just by being loaded.
    EXPECT_EQ(read->jsonData(), reminder->interestSegmentsJSON().value_or(QByteArray()));
    ASSERT_EQ(read->segments.size(), 2);
    // The stored 10:00 UTC is noon local time in summer, while the March days before the clock
    // change are stored as 11:00 UTC. Both read back as 12:00 of their day.
    EXPECT_EQ(read->segments[1].end, day(2025, 3, 31));
    EXPECT_EQ(read->paidBefore, 400);
}

TEST_F(ReminderCreationTest, StatutoryRateAcrossTheJulyChangeStoresEachPeriodsRate)
{
    CompanyProfile* profile = german();
    Invoice* document = dueInvoice(1000, day(2025, 5, 1), day(2025, 5, 31));
    document->setInvoiceNumber(QStringLiteral("RE-2025-0007"));
    // The request names 10.27 %, but the time crosses 1 July, and the days up to 30 June are
    // charged at 11.27 %.
    const Result<Reminder*> created
        = create(document, profile, { 1, day(2025, 6, 1), 14, std::nullopt, 0, 10.27, day(2025, 7, 31, 9) });
    ASSERT_TRUE(created.ok());
    // Level 1 adds no suffix to the number.
    EXPECT_EQ(created.value()->reminderNumber(), QStringLiteral("MA-2025-0007"));
    // 30 days at 11.27 % give 9.263 and 31 days at 10.27 % give 8.7225, together 17.99. The shares
    // of 1799 cents are 926.53 and 872.47; the cent left after rounding down goes to the first,
    // hence 9.27 and 8.72.
    EXPECT_DOUBLE_EQ(created.value()->interestAmount(), 17.99) << "one rate over both half-years would give 17.16";
    EXPECT_EQ(created.value()->interestSegmentsJSON().value_or(QByteArray()),
        QByteArray(R"({"paidBefore":0,"segments":[)"
                   R"({"amount":1000,"end":"2025-06-30T10:00:00Z","interest":9.27,"ratePercent":11.27,"start":"2025-06-01T10:00:00Z"},)"
                   R"({"amount":1000,"end":"2025-07-31T10:00:00Z","interest":8.72,"ratePercent":10.27,"start":"2025-07-01T10:00:00Z"}]})"));
    // A request without a note is stored as an empty text.
    EXPECT_EQ(created.value()->notes(), QString());
}

TEST_F(ReminderCreationTest, NoSnapshotWithoutPaymentsOrOwnRates)
{
    CompanyProfile* profile = german();
    Invoice* document = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 27));
    const Result<Reminder*> created
        = create(document, profile, { 2, day(2025, 3, 1), 14, std::nullopt, 5, 10.27, day(2025, 3, 31) });
    ASSERT_TRUE(created.ok());
    // 31 days on the full 1000 at 10.27 %. One amount and one rate explain this sum without any
    // stored periods.
    EXPECT_DOUBLE_EQ(created.value()->interestAmount(), 8.72);
    EXPECT_FALSE(created.value()->interestSegmentsJSON()) << "interest, but nothing paid and one rate";
    EXPECT_FALSE(ReminderPaymentSnapshot::of(*created.value()));

    // Interest that would start after the reminder date: nothing, and no start day.
    const Result<Reminder*> early
        = create(document, profile, { 1, day(2025, 4, 5), 14, std::nullopt, 0, 10.27, day(2025, 3, 31) });
    ASSERT_TRUE(early.ok());
    // Interest from 5 April cannot have accrued by 31 March. With no interest and no fee, the
    // total is just the open 1000.
    EXPECT_DOUBLE_EQ(early.value()->interestAmount(), 0);
    EXPECT_FALSE(early.value()->interestStartDate());
    EXPECT_DOUBLE_EQ(early.value()->totalAmount(), 1000);
}

TEST_F(ReminderCreationTest, SnapshotRules)
{
    // The two periods carry no rate of their own. The first is 15 days on 1000, for which 10 % a
    // year gives the 4.11 used below; the second has nothing open.
    const InterestSegment march { dayStart(2025, 3, 1), dayStart(2025, 3, 15), 1000, std::nullopt };
    const InterestSegment empty { dayStart(2025, 3, 16), dayStart(2025, 3, 31), 0, std::nullopt };
    // 0.004 paid is less than a cent and counts as nothing paid, so no snapshot is made. With 0.01
    // there is one.
    EXPECT_FALSE(ReminderService::paymentSnapshot({ march }, 0.004, 10, 4.11));
    // Paid before but no interest: a snapshot with no periods.
    const auto paidOnly = ReminderService::paymentSnapshot({ march }, 0.01, 10, 0);
    ASSERT_TRUE(paidOnly);
    EXPECT_TRUE(paidOnly->segments.isEmpty());
    EXPECT_EQ(paidOnly->jsonData(), QByteArray(R"({"paidBefore":0.01,"segments":[]})"));
    // Periods without an open amount are left out.
    const auto kept = ReminderService::paymentSnapshot({ march, empty }, 500, 10, 4.11);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->segments.size(), 1);
    // The period with nothing open takes no share, so the whole 4.11 falls to the one that is
    // left.
    EXPECT_DOUBLE_EQ(kept->segments[0].interest, 4.11);
    // The period was passed in with the start of its day, and the snapshot holds noon of the same
    // day.
    EXPECT_EQ(kept->segments[0].start, day(2025, 3, 1));
    // A period with its own rate asks for a snapshot even with nothing paid.
    EXPECT_TRUE(ReminderService::paymentSnapshot({ { march.start, march.end, 1000, 6.0 } }, 0, 10, 2.47));
}

TEST_F(ReminderCreationTest, SuggestedFees)
{
    CompanyProfile* profile = german();
    Invoice* business = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 27));
    // The last argument is the only difference between the two invoices, and it brings the fee to
    // 0 at every level.
    Invoice* consumer = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 27), false);
    // Pairs of level and expected fee. Level 7 shows that the fee stops rising at 15 after level
    // 4.
    const std::pair<int, double> levels[] = { { 1, 0 }, { 2, 5 }, { 3, 10 }, { 4, 15 }, { 7, 15 } };
    for (const auto& [level, fee] : levels) {
        EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(level, *business, profile, day(2025, 4, 1)), fee) << level;
        EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(level, *consumer, profile, day(2025, 4, 1)), 0) << level;
    }
    EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(3, *business, nullptr, day(2025, 4, 1)), 10) << "no profile: Germany";

    // The Netherlands: the statutory collection costs once per invoice, from level 2.
    CompanyProfile* dutch = company(QStringLiteral("NL"));
    // From 10 March 600 is open. A fee asked for as of 9 March must not see this payment, so it is
    // 15 % of the full 1000, which is 150.
    row(business, 400, day(2025, 3, 10), day(2025, 3, 10));
    EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(1, *business, dutch, day(2025, 4, 1)), 0);
    EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(2, *business, dutch, day(2025, 4, 1)), 90) << "15 % of 600";
    EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(2, *business, dutch, day(2025, 3, 9)), 150) << "open at that day";
    EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(2, *consumer, dutch, day(2025, 4, 1)), 0);
    // A stored reminder that already charged the 90 brings the fee at level 3 to 0; without it the
    // costs would be claimed twice.
    earlierReminder(business, 2, day(2025, 4, 1), day(2025, 4, 15), 90);
    EXPECT_DOUBLE_EQ(ReminderService::suggestedFee(3, *business, dutch, day(2025, 5, 1)), 0) << "charged already";
}

TEST_F(ReminderCreationTest, ReminderNumbers)
{
    CompanyProfile* profile = german();
    Invoice* document = dueInvoice(100, day(2025, 2, 1), day(2025, 2, 27));
    document->setInvoiceNumber(QStringLiteral("RE-2025-0007"));
    // "RE-" is swapped for "MA-" and the level is appended from level 2 on. The interest start is
    // left out and the rate is 0, as only the number is of interest.
    const Result<Reminder*> third = create(document, profile, { 3, std::nullopt, 14, std::nullopt, 0, 0, day(2025, 3, 31) });
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.value()->reminderNumber(), QStringLiteral("MA-2025-0007-3"));
    // A number that does not begin with the invoice prefix follows the reminder prefix whole.
    document->setInvoiceNumber(QStringLiteral("2025-0099"));
    const Result<Reminder*> plain = create(document, profile, { 1, std::nullopt, 14, std::nullopt, 0, 0, day(2025, 3, 31) });
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.value()->reminderNumber(), QStringLiteral("MA-2025-0099"));
    // A prefix set on the company takes the place of "MA-": "RE-7" loses "RE-" and becomes "M-7".
    profile->setReminderPrefix(QStringLiteral("M-"));
    document->setInvoiceNumber(QStringLiteral("RE-7"));
    const Result<Reminder*> own = create(document, profile, { 1, std::nullopt, 14, std::nullopt, 0, 0, day(2025, 3, 31) });
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own.value()->reminderNumber(), QStringLiteral("M-7"));
}

TEST_F(ReminderCreationTest, AFailedSaveLeavesNoReminder)
{
    CompanyProfile* profile = german();
    Invoice* document = dueInvoice(1000, day(2025, 2, 1), day(2025, 2, 27));
    // Everything is stored before the store is closed, so the reminder is the only new object
    // whose save can fail.
    ASSERT_SAVED(view());
    ASSERT_TRUE(controller().closeStore());
    const Result<Reminder*> created
        = create(document, profile, { 2, day(2025, 3, 1), 14, std::nullopt, 5, 10.27, day(2025, 3, 31) });
    ASSERT_FALSE(created.ok());
    // The error has to say something: at least one of description and domain is filled.
    EXPECT_FALSE(created.error().description().isEmpty() && created.error().domain().isEmpty());
    EXPECT_TRUE(document->reminders().isEmpty());
    // A reminder left among the inserted objects would be written by the next save that works,
    // even though the caller was told it failed.
    for (ManagedObject* object : view().insertedObjects())
        EXPECT_EQ(dynamic_cast<Reminder*>(object), nullptr);
}

QStringList capturedLines;
// Keeps critical messages only and puts the category in front, so that one comparison checks both
// the category and the text.
void captureMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg)
        capturedLines.append(QString::fromLatin1(context.category) + QLatin1Char(' ') + message);
}

TEST_F(ReminderCreationTest, AnUnreadableSnapshotIsLoggedAndReadsAsNone)
{
    auto* reminder = view().insert<Reminder>();
    reminder->setReminderNumber(QStringLiteral("MA-2025-0001"));
    capturedLines.clear();
    // The handler is swapped just for the reads below. The loop uses EXPECT and not ASSERT,
    // because a failed ASSERT would return before the old handler is put back.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    // Three ways to be unreadable: JSON that breaks off, a period without "start", and a missing
    // "paidBefore".
    for (const QByteArray& data : { QByteArray("{\"paidBefore\":1"),
             QByteArray(R"({"paidBefore":1,"segments":[{"amount":1,"end":"2025-03-01T11:00:00Z","interest":0}]})"),
             QByteArray(R"({"segments":[]})") }) {
        reminder->setInterestSegmentsJSON(data);
        EXPECT_FALSE(ReminderPaymentSnapshot::of(*reminder)) << data.constData();
    }
    qInstallMessageHandler(previous);
    // One message for each input. The count is asserted because the first line is indexed next.
    ASSERT_EQ(capturedLines.size(), 3);
    EXPECT_TRUE(capturedLines[0].startsWith(
        QStringLiteral("com.vorlix.Tallwick.Mahnung Schnappschuss der Mahnung MA-2025-0001 nicht lesbar: ")))
        << qPrintable(capturedLines[0]);
    // Without "ratePercent" a period reads, and the key stays left out when written again.
    const QByteArray withoutRate
        = R"({"paidBefore":1,"segments":[{"amount":1,"end":"2025-03-01T11:00:00Z","interest":0,"start":"2025-03-01T11:00:00Z"}]})";
    reminder->setInterestSegmentsJSON(withoutRate);
    const auto read = ReminderPaymentSnapshot::of(*reminder);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->jsonData(), withoutRate);
}

} // namespace
