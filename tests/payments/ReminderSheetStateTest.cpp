// What the reminder sheet proposes and shows: kind and level from the earlier reminders, fee and
// rate for the six countries and both kinds of client, open amount and days overdue, the caption
// of the interest start, and an interest preview equal to what the created reminder carries.
#include "ReminderTestSupport.h"

#include "payments/reminders/ReminderSheetState.h"

#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"

namespace {

// The tests build a state with prepared(), change it through choose() or its fields, then read
// captions, preview or request from it. Invoice, profile and day are passed in on each call.
class ReminderSheetStateTest : public ReminderTest
{
protected:
    // The shared starting point is 1,000 € open, due on 14 February 2026 and delivered on the
    // invoice date. The delivery date matters for consumer interest in Luxembourg, so the test of
    // that case overrides it. The flag decides between a business and a private client, which
    // changes fee and rate.
    Invoice* overdueInvoice(bool business = true)
    {
        Invoice* document = dueInvoice(1000, day(2026, 1, 15), day(2026, 2, 14), business);
        document->setInvoiceNumber(QStringLiteral("RE-2026-0042"));
        document->setDeliveryDate(day(2026, 1, 15));
        return document;
    }
};

// prepared() derives the kind from the reminders already linked to the invoice: none gives the
// payment reminder, an earlier one of level 1 gives a formal reminder of level 2. It is called
// anew after each insertion because a state made before keeps its old proposal.
TEST_F(ReminderSheetStateTest, KindAndLevelFollowTheEarlierReminders)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    Invoice* document = overdueInvoice();
    const Date today = day(2026, 3, 10);

    ReminderSheetState first = ReminderSheetState::prepared(*document, profile, today);
    EXPECT_FALSE(first.isMahnung);
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.fee, 0);
    EXPECT_EQ(first.ratePercent, 0);
    EXPECT_EQ(first.title(*document), QStringLiteral("Zahlungserinnerung"));

    earlierReminder(document, 1, day(2026, 2, 20), day(2026, 3, 6));
    ReminderSheetState second = ReminderSheetState::prepared(*document, profile, today);
    EXPECT_TRUE(second.isMahnung);
    EXPECT_EQ(second.level, 2);
    EXPECT_EQ(second.title(*document), QStringLiteral("1. Mahnung"));
    EXPECT_EQ(second.fee, 5);
    EXPECT_DOUBLE_EQ(second.ratePercent, 10.27);

    earlierReminder(document, 2, day(2026, 3, 1), day(2026, 3, 15));
    earlierReminder(document, 3, day(2026, 3, 5), day(2026, 3, 19));
    ReminderSheetState fourth = ReminderSheetState::prepared(*document, profile, today);
    // The formal number runs one behind the level, as the payment reminder takes level 1. With
    // levels 1, 2 and 3 present, the next level is 4 and its number is 3.
    EXPECT_EQ(ReminderSheetState::nextDunningNumber(*document), 3);
    EXPECT_EQ(fourth.level, 4);
    EXPECT_EQ(fourth.title(*document), QStringLiteral("3. Mahnung"));
    // The proposed fee rises with the formal reminders: 5 at level 2, 15 at level 4.
    EXPECT_EQ(fourth.fee, 15);
}

// choose() works out level, fee and rate afresh for the chosen kind, so values typed in before are
// lost in both directions: the 42 and the 3 become 0, and switching back gives 5 and 10.27, not
// the typed values.
TEST_F(ReminderSheetStateTest, SwitchingKindsResetsWhatWasEntered)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    Invoice* document = overdueInvoice();
    const Date today = day(2026, 3, 10);
    ReminderSheetState state = ReminderSheetState::prepared(*document, profile, today);
    // A formal reminder can be chosen without any earlier reminder. It still gets level 2, since
    // level 1 belongs to the payment reminder.
    state.choose(true, *document, profile, today);
    EXPECT_EQ(state.level, 2);
    state.fee = 42;
    state.ratePercent = 3;
    state.paymentDays = 21;
    state.choose(false, *document, profile, today);
    EXPECT_EQ(state.level, 1);
    EXPECT_EQ(state.fee, 0);
    EXPECT_EQ(state.ratePercent, 0);
    EXPECT_EQ(state.paymentDays, 21) << "only level, fee and rate follow the kind";
    state.choose(true, *document, profile, today);
    EXPECT_EQ(state.fee, 5);
    EXPECT_DOUBLE_EQ(state.ratePercent, 10.27);
}

// The formal reminder's fee and rate on 10 March 2026 for 1,000 € open.
TEST_F(ReminderSheetStateTest, FeeAndRateByCountryAndClientKind)
{
    // One row gives the country, the kind of client and the proposal expected for them. Rates are
    // in percent per year, fees in currency units.
    struct Case
    {
        const char* country;
        bool business;
        double fee;
        double rate;
    };
    // Each country appears once per kind of client. The consumer rows all expect a fee of 0, while
    // Switzerland has the same rate of 5 for both kinds.
    const QList<Case> cases = {
        { "DE", true, 5, 10.27 },  // base rate 1.27 + 9
        { "DE", false, 0, 6.27 },  // base rate 1.27 + 5
        { "AT", true, 5, 10.73 },  // base rate 1.53 (of 1 January) + 9.2
        { "AT", false, 0, 4 },
        { "CH", true, 5, 5 },
        { "CH", false, 0, 5 },
        { "FR", true, 5, 7.86 },   // three times the legal rate 2.62
        { "FR", false, 0, 2.62 },
        { "LU", true, 5, 10.15 },  // reference rate 2.15 + 8
        { "LU", false, 0, 3.75 },
        { "NL", true, 150, 10.15 }, // collection costs 15 % of 1,000 €; commercial rate
        { "NL", false, 0, 4 },
    };
    const Date today = day(2026, 3, 10);
    for (const Case& c : cases) {
        // Adds the country and client kind to a failure message, as the expectations in the loop
        // share their lines for all twelve rows.
        SCOPED_TRACE(std::string(c.country) + (c.business ? " business" : " consumer"));
        CompanyProfile* profile = company(QString::fromLatin1(c.country));
        Invoice* document = overdueInvoice(c.business);
        ReminderSheetState state = ReminderSheetState::prepared(*document, profile, today);
        // The new invoice has no reminders, so prepared() proposes a payment reminder with fee and
        // rate 0. The formal kind must be chosen before the row's values can appear.
        state.choose(true, *document, profile, today);
        // Compared with a tolerance of a few units in the last place, because sums such as 1.27 +
        // 9 need not give the exact double of 10.27.
        EXPECT_DOUBLE_EQ(state.fee, c.fee);
        EXPECT_DOUBLE_EQ(state.ratePercent, c.rate);
        EXPECT_EQ(state.paymentDays, 14);
    }
}

// A null profile is valid input for prepared(), choose() and feeLabelKey(). The 6.27 is the German
// consumer rate from the table above, 1.27 + 5.
TEST_F(ReminderSheetStateTest, WithoutAProfileTheRulesOfGermanyApply)
{
    Invoice* document = overdueInvoice(false);
    ReminderSheetState state = ReminderSheetState::prepared(*document, nullptr, day(2026, 3, 10));
    state.choose(true, *document, nullptr, day(2026, 3, 10));
    EXPECT_DOUBLE_EQ(state.ratePercent, 6.27);
    EXPECT_EQ(ReminderSheetState::feeLabelKey(nullptr), QStringLiteral("Mahngebühr"));
}

TEST_F(ReminderSheetStateTest, ALateLuxembourgConsumerInvoiceStartsWithoutInterest)
{
    CompanyProfile* profile = company(QStringLiteral("LU"));
    Invoice* document = overdueInvoice(false);
    // This is the one difference from the Luxembourg consumer row of the table, which gets 3.75.
    // Here the delivery lies three and a half months before the invoice of 15 January, and the
    // proposed rate drops to 0.
    document->setDeliveryDate(day(2025, 10, 1));
    ReminderSheetState state = ReminderSheetState::prepared(*document, profile, day(2026, 3, 10));
    state.choose(true, *document, profile, day(2026, 3, 10));
    EXPECT_EQ(state.ratePercent, 0);
    EXPECT_TRUE(state.showsLuxembourgLateCaption(*document, profile));
    // The caption depends on the kind as well as on the dates: the same late invoice loses it once
    // the payment reminder is chosen.
    state.choose(false, *document, profile, day(2026, 3, 10));
    EXPECT_FALSE(state.showsLuxembourgLateCaption(*document, profile)) << "a payment reminder charges no interest";
}

// Amounts are compared in whole cents, so rounding of doubles can't upset the checks.
TEST_F(ReminderSheetStateTest, DetailsOfTheOpenAmount)
{
    Invoice* document = overdueInvoice();
    EXPECT_EQ(cents(ReminderSheetState::openAmount(*document)), 100000);
    EXPECT_FALSE(ReminderSheetState::alreadyPaid(*document));
    // 14 days remain in February after the 14th, plus 10 in March, which makes 24.
    EXPECT_EQ(ReminderSheetState::daysOverdue(*document, day(2026, 3, 10)), 24);
    // The last argument is the hour. Even at 23:00 on the due date the invoice isn't overdue, so
    // the count goes by calendar days.
    EXPECT_FALSE(ReminderSheetState::daysOverdue(*document, day(2026, 2, 14, 23))) << "due today is not overdue";

    row(document, 300, day(2026, 2, 20), day(2026, 2, 20));
    EXPECT_EQ(cents(ReminderSheetState::openAmount(*document)), 70000);
    // Must stop the test if nothing is there, because the next line dereferences the result.
    ASSERT_TRUE(ReminderSheetState::alreadyPaid(*document));
    EXPECT_EQ(cents(*ReminderSheetState::alreadyPaid(*document)), 30000);

    // 300 and 700 settle the 1,000 in full. The paid amount then disappears although payments
    // exist, so an empty result doesn't mean that nothing was paid.
    row(document, 700, day(2026, 2, 25), day(2026, 2, 25));
    EXPECT_EQ(ReminderSheetState::openAmount(*document), 0);
    EXPECT_FALSE(ReminderSheetState::alreadyPaid(*document)) << "a settled invoice shows no paid row";
}

// Without an override the caption is just the label of the suggested start. With an override on
// another day it keeps that label and adds the suggested date, so the user can find the way back.
TEST_F(ReminderSheetStateTest, TheCaptionKeepsTheSuggestionInSightAfterAnotherDayIsChosen)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    Invoice* document = overdueInvoice();
    const Date today = day(2026, 3, 10);
    ReminderSheetState state = ReminderSheetState::prepared(*document, profile, today);
    state.choose(true, *document, profile, today);
    const ReminderService::InterestStart suggested = state.suggestion(*document, profile, today);
    const QString label = ReminderSheetState::interestStartLabel(suggested);
    EXPECT_FALSE(label.isEmpty());
    EXPECT_EQ(state.interestStartCaption(*document, profile, today), label);

    // One hour later is a different moment on the same day. Comparing moments instead of days
    // would wrongly show it as a changed start.
    state.interestStartOverride = suggested.date.addingSeconds(3600);
    EXPECT_EQ(state.interestStartCaption(*document, profile, today), label) << "the same day counts as the suggestion";

    // The override replaces the start that is used but leaves suggestion() alone, so the caption
    // still has the suggested date to show.
    state.interestStartOverride = day(2026, 2, 15);
    const QString caption = state.interestStartCaption(*document, profile, today);
    EXPECT_TRUE(caption.contains(label));
    EXPECT_TRUE(caption.contains(DateFormatting::numericDate(suggested.date, QStringLiteral("de")))) << caption.toStdString();
}

TEST_F(ReminderSheetStateTest, TheEarlierReminderBasisNamesThatReminder)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    Invoice* document = overdueInvoice(false);
    // This reminder is what gives the suggestion its basis. As an earlier reminder exists,
    // prepared() already proposes the formal kind and choose() isn't needed.
    earlierReminder(document, 1, day(2026, 2, 20), day(2026, 3, 6));
    const Date today = day(2026, 3, 10);
    ReminderSheetState state = ReminderSheetState::prepared(*document, profile, today);
    const ReminderService::InterestStart suggested = state.suggestion(*document, profile, today);
    ASSERT_EQ(suggested.basis, ReminderService::InterestStart::Basis::earlierReminder);
    const QString label = ReminderSheetState::interestStartLabel(suggested);
    EXPECT_TRUE(label.contains(QStringLiteral("Zahlungserinnerung"))) << label.toStdString();
    // The label gives the reminder's own date, 20 February, and not its new due date of 6 March.
    EXPECT_TRUE(label.contains(QStringLiteral("20.02.2026"))) << label.toStdString();
}

// The preview computes what the reminder will carry, also for a part payment and a Dutch statutory rate.
TEST_F(ReminderSheetStateTest, ThePreviewEqualsTheInterestOfTheCreatedReminder)
{
    // An empty rate keeps the one proposed for the country and client; a value replaces it, as if
    // typed into the sheet.
    struct Case
    {
        const char* country;
        bool business;
        bool partPaid;
        std::optional<double> rate;
    };
    const QList<Case> cases = {
        { "DE", true, false, std::nullopt },
        { "DE", false, true, std::nullopt },
        { "NL", true, true, std::nullopt },
        { "NL", false, false, 4.01 },
        { "FR", true, true, 12.5 },
    };
    const Date today = day(2026, 9, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.business ? " business" : " consumer"));
        CompanyProfile* profile = company(QString::fromLatin1(c.country));
        profile->setInvoiceNumberPrefix(QStringLiteral("RE-"));
        Invoice* document = overdueInvoice(c.business);
        // The payment of 1 April falls inside the interest period, so the open amount drops from
        // 1,000 to 600 partway through. A preview that used one amount for the whole period would
        // differ from the reminder.
        if (c.partPaid)
            row(document, 400, day(2026, 4, 1), day(2026, 4, 1));
        ReminderSheetState state = ReminderSheetState::prepared(*document, profile, today);
        state.choose(true, *document, profile, today);
        // Has to come after choose(), which would overwrite the rate.
        if (c.rate)
            state.ratePercent = *c.rate;
        // Fixes the start for every row. The suggestion can differ by country and client, and the
        // day count below would differ with it.
        state.interestStartOverride = day(2026, 2, 15);
        const ReminderSheetState::InterestPreview preview = state.interestPreview(*document, profile, today);
        EXPECT_GT(preview.amount, 0);
        // Both ends count: from 15 February to 20 September is 217 days, plus the first day makes
        // 218.
        EXPECT_EQ(preview.days, 218);

        // The request is built from the same state as the preview, so kind, rate and start are
        // identical on both sides and only the two calculations are compared.
        const Result<Reminder*> created
            = ReminderService(view()).createReminder(*document, *profile, state.request(*document, profile, today));
        // Leaves the whole test on failure, not just this row, because value() is read next.
        ASSERT_TRUE(created) << created.error().fullDescription().toStdString();
        EXPECT_EQ(cents(created.value()->interestAmount()), cents(preview.amount));
        EXPECT_EQ(created.value()->level(), 2);
    }
}

// No override is set and the payment reminder is still the chosen kind, yet the request carries
// the suggested start.
TEST_F(ReminderSheetStateTest, TheRequestPassesTheStartAlwaysAndABlankNoteAsNone)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    Invoice* document = overdueInvoice();
    const Date today = day(2026, 3, 10);
    ReminderSheetState state = ReminderSheetState::prepared(*document, profile, today);
    ReminderService::Request request = state.request(*document, profile, today);
    ASSERT_TRUE(request.interestStart);
    EXPECT_EQ(*request.interestStart, state.suggestion(*document, profile, today).date);
    EXPECT_FALSE(request.notes);
    state.notes = QStringLiteral("   ");
    // A note of spaces alone counts as no note, so it must be tested after trimming and not just
    // for emptiness.
    EXPECT_FALSE(state.request(*document, profile, today).notes);
    state.notes = QStringLiteral("Bitte Kundennummer angeben");
    EXPECT_EQ(state.request(*document, profile, today).notes, QStringLiteral("Bitte Kundennummer angeben"));
    EXPECT_EQ(request.reminderDate, today);
}

} // namespace
