// A store with invoices, payments and expenses built in one call each, dated in the local zone
// (Europe/Berlin in these tests), for the tests of what counts in a period.
#pragma once

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "model/Entities.h"
#include "tax/Money.h"

#include <QDate>
#include <QDateTime>

inline Date at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

inline qint64 cents(double amount)
{
    return Money::wholeCents(amount);
}

class ReportsTest : public StoreTest
{
protected:
    // An issued invoice with one line of the net at the rate, numbered and dated.
    Invoice* invoice(double net, double rate = 0.19, const QString& status = QStringLiteral("sent"),
        const Date& date = at(2026, 1, 10), const QString& type = QStringLiteral("standard"))
    {
        auto* document = view().insert<Invoice>();
        document->setStatusRaw(status);
        document->setDocumentTypeRaw(type);
        document->setInvoiceDate(date);
        document->setDueDate(date.addingDays(14));
        document->setInvoiceNumber(QStringLiteral("RE-%1").arg(++m_numbers));
        document->setClientNameSnapshot(QStringLiteral("Bäckerei Sommer"));
        auto* line = view().insert<InvoiceLineItem>();
        line->setQuantity(1);
        line->setUnitPrice(net);
        line->setVatRate(rate);
        line->setInvoice(document);
        document->setNetTotal(net);
        document->setVatTotal(Money::roundedToCents(net * rate));
        document->setGrossTotal(Money::roundedToCents(net * (1 + rate)));
        return document;
    }

    InvoicePayment* pay(Invoice* document, double amount, const Date& date)
    {
        auto* payment = view().insert<InvoicePayment>();
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setAmount(amount);
        payment->setDate(date);
        payment->setCreatedAt(date);
        payment->setMethodRaw(QStringLiteral("bankTransfer"));
        payment->setInvoice(document);
        return payment;
    }

    // An expense in euro at 19 % with the gross; paid on the paid date when one is given.
    Expense* expense(double gross, const Date& invoiceDate, std::optional<Date> paidDate = std::nullopt,
        bool paid = false)
    {
        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setInvoiceDate(invoiceDate);
        expense->setCurrencyCode(QStringLiteral("EUR"));
        const double net = Money::roundedToCents(gross / 1.19);
        EXPECT_TRUE(expense->applyVATLines({ ExpenseVATLine { 0.19, net, Money::roundedToCents(gross - net) } }).ok());
        expense->setPaymentStatusRaw(paid || paidDate ? QStringLiteral("paid") : QStringLiteral("open"));
        expense->setPaidDate(paidDate);
        return expense;
    }

    int m_numbers = 0;
};
