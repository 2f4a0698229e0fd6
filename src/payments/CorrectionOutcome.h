// What became of the original of a correction: paid, cancelled by a cancellation document, or open.
#pragma once

#include "store/Date.h"

#include <QString>

#include <optional>

class Invoice;

class CorrectionOutcome
{
public:
    enum class Case : quint8 { paid, cancelled, open };

    static CorrectionOutcome paid(QString originalNumber, std::optional<Date> date)
    {
        return CorrectionOutcome(Case::paid, std::move(originalNumber), date, std::nullopt);
    }
    static CorrectionOutcome cancelled(QString originalNumber, std::optional<QString> cancellationNumber)
    {
        return CorrectionOutcome(
            Case::cancelled, std::move(originalNumber), std::nullopt, std::move(cancellationNumber));
    }
    static CorrectionOutcome open() { return CorrectionOutcome(Case::open, {}, std::nullopt, std::nullopt); }

    // The outcome of the correction's original, looked up in the correction's own context (unsaved
    // changes included). Anything but an issued-and-paid or cancelled original, and an original
    // that cannot be found, is open. Changes nothing.
    static CorrectionOutcome forCorrection(const Invoice& correction);

    Case kind() const { return m_case; }
    // The original's display number; empty for an open outcome.
    const QString& originalNumber() const { return m_originalNumber; }
    // Paid: the day the original's payments settled it, when known.
    const std::optional<Date>& date() const { return m_date; }
    // Cancelled: the cancelling document's display number, when it can be shown.
    const std::optional<QString>& cancellationNumber() const { return m_cancellationNumber; }

    bool operator==(const CorrectionOutcome&) const = default;

private:
    CorrectionOutcome(
        Case kind, QString originalNumber, std::optional<Date> date, std::optional<QString> cancellationNumber)
        : m_case(kind)
        , m_originalNumber(std::move(originalNumber))
        , m_date(date)
        , m_cancellationNumber(std::move(cancellationNumber))
    { }

    Case m_case;
    QString m_originalNumber;
    std::optional<Date> m_date;
    std::optional<QString> m_cancellationNumber;
};
