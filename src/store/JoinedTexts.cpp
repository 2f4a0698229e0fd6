// Texts joined for a one-pass search.
#include "store/JoinedTexts.h"

#include <algorithm>

void JoinedTexts::clear()
{
    m_joined.clear();
    m_starts.clear();
}

void JoinedTexts::reserve(qsizetype texts, qsizetype characters)
{
    m_starts.reserve(texts);
    m_joined.reserve(characters + texts);
}

void JoinedTexts::append(QStringView text)
{
    m_starts.append(m_joined.size());
    m_joined += text;
    m_joined += QLatin1Char('\n');
}

void JoinedTexts::append(const QStringList& parts)
{
    m_starts.append(m_joined.size());
    for (const QString& part : parts) {
        m_joined += part;
        m_joined += QLatin1Char('\n');
    }
    if (parts.isEmpty())
        m_joined += QLatin1Char('\n');
}

QStringView JoinedTexts::text(qsizetype index) const
{
    const qsizetype start = m_starts.at(index);
    const qsizetype end = index + 1 < m_starts.size() ? m_starts.at(index + 1) : m_joined.size();
    return QStringView(m_joined).mid(start, end - start - 1);
}

bool JoinedTexts::canSearch(QStringView term)
{
    return !term.isEmpty() && !term.contains(QLatin1Char('\n'));
}

QList<qsizetype> JoinedTexts::containing(QStringView term) const
{
    QList<qsizetype> found;
    if (!canSearch(term))
        return found;
    qsizetype position = 0;
    while ((position = QStringView(m_joined).indexOf(term, position)) >= 0) {
        const qsizetype index = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position) - m_starts.cbegin() - 1;
        found.append(index);
        // The rest of this text need not be searched.
        if (index + 1 >= m_starts.size())
            break;
        position = m_starts.at(index + 1);
    }
    return found;
}
