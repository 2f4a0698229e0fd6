// Why a settlement closed part of an invoice without a payment of that amount.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class SettlementReason
{
public:
    enum Value : quint8 { skonto, fees, writeOff, finalInvoice, creditNote };

    constexpr SettlementReason(Value value = skonto)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<SettlementReason>& allCases();
    // "skonto", "fees", "writeOff", "finalInvoice", "creditNote"; any other text is no reason.
    static std::optional<SettlementReason> fromRawValue(QStringView text);
    static std::optional<SettlementReason> fromStored(const std::optional<QString>& text);
    QString rawValue() const;
    // "Skonto", "Gebühren", "Nachlass oder Ausfall", "Mit Schlussrechnung abgerechnet", "Mit Gutschrift
    // verrechnet", in the interface language.
    QString label() const;
    // Booked by another document (a final invoice, a credit note) rather than by hand: only that
    // document takes it back.
    bool isBookedByDocument() const { return m_value == finalInvoice || m_value == creditNote; }

private:
    Value m_value;
};
