// Why a settlement closed part of an invoice.
#include "payments/vocabulary/SettlementReason.h"

#include "store/LocalizedStrings.h"

const QList<SettlementReason>& SettlementReason::allCases()
{
    static const QList<SettlementReason> cases = { skonto, fees, writeOff, finalInvoice };
    return cases;
}

std::optional<SettlementReason> SettlementReason::fromRawValue(QStringView text)
{
    for (SettlementReason reason : allCases()) {
        if (text == reason.rawValue())
            return reason;
    }
    return std::nullopt;
}

std::optional<SettlementReason> SettlementReason::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text) : std::nullopt;
}

QString SettlementReason::rawValue() const
{
    switch (m_value) {
    case skonto:
        return QStringLiteral("skonto");
    case fees:
        return QStringLiteral("fees");
    case writeOff:
        return QStringLiteral("writeOff");
    case finalInvoice:
        return QStringLiteral("finalInvoice");
    }
    return QStringLiteral("skonto");
}

QString SettlementReason::label() const
{
    switch (m_value) {
    case skonto:
        return LocalizedStrings::text(QStringLiteral("Skonto"));
    case fees:
        return LocalizedStrings::text(QStringLiteral("Gebühren"));
    case writeOff:
        return LocalizedStrings::text(QStringLiteral("Nachlass oder Ausfall"));
    case finalInvoice:
        return LocalizedStrings::text(QStringLiteral("Mit Schlussrechnung abgerechnet"));
    }
    return {};
}
