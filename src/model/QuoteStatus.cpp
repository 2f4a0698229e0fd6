// The state of a quote.
#include "model/QuoteStatus.h"

#include "store/LocalizedStrings.h"

#include "numbering/vocabulary/VocabularyDecoding.h"

const QList<QuoteStatus>& QuoteStatus::allCases()
{
    static const QList<QuoteStatus> cases = { draft, sent, accepted, rejected, expired };
    return cases;
}

std::optional<QuoteStatus> QuoteStatus::fromRawValue(QStringView text)
{
    for (QuoteStatus status : allCases()) {
        if (text == status.rawValue())
            return status;
    }
    return std::nullopt;
}

QString QuoteStatus::rawValue() const
{
    switch (m_value) {
    case draft:
        return QStringLiteral("draft");
    case sent:
        return QStringLiteral("sent");
    case accepted:
        return QStringLiteral("accepted");
    case rejected:
        return QStringLiteral("rejected");
    case expired:
        return QStringLiteral("expired");
    }
    return QStringLiteral("draft");
}

QString QuoteStatus::label() const
{
    switch (m_value) {
    case draft:
        return LocalizedStrings::text(QStringLiteral("Entwurf"));
    case sent:
        return LocalizedStrings::text(QStringLiteral("Versendet"));
    case accepted:
        return LocalizedStrings::text(QStringLiteral("Angenommen"));
    case rejected:
        return LocalizedStrings::text(QStringLiteral("Abgelehnt"));
    case expired:
        return LocalizedStrings::text(QStringLiteral("Abgelaufen"));
    }
    return QString();
}

QList<QuoteStatus> QuoteStatus::allowedTransitions(bool linked) const
{
    // Once an order confirmation or an invoice rests on the quote, only accepting it remains.
    switch (m_value) {
    case draft:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> {};
    case sent:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> { accepted, rejected };
    case accepted:
        return linked ? QList<QuoteStatus> {} : QList<QuoteStatus> { rejected, sent };
    case rejected:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> { accepted, sent };
    case expired:
        return linked ? QList<QuoteStatus> { accepted } : QList<QuoteStatus> { accepted, rejected };
    }
    return {};
}

Result<QuoteStatus> QuoteStatus::fromJson(const QJsonValue& value)
{
    return VocabularyDecoding::decode<QuoteStatus>(value, QStringLiteral("QuoteStatus"));
}
