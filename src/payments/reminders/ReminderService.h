// Reminders of overdue invoices: what the reminder sheet proposes (fee, the day from which default
// interest runs and its legal ground), the interest arithmetic on the invoice's payment ledger, and
// the creation of the reminder record with its number, amounts and interest snapshot.
#pragma once

#include "payments/reminders/InterestSegment.h"
#include "payments/reminders/ReminderPaymentSnapshot.h"

#include "store/Date.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;
class ObjectContext;
class Reminder;

class ReminderService
{
public:
    using InterestSegment = ::InterestSegment;

    struct InterestStart
    {
        // The legal ground of the start day, in the order in which candidates are listed.
        enum class Basis : quint8 {
            // The deadline of an earlier reminder of the invoice has passed.
            earlierReminder,
            // 30 days after the due date and the invoice date (business clients in Germany).
            thirtyDaysAfterDue,
            dueDate,
            // Three months after the date of supply (consumers in Luxembourg).
            threeMonthsAfterDelivery,
            // The deadline this reminder sets.
            ownDeadline,
        };

        // The first day on which interest runs, at 12:00 local time.
        Date date;
        Basis basis = Basis::ownDeadline;
        // For `earlierReminder`: the reminder whose deadline decides.
        const Reminder* reminder = nullptr;

        bool operator==(const InterestStart& other) const
        {
            return date == other.date && basis == other.basis
                && (basis != Basis::earlierReminder || reminder == other.reminder);
        }
    };

    // What a new reminder says; the sheet fills it from its fields.
    struct Request
    {
        int level = 1;
        // The start the user picked; none takes the suggested one.
        std::optional<Date> interestStart;
        int deadlineDays = 14;
        std::optional<QString> notes;
        double fee = 0;
        double ratePercent = 0;
        Date reminderDate;
    };

    explicit ReminderService(ObjectContext& viewContext);

    // Creates the reminder in the view context and saves. A failed save leaves the context as it
    // was before and returns the save's error.
    Result<Reminder*> createReminder(Invoice& invoice, const CompanyProfile& company, const Request& request);

    // ---- Proposals ------------------------------------------------------------------------------
    static InterestStart suggestedInterestStart(
        const Invoice& invoice, const CompanyProfile* company, const Date& reminderDate, int deadlineDays);
    static double suggestedFee(int level, const Invoice& invoice, const CompanyProfile* company, const Date& asOf);

    // ---- Interest arithmetic --------------------------------------------------------------------
    // Days from the day of the first date to the day of the second, both counted; 0 backwards.
    static qint64 inclusiveDayCount(const Date& from, const Date& to);
    // What is still open at the end of the day, in whole cents: 0 for a document that requests no
    // payment and for a paid mark the rows do not explain.
    static double openAmount(const Invoice& invoice, const Date& asOf);
    // The periods from the start to the end day, cut at the days of the ledger's entries.
    static QList<InterestSegment> interestSegments(const Invoice& invoice, const Date& from, const Date& to);
    // Simple interest over the periods on a 365-day year, rounded to cents once at the end.
    static double totalInterest(const QList<InterestSegment>& segments, double ratePercent);
    // The periods a reminder charges at the rate: when the rate is the statutory proposal, Dutch
    // periods with compounding, elsewhere periods cut at each change of the statutory rate; a rate
    // the user typed runs unchanged over the whole time. The reminder sheet's preview uses the same.
    static QList<InterestSegment> chargedSegments(const Invoice& invoice, const CompanyProfile* company,
        const Date& interestStart, const Date& reminderDate, double ratePercent);
    // A Luxembourg company's consumer invoice not issued within a month of its date of supply.
    static bool isLateLuxembourgConsumerInvoice(const Invoice& invoice, const CompanyProfile* company);

    // ---- Snapshot -------------------------------------------------------------------------------
    // None when nothing was paid before and no period carries a rate of its own.
    static std::optional<ReminderPaymentSnapshot> paymentSnapshot(
        const QList<InterestSegment>& segments, double paidBefore, double ratePercent, double totalInterest);

    // ---- Date steps -----------------------------------------------------------------------------
    // Saturday and Sunday move on to Monday; the start of the day.
    static Date nextBusinessDay(const Date& date);
    static Date dayAfterAtNoon(const Date& date);

    // The company's country (Germany without a profile) and whether the client is a business.
    static CompanyCountry countryOf(const CompanyProfile* company);
    static bool hasBusinessClient(const Invoice& invoice);

private:
    ObjectContext& m_context;
};
