// The state of a quote, read from its stored raw text, and the manual changes it allows.
#pragma once

#include "store/Result.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class QuoteStatus
{
public:
    enum Value : quint8 { draft, sent, accepted, rejected, expired };

    constexpr QuoteStatus(Value value = draft)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<QuoteStatus>& allCases();
    // "draft", "sent", "accepted", "rejected", "expired", compared exactly; any other text is no status.
    static std::optional<QuoteStatus> fromRawValue(QStringView text);
    // The raw value is a storage and backup format: it never changes.
    QString rawValue() const;
    QString id() const { return rawValue(); }

    // "Entwurf", "Versendet", … in the interface language.
    QString label() const;

    // The statuses a quote of this status may be set to by hand, in the order offered. `linked`:
    // the quote has an order confirmation or linked invoices. "expired" is never a target: it is
    // only derived from the validity date.
    QList<QuoteStatus> allowedTransitions(bool linked) const;

    QJsonValue toJson() const { return rawValue(); }
    static Result<QuoteStatus> fromJson(const QJsonValue& value);

private:
    Value m_value;
};
