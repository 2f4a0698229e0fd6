// Why a settlement closed part of an invoice.
#include "payments/vocabulary/SettlementReason.h"

#include "store/RawValueTable.h"

namespace {

// Ties each settlement reason to its raw text and its label in one table; the list of cases and
// the conversions in both directions read from it. A new enum value therefore needs a row here as
// well, or allCases() will not contain it.
constexpr auto settlementReasonTable = rawValueTable<SettlementReason>({
    { SettlementReason::skonto, u"skonto", u"Skonto" },
    { SettlementReason::fees, u"fees", u"Gebühren" },
    { SettlementReason::writeOff, u"writeOff", u"Nachlass oder Ausfall" },
    { SettlementReason::finalInvoice, u"finalInvoice", u"Mit Schlussrechnung abgerechnet" },
    { SettlementReason::creditNote, u"creditNote", u"Mit Gutschrift verrechnet" },
});

} // namespace

const QList<SettlementReason>& SettlementReason::allCases()
{
    // Built on the first call and then kept, since the reference handed out must stay valid after
    // the return.
    static const QList<SettlementReason> cases = settlementReasonTable.allCases();
    return cases;
}

std::optional<SettlementReason> SettlementReason::fromRawValue(QStringView text)
{
    return settlementReasonTable.fromRawValue(text);
}

std::optional<SettlementReason> SettlementReason::fromStored(const std::optional<QString>& text)
{
    return settlementReasonTable.fromStored(text);
}

QString SettlementReason::rawValue() const
{
    return settlementReasonTable.rawValue(*this);
}

QString SettlementReason::label() const
{
    return settlementReasonTable.localizedName(*this);
}
