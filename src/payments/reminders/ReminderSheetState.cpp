// The reminder sheet's proposals and previews.
#include "payments/reminders/ReminderSheetState.h"

#include "payments/InvoicePaymentLedger.h"
#include "payments/reminders/StatutoryInterest.h"

#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <algorithm>

// Turns the invoice, the company and the given day, together with the sheet's own fields, into the
// values the sheet shows and finally into the service's request. The kind comes first: prepared()
// sets isMahnung, and applyDefaults() then derives level, fee and rate from it, as it does again
// when choose() switches the kind. The preview and the request both take their start from
// interestStart(), so they agree on the day. The ledger and the earlier reminders are read anew on
// every call, and nothing here changes the invoice.
ReminderSheetState ReminderSheetState::prepared(const Invoice& invoice, const CompanyProfile* company, const Date& today)
{
    ReminderSheetState state;
    const QList<Reminder*> reminders = invoice.sortedReminders();
    // This must be known before applyDefaults(), which branches on it. Only a level 1 reminder
    // counts here; higher levels alone leave the sheet on the payment reminder.
    state.isMahnung = std::any_of(reminders.cbegin(), reminders.cend(), [](const Reminder* r) { return r->level() == 1; });
    state.applyDefaults(invoice, company, today);
    // The deadline is set outside applyDefaults(), so a later choose() keeps the days the user
    // entered, as it keeps the notes and the chosen start.
    state.paymentDays = invoice.reminderPaymentDays(company, today);
    return state;
}

void ReminderSheetState::applyDefaults(const Invoice& invoice, const CompanyProfile* company, const Date& today)
{
    if (!isMahnung) {
        level = 1;
        fee = 0;
        ratePercent = 0;
        return;
    }
    // Level 1 is the payment reminder, so levels run one ahead of the dunning number: with one
    // formal reminder so far, the next is number 2 and has level 3. The level must be set before
    // the fee, which depends on it.
    level = nextDunningNumber(invoice) + 1;
    fee = ReminderService::suggestedFee(level, invoice, company, today);
    // The proposal is the rate valid today, rounded to hundredths. The late Luxembourg case is
    // tested first because the rate tables know nothing of it.
    ratePercent = ReminderService::isLateLuxembourgConsumerInvoice(invoice, company)
        ? 0
        : StatutoryInterest::suggestedRate(
              ReminderService::countryOf(company), ReminderService::hasBusinessClient(invoice), today);
}

void ReminderSheetState::choose(bool mahnung, const Invoice& invoice, const CompanyProfile* company, const Date& today)
{
    isMahnung = mahnung;
    applyDefaults(invoice, company, today);
}

int ReminderSheetState::nextDunningNumber(const Invoice& invoice)
{
    const QList<Reminder*> reminders = invoice.sortedReminders();
    // Reminders are counted, not read for their highest level: levels 1, 2 and 3 give two formal
    // reminders and so number 3.
    return int(std::count_if(reminders.cbegin(), reminders.cend(), [](const Reminder* r) { return r->level() > 1; })) + 1;
}

QString ReminderSheetState::title(const Invoice& invoice) const
{
    if (!isMahnung)
        return LocalizedStrings::text(QStringLiteral("Zahlungserinnerung"));
    return LocalizedStrings::format(QStringLiteral("%lld. Mahnung"), { nextDunningNumber(invoice) });
}

double ReminderSheetState::openAmount(const Invoice& invoice)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    if (!ledger.requestsPayment || ledger.isSettled())
        return 0;
    return ledger.openAmount();
}

std::optional<double> ReminderSheetState::alreadyPaid(const Invoice& invoice)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    const double total = InvoicePaymentLedger::total(ledger.entries);
    // The comparison in whole cents keeps a remainder below one cent, or a negative total, from
    // showing as a payment.
    if (ledger.isSettled() || Money::wholeCents(total) < 1)
        return std::nullopt;
    return total;
}

std::optional<int> ReminderSheetState::daysOverdue(const Invoice& invoice, const Date& today)
{
    // Calendar days are compared, not spans of 24 hours: due yesterday at 23:00 and opened today
    // at 08:00 is one day overdue.
    const qint64 days = invoice.dueDate().localDay().daysTo(today.localDay());
    if (days < 1)
        return std::nullopt;
    return int(days);
}

bool ReminderSheetState::showsDutchConsumerHints(const Invoice& invoice, const CompanyProfile* company)
{
    return ReminderService::countryOf(company) == CompanyCountry::netherlands
        && !ReminderService::hasBusinessClient(invoice);
}

QString ReminderSheetState::feeLabelKey(const CompanyProfile* company)
{
    return ReminderService::countryOf(company) == CompanyCountry::netherlands
        ? QStringLiteral("reminder.nl.collectionCosts")
        : QStringLiteral("Mahngebühr");
}

bool ReminderSheetState::showsLuxembourgLateCaption(const Invoice& invoice, const CompanyProfile* company) const
{
    // The same test makes applyDefaults() propose a rate of 0 for a formal reminder.
    return isMahnung && ReminderService::isLateLuxembourgConsumerInvoice(invoice, company);
}

ReminderService::InterestStart ReminderSheetState::suggestion(
    const Invoice& invoice, const CompanyProfile* company, const Date& today) const
{
    // The deadline goes in because it can itself decide the start, so changing paymentDays may
    // move the suggestion.
    return ReminderService::suggestedInterestStart(invoice, company, today, paymentDays);
}

Date ReminderSheetState::interestStart(const Invoice& invoice, const CompanyProfile* company, const Date& today) const
{
    return interestStartOverride ? *interestStartOverride : suggestion(invoice, company, today).date;
}

QString ReminderSheetState::interestStartLabel(const ReminderService::InterestStart& start)
{
    using Basis = ReminderService::InterestStart::Basis;
    switch (start.basis) {
    case Basis::thirtyDaysAfterDue:
        return LocalizedStrings::text(QStringLiteral("reminder.interestStart.thirtyDays"));
    case Basis::dueDate:
        return LocalizedStrings::text(QStringLiteral("reminder.interestStart.dueDate"));
    case Basis::threeMonthsAfterDelivery:
        return LocalizedStrings::text(QStringLiteral("reminder.interestStart.threeMonths"));
    case Basis::ownDeadline:
        return LocalizedStrings::text(QStringLiteral("reminder.interestStart.ownDeadline"));
    case Basis::earlierReminder:
        // The label below needs the reminder's title and date; without a reminder the text for the
        // own deadline stands in, and no null pointer is followed.
        if (!start.reminder)
            return LocalizedStrings::text(QStringLiteral("reminder.interestStart.ownDeadline"));
        return LocalizedStrings::format(QStringLiteral("reminder.interestStart.earlierReminder"),
            { start.reminder->title(std::nullopt), DateFormatting::germanDate(start.reminder->reminderDate()) });
    }
    return {};
}

QString ReminderSheetState::interestStartCaption(
    const Invoice& invoice, const CompanyProfile* company, const Date& today) const
{
    const ReminderService::InterestStart suggested = suggestion(invoice, company, today);
    const QString label = interestStartLabel(suggested);
    // Only the day matters: picking the suggested day at another time of day still shows the plain
    // label.
    if (!interestStartOverride || interestStartOverride->localDay() == suggested.date.localDay())
        return label;
    return LocalizedStrings::format(
        QStringLiteral("reminder.interestStart.suggestion"), { DateFormatting::germanDate(suggested.date), label });
}

ReminderSheetState::InterestPreview ReminderSheetState::interestPreview(
    const Invoice& invoice, const CompanyProfile* company, const Date& today) const
{
    const Date start = interestStart(invoice, company, today);
    InterestPreview preview;
    // Both ends count, so a start on 1 March seen on 30 March gives 30 days; a start after today
    // gives 0.
    preview.days = ReminderService::inclusiveDayCount(start, today);
    // The rate is needed twice: to choose the periods, which depend on whether it is the statutory
    // proposal, and to compute the interest on them.
    preview.amount = ReminderService::totalInterest(
        ReminderService::chargedSegments(invoice, company, start, today, ratePercent), ratePercent);
    return preview;
}

QString ReminderSheetState::interestSummary(const Invoice& invoice, const CompanyProfile* company, const Date& today) const
{
    const InterestPreview preview = interestPreview(invoice, company, today);
    return CurrencyStore::format(preview.amount) + QStringLiteral(" (")
        + LocalizedStrings::plural(QStringLiteral("%lld Tage"), preview.days) + QLatin1Char(')');
}

ReminderService::Request ReminderSheetState::request(
    const Invoice& invoice, const CompanyProfile* company, const Date& today) const
{
    ReminderService::Request request;
    request.level = level;
    // The resolved day is passed even without an override, so the service has no need to suggest
    // one and the reminder starts on the day the preview used.
    request.interestStart = interestStart(invoice, company, today);
    request.deadlineDays = paymentDays;
    const QString trimmed = notes.trimmed();
    // Trimming only decides whether there is a note at all. A note with text is passed with its
    // outer spaces and line breaks intact.
    request.notes = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(notes);
    request.fee = fee;
    request.ratePercent = ratePercent;
    request.reminderDate = today;
    return request;
}
