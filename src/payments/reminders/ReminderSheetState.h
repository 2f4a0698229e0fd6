// The values of the reminder sheet and what it shows from them: the kind and level proposed from
// the invoice's earlier reminders, fee, rate and deadline by the company's country and the client's
// kind, the open amount and days overdue, the suggested first day of interest with its caption, and
// the interest preview, which is computed exactly as the created reminder computes its interest.
#pragma once

#include "payments/reminders/ReminderService.h"

#include "store/Date.h"

#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;

class ReminderSheetState
{
public:
    // false: payment reminder (level 1); true: formal reminder (level 2 and higher).
    bool isMahnung = false;
    int level = 1;
    double fee = 0;
    double ratePercent = 0;
    // The first day of interest the user chose; none means the suggestion.
    std::optional<Date> interestStartOverride;
    int paymentDays = 14;
    QString notes;

    bool operator==(const ReminderSheetState&) const = default;

    static constexpr int minimumPaymentDays = 5;
    static constexpr int maximumPaymentDays = 30;

    // The sheet as it opens: a formal reminder once a payment reminder exists, the kind's defaults,
    // the deadline the rules propose for today, no note and the suggested start.
    static ReminderSheetState prepared(const Invoice& invoice, const CompanyProfile* company, const Date& today);
    // Level, fee and rate for the chosen kind; overwrites what was entered.
    void applyDefaults(const Invoice& invoice, const CompanyProfile* company, const Date& today);
    void choose(bool mahnung, const Invoice& invoice, const CompanyProfile* company, const Date& today);

    // The number of the next formal reminder: the formal reminders so far, plus one.
    static int nextDunningNumber(const Invoice& invoice);
    // "Zahlungserinnerung" or "2. Mahnung".
    QString title(const Invoice& invoice) const;

    // ---- The details card ---------------------------------------------------------------------
    // What is still open; 0 for a settled invoice or one that asks for no payment.
    static double openAmount(const Invoice& invoice);
    // Payments and settlements so far, shown only while the invoice is not settled and they reach a cent.
    static std::optional<double> alreadyPaid(const Invoice& invoice);
    // Whole calendar days from the due date to today; none before the first day overdue.
    static std::optional<int> daysOverdue(const Invoice& invoice, const Date& today);
    // The Dutch consumer captions apply: a company in the Netherlands and no business client.
    static bool showsDutchConsumerHints(const Invoice& invoice, const CompanyProfile* company);
    // The label of the fee field: "Mahngebühr", the Dutch collection costs in the Netherlands.
    static QString feeLabelKey(const CompanyProfile* company);
    bool showsLuxembourgLateCaption(const Invoice& invoice, const CompanyProfile* company) const;

    // ---- Interest -----------------------------------------------------------------------------
    ReminderService::InterestStart suggestion(const Invoice& invoice, const CompanyProfile* company, const Date& today) const;
    // The chosen day, else the suggested one.
    Date interestStart(const Invoice& invoice, const CompanyProfile* company, const Date& today) const;
    static QString interestStartLabel(const ReminderService::InterestStart& start);
    // The label of the suggestion; with another day chosen, the suggestion with its date and label.
    QString interestStartCaption(const Invoice& invoice, const CompanyProfile* company, const Date& today) const;
    // The interest from the start to today at the rate, and the days both included.
    struct InterestPreview
    {
        double amount = 0;
        qint64 days = 0;
    };
    InterestPreview interestPreview(const Invoice& invoice, const CompanyProfile* company, const Date& today) const;
    // "12,34 € (30 Tage)".
    QString interestSummary(const Invoice& invoice, const CompanyProfile* company, const Date& today) const;

    // What the reminder service is asked to create: the interest start always given, an empty note as none.
    ReminderService::Request request(const Invoice& invoice, const CompanyProfile* company, const Date& today) const;
};
