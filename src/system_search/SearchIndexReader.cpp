#include "system_search/SearchIndexReader.h"

#include <QFile>

#include <sys/stat.h>

namespace {

QStringList cleanedTexts(const SearchIndexItem& item)
{
    QStringList cleaned;
    cleaned.reserve(item.keywords.size() + 2);
    const auto add = [&cleaned](const QString& text) {
        QString folded = cleanedSearchText(text);
        if (!folded.isEmpty())
            cleaned.append(std::move(folded));
    };
    add(item.title);
    add(item.description);
    for (const QString& keyword : item.keywords)
        add(keyword);
    return cleaned;
}

} // namespace

SearchIndexReader::SearchIndexReader(QString path)
    : m_path(std::move(path))
{
}

void SearchIndexReader::reset()
{
    m_items.clear();
    m_positions.clear();
    m_cleaned.clear();
    m_device = 0;
    m_inode = 0;
    m_consumed = 0;
}

bool SearchIndexReader::refresh()
{
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0) {
        reset();
        return false;
    }
    const bool sameFile = m_consumed > 0 && quint64(info.st_dev) == m_device && quint64(info.st_ino) == m_inode
        && qint64(info.st_size) >= m_consumed;
    if (sameFile && qint64(info.st_size) == m_consumed)
        return true;
    if (!sameFile) {
        reset();
        m_device = quint64(info.st_dev);
        m_inode = quint64(info.st_ino);
    }
    if (!readFrom(m_consumed)) {
        reset();
        return false;
    }
    return true;
}

bool SearchIndexReader::readFrom(qint64 offset)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return false;
    const QByteArray data = file.readAll();
    qsizetype from = 0;
    if (offset == 0) {
        const qsizetype headerEnd = data.indexOf('\n');
        if (headerEnd < 0 || data.left(headerEnd) != SearchIndexFile::headerLine())
            return false;
        from = headerEnd + 1;
    }
    while (from < data.size()) {
        const qsizetype lineEnd = data.indexOf('\n', from);
        // A line still being written is read next time.
        if (lineEnd < 0)
            break;
        QString indexed;
        if (!SearchIndexFile::applyLine(data.mid(from, lineEnd - from), m_items, m_positions, &indexed))
            return false;
        // A deleted item's texts stay until it comes back or the file is read anew; nothing reads them.
        if (!indexed.isEmpty())
            m_cleaned.insert(indexed, cleanedTexts(m_items.at(m_positions.value(indexed))));
        from = lineEnd + 1;
    }
    m_consumed = offset + from;
    return true;
}

const SearchIndexItem* SearchIndexReader::item(const QString& identifier) const
{
    const auto found = m_positions.constFind(identifier);
    return found == m_positions.constEnd() ? nullptr : &m_items.at(*found);
}

QList<const SearchIndexItem*> SearchIndexReader::matching(const SearchQuery& query, const QString& domain, qsizetype limit) const
{
    QList<const SearchIndexItem*> found;
    for (const SearchIndexItem& item : m_items) {
        if (!domain.isEmpty() && item.domain != domain)
            continue;
        if (!cleanedTermsMatch(m_cleaned.value(item.identifier), query))
            continue;
        found.append(&item);
        if (limit > 0 && found.size() >= limit)
            break;
    }
    return found;
}
