// A store with clients, their invoices, quotes and recurring templates for the client list, detail
// and deletion tests, the captured save-failure alerts, and a pending change that makes the next
// save fail.
#pragma once

#include "StoreTestSupport.h"
#include "model/Client.h"
#include "model/ClientContact.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

class ClientFixture : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        setSaveFailureAlertPresenter(
            [this](const QString& title, const QString& message) { m_alerts.append({ title, message }); });
    }
    void TearDown() override
    {
        // Alerts are posted to the event loop; they must reach this fixture, not a later one.
        QCoreApplication::processEvents();
        setSaveFailureAlertPresenter(nullptr);
        StoreTest::TearDown();
    }

    static Date day(int year, int month, int dayOfMonth)
    {
        return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
    }

    Client* person(const QString& first, const QString& last, const QString& city = QStringLiteral("Berlin"))
    {
        auto* client = view().insert<Client>();
        client->setFirstName(first);
        client->setLastName(last);
        client->setStreet(QStringLiteral("Hauptstraße 1"));
        client->setPostalCode(QStringLiteral("10115"));
        client->setCity(city);
        client->setCountry(QStringLiteral("DE"));
        return client;
    }

    Client* firm(const QString& name)
    {
        Client* client = person(QString(), QString());
        client->setIsCompany(true);
        client->setCompanyName(name);
        return client;
    }

    struct InvoiceValues
    {
        double gross = 100;
        QString status = QStringLiteral("sent");
        QString type = QStringLiteral("standard");
        QString number = QStringLiteral("RE-1");
        Date date = day(2026, 3, 1);
        bool trashed = false;
    };

    Invoice* invoice(Client* owner, const InvoiceValues& values)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setClient(owner);
        invoice->setGrossTotal(values.gross);
        // One line at 19 % whose gross is the stored total, so that what the screens compute from
        // the lines agrees with the stored figures, as it does for every saved invoice.
        if (values.gross != 0) {
            auto* line = view().insert<InvoiceLineItem>();
            line->setQuantity(1);
            line->setUnitPrice(std::round(values.gross / 1.19 * 100) / 100);
            line->setVatRate(0.19);
            line->setItemType(QStringLiteral("standard"));
            line->setPosition(1);
            invoice->addToLineItems(line);
        }
        invoice->setStatusRaw(values.status);
        invoice->setDocumentTypeRaw(values.type);
        invoice->setInvoiceNumber(values.number);
        invoice->setInvoiceDate(values.date);
        if (values.trashed)
            invoice->setTrashedAt(Date::now());
        return invoice;
    }

    Quote* quote(Client* owner, double gross, const QString& status, const Date& date = day(2026, 3, 1))
    {
        auto* quote = view().insert<Quote>();
        quote->setClient(owner);
        quote->setGrossTotal(gross);
        quote->setStatusRaw(status);
        quote->setQuoteDate(date);
        quote->setQuoteNumber(QStringLiteral("AN-1"));
        return quote;
    }

    RecurringInvoice* recurring(Client* owner, const QString& name, bool active = true)
    {
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setClient(owner);
        recurring->setName(name);
        recurring->setIsActive(active);
        recurring->setIntervalRaw(QStringLiteral("monthly"));
        recurring->setNextGenerationDate(day(2026, 3, 1));
        return recurring;
    }

    static ClientContact contact(const QString& name, const QString& email, const QString& phone, bool receivesDocuments)
    {
        ClientContact contact;
        contact.name = name;
        contact.email = email;
        contact.phone = phone;
        contact.receivesDocuments = receivesDocuments;
        return contact;
    }

    // A saved locked expense whose lock is then changed: the next save of the context is refused.
    void makeNextSaveFail()
    {
        auto* locked = view().insert<Expense>();
        locked->setGrossTotal(1);
        locked->setDocumentKindRaw(QStringLiteral("invoice"));
        locked->setCurrencyCode(QStringLiteral("EUR"));
        locked->setPaymentStatusRaw(QStringLiteral("open"));
        locked->setInvoiceDate(day(2026, 3, 1));
        locked->setLockedAt(Date::now());
        ASSERT_SAVED(view());
        locked->setLockedAt(Date::fromUnixSeconds(0));
    }

    QList<QPair<QString, QString>> m_alerts;
};
