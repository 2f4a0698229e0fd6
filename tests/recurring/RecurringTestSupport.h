// A store with a main company and a client, a fixed clock in Europe/Berlin, templates built in one
// call, and a recording archive for the recurring tests.
#pragma once

#include "StoreTestSupport.h"

#include "recurring/RecurrenceCalendar.h"
#include "recurring/RecurringInvoiceScheduler.h"

#include "model/Entities.h"

#include <QDate>
#include <QTime>

class RecurringTest : public StoreTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QTimeZone berlin() { return QTimeZone("Europe/Berlin"); }
    // A moment in Europe/Berlin.
    static Date at(int year, int month, int day, int hour = 12, int minute = 0);
    static QDate dayOf(const Date& date) { return RecurrenceCalendar(berlin()).day(date); }

    struct TemplateSpec
    {
        QString interval = QStringLiteral("monthly");
        QString mode = QStringLiteral("generationDay");
        Date start = {};
        std::optional<Date> next = {};
        std::optional<Date> end = {};
        int leadDays = 0;
        bool autoSend = false;
        QString name = QStringLiteral("Wartungsvertrag");
        double price = 100;
    };
    // A saved template of the main company for the client, with one line of 1 × price at 19 %.
    RecurringInvoice* addTemplate(const TemplateSpec& spec);
    RecurringInvoiceScheduler scheduler(std::shared_ptr<RecurrenceClaiming> claims = nullptr);
    // Invoices of a template by their key day.
    QList<QDate> generatedDays(const RecurringInvoice& recurring);

    CompanyProfile* m_company = nullptr;
    Client* m_client = nullptr;
    QStringList m_archived;
};
