// A store with invoices, quotes, clients and payments for the list tests, in German.
#pragma once

#include "LocalTimeZone.h"
#include "StoreTestSupport.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QUuid>

// Noon by default keeps the calendar day steady when whole days are added as seconds, because a
// change to summer time moves the clock by only an hour. The result depends on the local time zone
// in force at the call, and default arguments call this afresh each time.
inline Date localDay(int year, int month, int dayOfMonth, int hour = 12)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), Qt::LocalTime));
}

class ListsTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        // The presenter writes to a member through the captured fixture, so TearDown has to take
        // it out before the fixture is destroyed.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        // Events still queued run here, while the alert presenter is in place and the base fixture
        // has not been torn down.
        QCoreApplication::processEvents();
        setSaveFailureAlertPresenter(nullptr);
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // An invoice with one line at 0 % VAT, so that its gross is the amount due.
    Invoice* invoice(const QString& number, double gross, const QString& status = QStringLiteral("sent"),
        const QString& type = QStringLiteral("standard"), const Date& date = localDay(2024, 3, 10))
    {
        auto* document = view().insert<Invoice>();
        document->setId(QUuid::createUuid());
        document->setInvoiceNumber(number);
        document->setStatusRaw(status);
        document->setDocumentTypeRaw(type);
        document->setInvoiceDate(date);
        // Fourteen days in seconds: the default of 10 March 2024 gives 24 March 2024.
        document->setDueDate(Date(date.secondsSinceReference() + 14 * 86400));
        document->setClientNameSnapshot(QStringLiteral("Kunde ") + number);
        document->setGrossTotal(gross);
        document->setNetTotal(gross);
        auto* line = view().insert<InvoiceLineItem>();
        line->setPosition(0);
        line->setQuantity(1);
        // Cancellations and credit notes get a negative line whichever sign the caller passes: -20
        // and 20 both become -20. The document's own totals keep the sign they were given.
        line->setUnitPrice(type == QLatin1String("cancellation") || type == QLatin1String("creditNote") ? -std::abs(gross) : gross);
        line->setVatRate(0);
        line->setName(QStringLiteral("Leistung"));
        line->setInvoice(document);
        return document;
    }

    // Adds the payment row only. The invoice's status and paid date stay as they are, so a test
    // that wants a consistent paid invoice sets them itself.
    InvoicePayment* payment(Invoice* document, double amount, const Date& date = localDay(2024, 3, 20))
    {
        auto* row = view().insert<InvoicePayment>();
        row->setId(QUuid::createUuid());
        row->setKindRaw(QStringLiteral("payment"));
        row->setAmount(amount);
        row->setDate(date);
        row->setCreatedAt(date);
        row->setInvoice(document);
        return row;
    }

    // An issued cancellation of the original, which is marked cancelled by it.
    Invoice* cancel(Invoice* original, const QString& number)
    {
        // The original's gross is negated, so 100 becomes -100, and the date is shared so that
        // both documents fall into the same period.
        Invoice* cancellation = invoice(number, -original->grossTotal(), QStringLiteral("sent"),
            QStringLiteral("cancellation"), original->invoiceDate());
        cancellation->setOriginalInvoiceID(original->id());
        original->setStatusRaw(QStringLiteral("cancelled"));
        // The two documents point at each other by ID, which works because the invoice helper
        // gives each one an ID on creation.
        original->setCancelledByInvoiceID(cancellation->id());
        return cancellation;
    }

    Quote* quote(const QString& number, double gross, const QString& status = QStringLiteral("sent"),
        const Date& date = localDay(2024, 3, 10))
    {
        auto* document = view().insert<Quote>();
        document->setId(QUuid::createUuid());
        document->setQuoteNumber(number);
        document->setStatusRaw(status);
        document->setQuoteDate(date);
        // 10 March plus 30 days is 9 April.
        document->setValidUntilDate(Date(date.secondsSinceReference() + 30 * 86400));
        document->setClientNameSnapshot(QStringLiteral("Kunde ") + number);
        document->setGrossTotal(gross);
        return document;
    }

    Client* client(const QString& lastName, const QString& customerNumber = {})
    {
        auto* person = view().insert<Client>();
        person->setLastName(lastName);
        person->setStreet(QStringLiteral("Ring 2"));
        person->setPostalCode(QStringLiteral("50667"));
        person->setCity(QStringLiteral("Köln"));
        if (!customerNumber.isEmpty())
            person->setCustomerNumber(customerNumber);
        return person;
    }

    QList<Invoice*> invoices()
    {
        return view().fetch<Invoice>(Invoice::fetchRequest().sortedBy(QStringLiteral("invoiceDate"), false)).value();
    }

    // From now on every save of the view context is refused by a rule.
    void refuseSaves()
    {
        // This invoice must be in the store before the hook is added, as the hook changes it on
        // each later save. It stays there as a further row, and saving it also writes whatever the
        // test had pending.
        Invoice* frozen = invoice(QStringLiteral("FROZEN"), 1);
        ASSERT_SAVED(view());
        view().addWillSaveHook([frozen](ObjectContext&) { frozen->setAttachmentsData(QByteArray("x")); });
    }

    QStringList takeAlerts()
    {
        QCoreApplication::processEvents();
        // The collected alerts are handed over and the list is emptied, so a second call returns
        // only newer ones.
        return std::exchange(m_alerts, {});
    }

    QStringList m_alerts;
    // As a member it is constructed before SetUp runs, thus before any date of a test is computed.
    LocalTimeZone m_zone { "Europe/Berlin" };
};
