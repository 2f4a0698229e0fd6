// The recurring tests' store, clock and templates.
#include "RecurringTestSupport.h"

#include "recurring/RecurringSchedule.h"

#include "store/ObjectContext.h"

#include <algorithm>

// The scheduler's process-wide state is cleared before the first template exists, so nothing an
// earlier test left behind can affect this one. The base set-up has to come first, because the
// company and the client are inserted into its view.
void RecurringTest::SetUp()
{
    StoreTest::SetUp();
    RecurringInvoiceScheduler::resetProcessState();
    m_company = view().insert<CompanyProfile>();
    m_company->setCompanyName(QStringLiteral("Holzwerk Berger GmbH"));
    m_company->setCountry(QStringLiteral("DE"));
    m_client = view().insert<Client>();
    m_client->setIsCompany(true);
    m_client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
    m_client->setStreet(QStringLiteral("Lindenstraße 4"));
    m_client->setPostalCode(QStringLiteral("80331"));
    m_client->setCity(QStringLiteral("München"));
    ASSERT_SAVED(view());
}

void RecurringTest::TearDown()
{
    // Cleared again while the store still stands, so the next test in this process starts clean
    // even if it doesn't use this fixture.
    RecurringInvoiceScheduler::resetProcessState();
    StoreTest::TearDown();
}

Date RecurringTest::at(int year, int month, int day, int hour, int minute)
{
    // The wall time is read in Berlin whatever the machine's own zone: at(2025, 7, 1) is 12:00
    // there, which is 10:00 UTC in summer.
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), berlin()));
}

RecurringInvoice* RecurringTest::addTemplate(const TemplateSpec& spec)
{
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(spec.name);
    recurring->setClient(m_client);
    recurring->setIntervalRaw(spec.interval);
    recurring->setServicePeriodModeRaw(spec.mode);
    recurring->setStartDate(spec.start);
    // Without a next date the template is due from its very first period.
    recurring->setNextGenerationDate(spec.next.value_or(spec.start));
    recurring->setEndDate(spec.end);
    recurring->setLeadDays(spec.leadDays);
    recurring->setAutoSend(spec.autoSend);
    RecurringLineItemTemplate line;
    line.id = QUuid::createUuid();
    line.position = 1;
    line.name = QStringLiteral("Wartung");
    line.unit = QStringLiteral("Stück");
    line.quantity = 1;
    line.unitPrice = spec.price;
    line.vatRate = 0.19;
    recurring->setLineItemTemplates({ line });
    const Status saved = view().saveIfChanged();
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function with
    // a result can't do.
    EXPECT_TRUE(saved.ok());
    return recurring;
}

RecurringInvoiceScheduler RecurringTest::scheduler(std::shared_ptr<RecurrenceClaiming> claims)
{
    RecurringInvoiceScheduler scheduler(view(), defaults(), nullptr, std::move(claims));
    scheduler.setCalendar(RecurrenceCalendar(berlin()));
    InvoiceArchiving archiving;
    // The archive step notes each invoice number in m_archived through this fixture, so the
    // scheduler must not outlive the test.
    archiving.build = [this](Invoice& invoice, const CompanyProfile&, const Date&) -> Status {
        m_archived.append(invoice.invoiceNumber());
        invoice.setDocumentArchiveData(QByteArrayLiteral("archive"));
        return {};
    };
    scheduler.setArchiving(archiving);
    return scheduler;
}

QList<QDate> RecurringTest::generatedDays(const RecurringInvoice& recurring)
{
    QList<QDate> days;
    for (const Invoice* invoice : recurring.generatedInvoices())
        days.append(dayOf(RecurringSchedule::recurrenceKeyDate(*invoice)));
    // Sorted by day, so a test can compare with a fixed list whatever order the relation gives.
    std::sort(days.begin(), days.end());
    return days;
}
