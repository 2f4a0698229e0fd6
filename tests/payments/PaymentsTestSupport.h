// A store with invoices and payment rows for the payment tests.
#pragma once

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <QDate>
#include <QDateTime>

// Tests compare amounts as whole cents, so binary rounding in a double cannot fail an equality
// check.
inline qint64 cents(double amount)
{
    return Money::wholeCents(amount);
}

// 12:00 of a local calendar day, the form booking days are stored in.
inline Date day(int year, int month, int dayOfMonth, int hour = 12)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), Qt::LocalTime));
}

// Builds the starting state of a payment test in the view context. The helpers only insert and
// link objects; a test that needs them stored has to save.
class PaymentsTest : public StoreTest
{
protected:
    // An invoice of the given status and type with one standard line; at rate 0 the amount due is
    // the net itself.
    Invoice* invoice(double net, double rate = 0, const QString& status = QStringLiteral("sent"),
        const QString& type = QStringLiteral("standard"))
    {
        auto* document = view().insert<Invoice>();
        document->setStatusRaw(status);
        document->setDocumentTypeRaw(type);
        // Fixed to 1 March 2024. Tests that count days for Skonto rely on this date.
        document->setInvoiceDate(day(2024, 3, 1));
        addLine(document, net, rate);
        return document;
    }

    InvoiceLineItem* addLine(Invoice* document, double net, double rate, int position = 0)
    {
        auto* line = view().insert<InvoiceLineItem>();
        line->setPosition(position);
        // With a quantity of 1 the unit price is the net of the line.
        line->setQuantity(1);
        line->setUnitPrice(net);
        line->setVatRate(rate);
        line->setInvoice(document);
        return line;
    }

    // Writes a payment row past the ledger, so the invoice's status and paid fields do not move.
    // This is how tests build states that a booking would not leave behind, such as a paid invoice
    // with only part of its sum in rows.
    InvoicePayment* row(Invoice* document, double amount, const Date& date, const Date& createdAt,
        std::optional<QString> method = QStringLiteral("bankTransfer"))
    {
        InvoicePayment* payment = insertRow(document, QStringLiteral("payment"), amount, date, createdAt);
        payment->setMethodRaw(method);
        return payment;
    }

    // The method is left unset, as on the settlements the ledger writes.
    InvoicePayment* settlement(
        Invoice* document, double amount, const Date& date, const Date& createdAt, std::optional<QString> reason)
    {
        InvoicePayment* payment = insertRow(document, QStringLiteral("settlement"), amount, date, createdAt);
        payment->setReasonRaw(reason);
        return payment;
    }

    // Computed from the invoice as it is at the call. Ask again after a change instead of keeping
    // an earlier result.
    static InvoicePaymentLedger ledger(const Invoice* document)
    {
        return InvoicePaymentLedger(*document, EInvoiceAmounts::forInvoice(*document));
    }

private:
    InvoicePayment* insertRow(
        Invoice* document, const QString& kind, double amount, const Date& date, const Date& createdAt)
    {
        auto* payment = view().insert<InvoicePayment>();
        payment->setKindRaw(kind);
        payment->setAmount(amount);
        payment->setDate(date);
        payment->setCreatedAt(createdAt);
        payment->setInvoice(document);
        return payment;
    }
};
