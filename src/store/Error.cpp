// The error value of the store and of every service.
#include "store/Error.h"

#include <sqlite3.h>

// Builds error values and turns them into comparable, printable trees. The factories fill in the
// domain and flags, an error can hold one cause and a list of gathered errors, and both printing
// and comparison recurse through these. The cause is a shared immutable copy, so copying an error
// is cheap and cannot alter the cause of another.
Error::Error(QString domain, qint64 code, QString description)
    : m_domain(std::move(domain)), m_code(code), m_description(std::move(description))
{
}

Error Error::rule(QString description, QString domain, qint64 code)
{
    Error error(std::move(domain), code, std::move(description));
    error.m_isRule = true;
    return error;
}

Error Error::sqlite(int resultCode, const QString &message)
{
    // The low byte of an extended result code is its primary code: 2067 & 0xff gives 19. The
    // fallback text is still looked up with the full code.
    const int primary = resultCode & 0xff;
    Error error(QString::fromLatin1(ErrorDomain::SQLite), primary,
                message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(resultCode)) : message);
    error.m_sqliteCode = primary;
    return error;
}

Error Error::store(qint64 code, QString description)
{
    return Error(QString::fromLatin1(ErrorDomain::Store), code, std::move(description));
}

void Error::setUnderlying(const Error &error)
{
    // The copy is taken before the assignment, so an error never contains itself and the
    // recursions end.
    m_underlying = std::make_shared<const Error>(error);
}

QString Error::fullDescription() const
{
    QString text = m_domain + QLatin1Char(' ') + QString::number(m_code);
    if (!m_description.isEmpty())
        text += QStringLiteral(": ") + m_description;
    for (const Error &detail : m_detailed)
        text += QStringLiteral(" [") + detail.fullDescription() + QLatin1Char(']');
    if (m_underlying)
        text += QStringLiteral(" (") + m_underlying->fullDescription() + QLatin1Char(')');
    return text;
}

bool Error::operator==(const Error &other) const
{
    // Causes are compared by content, since equal errors built separately hold different pointers.
    const bool sameUnderlying = (!m_underlying && !other.m_underlying)
        || (m_underlying && other.m_underlying && *m_underlying == *other.m_underlying);
    return m_domain == other.m_domain && m_code == other.m_code && m_description == other.m_description
        && m_isRule == other.m_isRule && sameUnderlying && m_detailed == other.m_detailed
        && m_sqliteCode == other.m_sqliteCode;
}
