// The entity InvoicePayment: one payment or settlement booked on an invoice.
#pragma once

#include "payments/vocabulary/PaymentMethod.h"
#include "payments/vocabulary/SettlementReason.h"
#include "store/ManagedObject.h"

#include <QString>
#include <QStringView>

#include <optional>

class Invoice;

#define TALLWICK_INVOICE_PAYMENT_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(DateTime, date, Date) \
    ATTR(Double, amount, Amount) \
    ATTR(Text, kindRaw, KindRaw) \
    ATTR(OptText, methodRaw, MethodRaw) \
    ATTR(OptText, reasonRaw, ReasonRaw) \
    ATTR(DateTime, createdAt, CreatedAt) \
    TO_ONE(invoice, Invoice, Invoice, payments, Nullify)

class InvoicePayment : public ManagedObject
{
    TALLWICK_ENTITY(InvoicePayment, TALLWICK_INVOICE_PAYMENT_PROPERTIES)

public:
    // A payment is money received; a settlement closes part of the amount due without money of
    // that amount (Skonto, fees, a write-off, a deposit settled by its final invoice).
    class Kind
    {
    public:
        enum Value : quint8 { payment, settlement };

        constexpr Kind(Value value = payment)
            : m_value(value)
        { }
        constexpr operator Value() const { return m_value; }

        // Only "settlement" is a settlement; any other text, or none, is a payment.
        static Kind fromStored(QStringView kindRaw)
        {
            return kindRaw == QLatin1String("settlement") ? settlement : payment;
        }
        QString rawValue() const
        {
            return m_value == settlement ? QStringLiteral("settlement") : QStringLiteral("payment");
        }

    private:
        Value m_value;
    };
    using SettlementReason = ::SettlementReason;

    Kind kind() const { return Kind::fromStored(kindRaw()); }
    void setKind(Kind kind) { setKindRaw(kind.rawValue()); }
    // For payments; none when missing or unreadable.
    std::optional<PaymentMethod> method() const { return PaymentMethod::fromStored(methodRaw()); }
    // For settlements; none when missing or unreadable.
    std::optional<SettlementReason> reason() const { return SettlementReason::fromStored(reasonRaw()); }

protected:
    void awakeFromInsert() override;
};
