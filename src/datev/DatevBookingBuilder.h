// Turns one issued document of the invoice family into the DATEV bookings of the booking batch, and
// gives the control sum the bookings are expected to reach.
#pragma once

#include "datev/DatevAccountMapping.h"
#include "datev/DatevBooking.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "payments/PaymentAllocation.h"
#include "payments/PaymentAllocationLookup.h"
#include "payments/PaymentEvent.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

class Invoice;
class ObjectContext;

class DatevBookingBuilder
{
public:
    DatevBookingBuilder() = delete;

    // The export period: the start included, the end excluded.
    struct Period
    {
        Date start;
        Date end;
        bool contains(const Date& date) const { return start <= date && date < end; }
    };

    // An amount of the document cannot be held in cents.
    struct UnbookableAmountError
    {
        bool operator==(const UnbookableAmountError&) const = default;
    };
    using Failure = std::variant<UnbookableAmountError, DatevAccountMapping::ResolutionError>;
    using Categories = QList<EInvoiceAmounts::Category>;

    // What the documents of one export read again and again: payment events, the originals of
    // cancellations, the day texts of dates. Kept for one preparation only: it must not outlive
    // changes of documents or payments, nor a change of the time zone.
    class Memo
    {
    public:
        PaymentAllocationLookup payments;

        // Reads the originals of the cancellations among the documents in one fetch.
        void readOriginals(const QList<Invoice*>& documents);
        // The invoice with the id, from those read before, else fetched and kept.
        const Invoice* original(const QUuid& id, ObjectContext& context);
        QString dayMonthText(const Date& date);
        // The booking text as the file carries it: many documents share a client and so a text.
        QString bookingTextField(const QString& text);

    private:
        QHash<QUuid, const Invoice*> m_originals;
        QHash<double, QString> m_dayTexts;
        QHash<QString, QString> m_textFields;
    };

    // The bookings of one document, in the order of its categories, deductions or payments. Changes
    // nothing. A memo shared by the documents of one export saves computing payment events and
    // reading originals twice; without one, each call computes afresh.
    static Result<QList<DatevBooking>, Failure> bookings(const Invoice& invoice, const Categories& categories,
        const Period& period, const DatevAccountMapping& mapping, Memo* memo = nullptr);
    // The control sum the signed bookings of the document should reach.
    static qint64 expectedTotalCents(
        const Invoice& invoice, const Categories& categories, const Period& period, Memo* memo = nullptr);
    static qint64 signedTotalCents(const QList<DatevBooking>& bookings);

    // The booking text before cleaning: type prefix, client name, tax-mode suffix fitted into 60.
    static QString bookingText(const Invoice& invoice);
    // The client's debtor number trimmed when it is digits only, else the collective debtor.
    static QString debtorAccount(const Invoice& invoice, const DatevAccountMapping& mapping);
    // Upper case, ASCII letters and digits only, at most 15; none when nothing is left.
    static std::optional<QString> normalizedEUVATID(const std::optional<QString>& vatID);
    // "0503" for 5 March, in local time.
    static QString dayMonthText(const Date& date);
    // The original deposit invoice of a cancellation of one; else none.
    static const Invoice* cancelledDepositInvoice(const Invoice& invoice, Memo* memo = nullptr);
    // The document's payment events dated inside the period.
    static QList<PaymentEvent> paymentEvents(
        const Invoice& invoice, const Period& period, PaymentAllocationLookup* lookup = nullptr);
    // What was received on a deposit invoice per VAT category, gross and tax negated.
    static QList<PaymentAllocation::DueCategory> reversedDepositReceipts(const Invoice& depositInvoice);

    // An amount as cents: × 100 and rounded half away from zero, without the six-decimal snap of
    // the shared cent rounding. Not finite or 9e15 and beyond counts as 0.
    static qint64 cents(double amount);
    // Whether the amount survives that conversion.
    static bool isBookable(double amount);
};
