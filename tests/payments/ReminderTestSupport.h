// Invoices with clients and companies of the six countries for the reminder and interest tests, in
// the Berlin time zone.
#pragma once

#include "PaymentsTestSupport.h"

#include "LocalTimeZone.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/InvoicePayment.h"
#include "model/Reminder.h"
#include "payments/reminders/ReminderService.h"

// The first moment of a local day, as interest periods hold their days.
inline Date dayStart(int year, int month, int dayOfMonth)
{
    return day(year, month, dayOfMonth, 0);
}

class ReminderTest : public PaymentsTest
{
protected:
    CompanyProfile* company(const QString& country)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCountry(country);
        return profile;
    }

    // A sent invoice of the amount (no VAT) with a business or a private client.
    Invoice* dueInvoice(double amount, const Date& invoiceDate, const Date& dueDate, bool business = true)
    {
        Invoice* document = invoice(amount);
        document->setInvoiceDate(invoiceDate);
        document->setDueDate(dueDate);
        auto* client = view().insert<Client>();
        client->setIsCompany(business);
        document->setClient(client);
        return document;
    }

    Reminder* earlierReminder(Invoice* document, int level, const Date& date, const Date& newDueDate, double fee = 0)
    {
        auto* reminder = view().insert<Reminder>();
        reminder->setLevel(level);
        reminder->setReminderDate(date);
        reminder->setNewDueDate(newDueDate);
        reminder->setFeeAmount(fee);
        reminder->setInvoice(document);
        return reminder;
    }

private:
    LocalTimeZone m_zone { "Europe/Berlin" };
};
