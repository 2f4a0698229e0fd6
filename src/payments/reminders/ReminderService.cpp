// Reminder proposals, the interest arithmetic on the payment ledger and the creation of reminders.
#include "payments/reminders/ReminderService.h"

#include "payments/reminders/InterestCalendar.h"
#include "payments/reminders/StatutoryInterest.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/ProportionalCentSplit.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/DocumentNumbering.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/ChangeSnapshot.h"
#include "store/ObjectContext.h"
#include "tax/CollectionCosts.h"
#include "tax/Money.h"
#include "tax/ReminderRules.h"

#include <algorithm>

using InterestCalendar::dayOf;
using InterestCalendar::inclusiveDays;
using InterestCalendar::noonOf;
using InterestCalendar::startOf;
using Money::roundedToCents;
using Money::wholeCents;

// Proposes the interest start and the fee of a reminder, computes the interest from the dated
// ledger entries and stores the new reminder. createReminder runs the whole path: the open amount,
// the charged periods, their total, the snapshot that explains it, and then the insert and the
// save. All figures are worked out before the context is touched, and a failed save is rolled
// back. Interest runs on local calendar days with both ends counted, so the time of day of a
// payment or a reminder does not change the number of days.
ReminderService::ReminderService(ObjectContext& viewContext)
    : m_context(viewContext)
{ }

CompanyCountry ReminderService::countryOf(const CompanyProfile* company)
{
    return CompanyProfile::countryOf(company);
}

bool ReminderService::hasBusinessClient(const Invoice& invoice)
{
    const Client* client = invoice.client();
    // An invoice without a client counts as one to a consumer.
    return client && client->isCompany();
}

// ---- Date steps -----------------------------------------------------------------------------------

Date ReminderService::nextBusinessDay(const Date& date)
{
    const QDate day = dayOf(date);
    const QDate next = ReminderRules::nextBusinessDay(day);
    // Stays on the given day if the rules return no valid date.
    return startOf(next.isValid() ? next : day);
}

Date ReminderService::dayAfterAtNoon(const Date& date)
{
    const QDate day = dayOf(date);
    const QDate next = day.addDays(1);
    if (next.isValid())
        return noonOf(next);
    return noonOf(dayOf(startOf(day).addingSeconds(86400)));
}

// ---- Proposals --------------------------------------------------------------------------------------

ReminderService::InterestStart ReminderService::suggestedInterestStart(
    const Invoice& invoice, const CompanyProfile* company, const Date& reminderDate, int deadlineDays)
{
    using Basis = InterestStart::Basis;
    const CompanyCountry country = countryOf(company);
    const bool business = hasBusinessClient(invoice);
    const QDate dueDay = dayOf(invoice.dueDate());
    const InterestStart afterDue { dayAfterAtNoon(startOf(dueDay)), Basis::dueDate, nullptr };

    // These cases start the day after the due date and do not look at reminders. Austria does so
    // for every client, the other three only for businesses; consumers there go on to the branches
    // below.
    if (country == CompanyCountry::austria
        || (business
            && (country == CompanyCountry::netherlands || country == CompanyCountry::france
                || country == CompanyCountry::luxembourg)))
        return afterDue;

    if (country == CompanyCountry::luxembourg) {
        const QDate supplyDay = dayOf(invoice.serviceDate());
        const QDate threeMonthsLater = supplyDay.addMonths(3);
        // A service on 10 January gives 10 April, so interest would start on 11 April. If the
        // month has no such day, QDate takes its last one: 30 November leads to the end of
        // February.
        const InterestStart afterDelivery { dayAfterAtNoon(startOf(threeMonthsLater.isValid() ? threeMonthsLater : supplyDay)),
            Basis::threeMonthsAfterDelivery, nullptr };
        // The later of the two days wins: with the invoice due on 30 April, 1 May beats 11 April.
        return afterDelivery.date > afterDue.date ? afterDelivery : afterDue;
    }

    // Reminders in the order level, reminder date, creation; only those dated after the due day.
    QList<Reminder*> reminders = invoice.sortedReminders();
    std::stable_sort(reminders.begin(), reminders.end(), [](const Reminder* a, const Reminder* b) {
        if (a->level() != b->level())
            return a->level() < b->level();
        if (a->reminderDate() != b->reminderDate())
            return a->reminderDate() < b->reminderDate();
        return a->createdAt() < b->createdAt();
    });
    const Reminder* earliest = nullptr;
    for (const Reminder* reminder : std::as_const(reminders)) {
        // A reminder dated on the due day or before it does not count.
        if (dayOf(reminder->reminderDate()) <= dueDay)
            continue;
        // The earliest date wins, then the lower level. The comparisons are strict, so on a full
        // tie the reminder met first stays, which after the sort above is the one created first.
        if (!earliest || reminder->reminderDate() < earliest->reminderDate()
            || (reminder->reminderDate() == earliest->reminderDate() && reminder->level() < earliest->level()))
            earliest = reminder;
    }
    // Interest starts the day after the deadline, once that has been moved to a business day: if a
    // Saturday deadline moves to Monday, interest starts on Tuesday. The deadline is that of the
    // earlier reminder if there is one, else that of the reminder being written.
    InterestStart start;
    if (earliest)
        start = { dayAfterAtNoon(nextBusinessDay(earliest->newDueDate())), Basis::earlierReminder, earliest };
    else
        start = { dayAfterAtNoon(nextBusinessDay(reminderDate.addingDays(deadlineDays))), Basis::ownDeadline,
            nullptr };

    // For German businesses the start found above is only an upper limit. Thirty days run from the
    // invoice date or the due day, whichever is later: 1 March leads to 31 March and, if that is a
    // business day, to a start on 1 April. The earlier start wins, and on a tie the basis found
    // above stays.
    if (country == CompanyCountry::germany && business) {
        const QDate base = std::max(dayOf(invoice.invoiceDate()), dueDay);
        const QDate thirtyLater = base.addDays(30);
        const InterestStart afterThirtyDays { dayAfterAtNoon(nextBusinessDay(startOf(thirtyLater.isValid() ? thirtyLater : base))),
            Basis::thirtyDaysAfterDue, nullptr };
        if (afterThirtyDays.date < start.date)
            start = afterThirtyDays;
    }
    return start;
}

double ReminderService::suggestedFee(int level, const Invoice& invoice, const CompanyProfile* company, const Date& asOf)
{
    if (level < 2 || !hasBusinessClient(invoice))
        return 0;
    if (countryOf(company) == CompanyCountry::netherlands) {
        const QList<Reminder*> reminders = invoice.sortedReminders();
        // The Dutch costs are proposed once per invoice: as soon as any reminder carries a fee,
        // the proposal is 0.
        const bool charged = std::any_of(
            reminders.cbegin(), reminders.cend(), [](const Reminder* reminder) { return reminder->feeAmount() > 0; });
        return charged ? 0 : CollectionCosts::netherlandsAmount(openAmount(invoice, asOf));
    }
    // Level 4 and above stay at 15.
    return level == 2 ? 5 : level == 3 ? 10 : 15;
}

// ---- Interest arithmetic ----------------------------------------------------------------------------

qint64 ReminderService::inclusiveDayCount(const Date& from, const Date& to)
{
    return inclusiveDays(dayOf(from), dayOf(to));
}

double ReminderService::openAmount(const Invoice& invoice, const Date& asOf)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    // A legacy mark counts as nothing left open, whatever the entries say.
    if (!ledger.requestsPayment || ledger.legacyMark)
        return 0;
    const QDate lastDay = dayOf(asOf);
    // Summing whole cents as integers keeps many small payments from drifting as doubles would.
    qint64 paid = 0;
    for (const InvoicePaymentLedger::Entry& entry : ledger.entries) {
        // Compares days, so a payment late on the last day still counts as paid by then.
        if (dayOf(entry.date) <= lastDay)
            paid += wholeCents(entry.amount);
    }
    const qint64 open = wholeCents(ledger.amountDue) - paid;
    return open < 0 ? 0 : double(open) / 100;
}

// Cuts the time span at each day on which a payment was booked; the payment day opens the new
// period at the lower amount. With 1000 due and 400 paid on 11 March, the span from 1 to 31 March
// gives 1 to 10 March on 1000 and 11 to 31 March on 600, which is 10 + 21 = 31 days with none
// counted twice.
QList<InterestSegment> ReminderService::interestSegments(const Invoice& invoice, const Date& from, const Date& to)
{
    const QDate startDay = dayOf(from);
    const QDate endDay = dayOf(to);
    if (startDay > endDay)
        return {};
    QList<QDate> paymentDays;
    for (const InvoicePaymentLedger::Entry& entry : InvoicePaymentLedger::of(invoice).entries) {
        const QDate day = dayOf(entry.date);
        // A payment on the first day makes no cut, because the first period's open amount already
        // includes it. Several payments on one day make a single cut.
        if (day > startDay && day <= endDay && !paymentDays.contains(day))
            paymentDays.append(day);
    }
    std::sort(paymentDays.begin(), paymentDays.end());

    QList<InterestSegment> segments;
    QDate open = startDay;
    // Reads the variable open by reference as the first day of the period, so it has to run before
    // open moves on to the payment day.
    auto close = [&](QDate last) {
        segments.append({ startOf(open), startOf(last), openAmount(invoice, noonOf(open)), std::nullopt });
    };
    for (const QDate& paymentDay : std::as_const(paymentDays)) {
        const QDate before = paymentDay.addDays(-1);
        close(before.isValid() ? before : paymentDay);
        open = paymentDay;
    }
    close(endDay);
    return segments;
}

double ReminderService::totalInterest(const QList<InterestSegment>& segments, double ratePercent)
{
    // Written as a negated comparison so that a rate that is not a number also gives 0. A rate of
    // 0 gives 0 even where periods carry their own rates.
    if (!(ratePercent > 0) || segments.isEmpty())
        return 0;
    double sum = 0;
    for (const InterestSegment& segment : segments) {
        const qint64 days = inclusiveDayCount(segment.start, segment.end);
        if (!(segment.amount > 0) || days < 1)
            continue;
        // The year has 365 days, leap years included. At 10 %, 1000 over 10 days gives 2.7397 and
        // 600 over 21 days gives 3.4521; only the sum is rounded, to 6.19.
        sum += segment.amount * segment.ratePercent.value_or(ratePercent) / 100 * double(days) / 365;
    }
    return sum > 0 ? roundedToCents(sum) : 0;
}

QList<InterestSegment> ReminderService::chargedSegments(const Invoice& invoice, const CompanyProfile* company,
    const Date& interestStart, const Date& reminderDate, double ratePercent)
{
    const QList<InterestSegment> segments = interestSegments(invoice, interestStart, reminderDate);
    if (!(ratePercent > 0))
        return segments;
    const CompanyCountry country = countryOf(company);
    const bool business = hasBusinessClient(invoice);
    // A rate that is not the suggested one applies unchanged over the whole span. Only the
    // suggested rate follows the statutory rates, and then the periods come back from
    // StatutoryInterest.
    if (!StatutoryInterest::isSuggestedRate(ratePercent, country, business, reminderDate))
        return segments;
    if (country == CompanyCountry::netherlands)
        return StatutoryInterest::accruedInterest(segments, business);
    return StatutoryInterest::splitAtRateChanges(segments, country, business);
}

bool ReminderService::isLateLuxembourgConsumerInvoice(const Invoice& invoice, const CompanyProfile* company)
{
    // Without a company the answer is no. An invoice without a client goes on as a consumer
    // invoice.
    if (!company || company->companyCountry() != CompanyCountry::luxembourg || hasBusinessClient(invoice))
        return false;
    return !invoice.isIssuedWithinOneMonthOfService();
}

// ---- Snapshot ---------------------------------------------------------------------------------------

std::optional<ReminderPaymentSnapshot> ReminderService::paymentSnapshot(
    const QList<InterestSegment>& segments, double paidBefore, double ratePercent, double totalInterest)
{
    const bool ownRates = std::any_of(
        segments.cbegin(), segments.cend(), [](const InterestSegment& s) { return s.ratePercent.has_value(); });
    // With nothing paid and no period at its own rate, the reminder's own amount, rate and start
    // already explain the interest, so no snapshot is made.
    if (wholeCents(paidBefore) < 1 && !ownRates)
        return std::nullopt;

    QList<InterestSegment> kept;
    for (const InterestSegment& segment : segments) {
        // Drops the same periods that totalInterest skips, so the shares below fall only on
        // periods that earned interest.
        if (segment.amount > 0 && inclusiveDayCount(segment.start, segment.end) >= 1)
            kept.append(segment);
    }
    ReminderPaymentSnapshot snapshot;
    snapshot.paidBefore = roundedToCents(paidBefore);
    // With interest under one cent the snapshot carries what was paid and an empty list of
    // periods.
    if (wholeCents(totalInterest) < 1 || kept.isEmpty())
        return snapshot;

    QList<double> weights;
    // The formula must stay the same as in totalInterest, or the shares would no longer reflect
    // how the total came about.
    for (const InterestSegment& segment : std::as_const(kept))
        weights.append(double(inclusiveDayCount(segment.start, segment.end))
            * (segment.amount * segment.ratePercent.value_or(ratePercent) / 100) / 365);
    // Splits the rounded total instead of rounding each period by itself, since separately rounded
    // shares could miss the total by a cent.
    const QList<double> shares = proportionalCentSplit(totalInterest, weights);
    // A share missing from the list reads as 0 through value().
    for (qsizetype i = 0; i < kept.size(); ++i)
        snapshot.segments.append({ noonOf(dayOf(kept[i].start)), noonOf(dayOf(kept[i].end)),
            roundedToCents(kept[i].amount), shares.value(i), kept[i].ratePercent });
    return snapshot;
}

// ---- Creation ---------------------------------------------------------------------------------------

Result<Reminder*> ReminderService::createReminder(
    Invoice& invoice, const CompanyProfile& company, const Request& request)
{
    const Date reminderDate = request.reminderDate;
    const double open = openAmount(invoice, reminderDate);
    // A start given in the request takes precedence over the proposal.
    const Date start = request.interestStart.value_or(
        suggestedInterestStart(invoice, &company, reminderDate, request.deadlineDays).date);
    const QList<InterestSegment> segments
        = chargedSegments(invoice, &company, start, reminderDate, request.ratePercent);
    const double interest = totalInterest(segments, request.ratePercent);
    // Taken as the amount due less the open amount, not as a sum of entries, so it never exceeds
    // the amount due: 1200 paid on 1000 due counts as 1000. A legacy mark leaves nothing open and
    // so counts as paid in full.
    const qint64 paidCents = wholeCents(InvoicePaymentLedger::of(invoice).amountDue) - wholeCents(open);
    const double paidBefore = paidCents > 0 ? double(paidCents) / 100 : 0;
    const std::optional<ReminderPaymentSnapshot> snapshot
        = paymentSnapshot(segments, paidBefore, request.ratePercent, interest);
    const QString number = DocumentNumbering::reminderNumber(invoice.invoiceNumber(), company, request.level);

    // Has to be taken before the insert, so that a roll-back also removes the new reminder.
    const ChangeSnapshot before = m_context.changeSnapshot();
    auto* reminder = m_context.insert<Reminder>();
    const double fee = roundedToCents(request.fee);
    reminder->setLevel(request.level);
    reminder->setReminderNumber(number);
    reminder->setReminderDate(reminderDate);
    reminder->setNewDueDate(reminderDate.addingDays(request.deadlineDays));
    reminder->setFeeAmount(fee);
    reminder->setInterestRate(request.ratePercent);
    reminder->setInterestAmount(interest);
    // The start day is stored only when interest is charged.
    reminder->setInterestStartDate(interest > 0 ? std::optional<Date>(noonOf(dayOf(start))) : std::nullopt);
    reminder->setInvoiceNumber(invoice.invoiceNumber());
    reminder->setClientNameSnapshot(invoice.clientNameSnapshot());
    reminder->setClientAddressSnapshot(invoice.clientAddressSnapshot());
    reminder->setOriginalAmount(open);
    // The total is built from the stored, already rounded parts, so it matches them: 5 + 600 +
    // 6.19 = 611.19.
    reminder->setTotalAmount(roundedToCents(fee + open + interest));
    reminder->setNotes(request.notes.value_or(QString()));
    reminder->setInterestSegmentsJSON(snapshot ? std::optional<QByteArray>(snapshot->jsonData()) : std::nullopt);
    reminder->setInvoice(&invoice);

    const Status saved = m_context.saveIfChanged();
    if (!saved) {
        // Puts the context back to its state before the insert, then hands the save's error to the
        // caller.
        m_context.rollBack(before);
        return saved.error();
    }
    return reminder;
}
