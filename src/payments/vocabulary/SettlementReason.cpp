// Why a settlement closed part of an invoice.
#include "payments/vocabulary/SettlementReason.h"

#include "store/RawValueTable.h"

namespace {

constexpr auto table = rawValueTable<SettlementReason>({
    { SettlementReason::skonto, u"skonto", u"Skonto" },
    { SettlementReason::fees, u"fees", u"Gebühren" },
    { SettlementReason::writeOff, u"writeOff", u"Nachlass oder Ausfall" },
    { SettlementReason::finalInvoice, u"finalInvoice", u"Mit Schlussrechnung abgerechnet" },
});

} // namespace

const QList<SettlementReason>& SettlementReason::allCases()
{
    static const QList<SettlementReason> cases = table.allCases();
    return cases;
}

std::optional<SettlementReason> SettlementReason::fromRawValue(QStringView text)
{
    return table.fromRawValue(text);
}

std::optional<SettlementReason> SettlementReason::fromStored(const std::optional<QString>& text)
{
    return table.fromStored(text);
}

QString SettlementReason::rawValue() const
{
    return table.rawValue(*this);
}

QString SettlementReason::label() const
{
    return table.localizedName(*this);
}
