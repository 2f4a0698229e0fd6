// Texts joined for a one-pass search.
#include "store/JoinedTexts.h"

#include <algorithm>

void JoinedTexts::clear()
{
    m_joined.clear();
    m_starts.clear();
}

void JoinedTexts::reserve(qsizetype texts, qsizetype bytes)
{
    m_starts.reserve(texts);
    m_joined.reserve(bytes + texts);
}

void JoinedTexts::squeeze()
{
    m_starts.squeeze();
    m_joined.squeeze();
}

void JoinedTexts::append(QStringView text)
{
    m_starts.append(m_joined.size());
    m_joined += text.toUtf8();
    m_joined += '\n';
}

void JoinedTexts::append(const QStringList& parts)
{
    m_starts.append(m_joined.size());
    for (const QString& part : parts) {
        m_joined += part.toUtf8();
        m_joined += '\n';
    }
    if (parts.isEmpty())
        m_joined += '\n';
}

QString JoinedTexts::text(qsizetype index) const
{
    const qsizetype start = m_starts.at(index);
    const qsizetype end = index + 1 < m_starts.size() ? m_starts.at(index + 1) : m_joined.size();
    return QString::fromUtf8(QByteArrayView(m_joined).sliced(start, end - start - 1));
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
    // UTF-8 marks the first byte of each character apart from the others: a whole term found in
    // the bytes starts and ends where characters do.
    const QByteArray bytes = term.toUtf8();
    const QByteArrayView joined(m_joined);
    qsizetype position = 0;
    while ((position = joined.indexOf(bytes, position)) >= 0) {
        const qsizetype index = std::upper_bound(m_starts.cbegin(), m_starts.cend(), position) - m_starts.cbegin() - 1;
        found.append(index);
        // The rest of this text need not be searched.
        if (index + 1 >= m_starts.size())
            break;
        position = m_starts.at(index + 1);
    }
    return found;
}
