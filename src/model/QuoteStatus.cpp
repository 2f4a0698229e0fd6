// The state of a quote.
#include "model/QuoteStatus.h"

#include "store/RawValueTable.h"

namespace {

// Ties each status to its stored text and its German label in one table, which reading, writing,
// labels and JSON all use, while the manual changes are decided separately by a switch. A new
// status needs an entry here and a case there.
constexpr auto quoteStatusTable = rawValueTable<QuoteStatus>({
    { QuoteStatus::draft, u"draft", u"Entwurf" },
    { QuoteStatus::sent, u"sent", u"Versendet" },
    { QuoteStatus::accepted, u"accepted", u"Angenommen" },
    { QuoteStatus::rejected, u"rejected", u"Abgelehnt" },
    { QuoteStatus::expired, u"expired", u"Abgelaufen" },
});

} // namespace

const QList<QuoteStatus>& QuoteStatus::allCases()
{
    // Built once on first use and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<QuoteStatus> cases = quoteStatusTable.allCases();
    return cases;
}

std::optional<QuoteStatus> QuoteStatus::fromRawValue(QStringView text)
{
    return quoteStatusTable.fromRawValue(text);
}

QString QuoteStatus::rawValue() const
{
    return quoteStatusTable.rawValue(*this);
}

QString QuoteStatus::label() const
{
    return quoteStatusTable.localizedName(*this);
}

QList<QuoteStatus> QuoteStatus::allowedTransitions(bool linked) const
{
    // Once an order confirmation or an invoice rests on the quote, only accepting it remains.
    switch (m_value) {
    case draft:
        // An unlinked draft offers no manual change at all.
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> {};
    case sent:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> { accepted, rejected };
    case accepted:
        // An accepted quote can be taken back only while nothing is linked to it.
        return linked ? QList<QuoteStatus> {} : QList<QuoteStatus> { rejected, sent };
    case rejected:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> { accepted, sent };
    case expired:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> { accepted, rejected };
    }
    // Reached only by a value outside the enum, which gets no targets.
    return {};
}

Result<QuoteStatus> QuoteStatus::fromJson(const QJsonValue& value)
{
    return quoteStatusTable.decode(value, QStringLiteral("QuoteStatus"));
}
