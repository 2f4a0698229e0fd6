/*
 * Keeps the journal's items in memory and answers queries from there. A refresh replays just the
 * bytes added since the last one, or starts over when the file was replaced or shortened. Each
 * item's cleaned texts are kept beside it and joined per domain into one byte string, a run, which
 * queries search directly. Call refresh before a query; the pointers a query returns hold only
 * until the items next change.
 */
#include "system_search/SearchIndexReader.h"

#include <QFile>

#include <algorithm>
#include <iterator>

#include <string.h>
#include <sys/stat.h>

namespace {

// Between two texts of an item; never part of a cleaned text, which holds letters and digits only.
constexpr char textSeparator = '\x1f';

// Every text ends in the separator, so a search cannot match across two texts: "ab" and "cd" hold
// no "bc".
QByteArray cleanedTexts(const SearchIndexItem& item)
{
    QByteArray joined;
    const auto add = [&joined](const QString& text) {
        const QString folded = cleanedSearchText(text);
        if (folded.isEmpty())
            return;
        joined += folded.toUtf8();
        joined += textSeparator;
    };
    add(item.title);
    add(item.description);
    for (const QString& keyword : item.keywords)
        add(keyword);
    return joined;
}

qsizetype find(const QByteArray& haystack, QByteArrayView needle, qsizetype from, qsizetype to)
{
    const void* found = ::memmem(haystack.constData() + from, size_t(to - from), needle.data(), size_t(needle.size()));
    return found ? static_cast<const char*>(found) - haystack.constData() : -1;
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
    m_texts.clear();
    m_runs.clear();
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
    // Another device or inode, or a size below what was consumed, means reading starts over. With
    // 500 bytes consumed and a size of 620, just the last 120 are read.
    const bool sameFile = m_consumed > 0 && quint64(info.st_dev) == m_device && quint64(info.st_ino) == m_inode
        && qint64(info.st_size) >= m_consumed;
    if (sameFile && qint64(info.st_size) == m_consumed)
        return true;
    if (!sameFile) {
        reset();
        m_device = quint64(info.st_dev);
        m_inode = quint64(info.st_ino);
    }
    // The failed read may have applied some lines already, so everything is dropped and the next
    // call starts from the header.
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
    bool changed = offset == 0;
    while (from < data.size()) {
        const qsizetype lineEnd = data.indexOf('\n', from);
        // A line still being written is read next time.
        if (lineEnd < 0)
            break;
        const QByteArrayView line(data.constData() + from, lineEnd - from);
        // A deletion moves the items behind it: their texts follow by identifier.
        QHash<QString, QByteArray> before;
        // Taken before applyLine changes the items. An item with the keyword "delete" also gets
        // here, which costs a copy but changes nothing.
        if (line.contains("\"delete\"")) {
            before.reserve(m_items.size());
            for (qsizetype i = 0; i < m_items.size(); ++i)
                before.insert(m_items.at(i).identifier, m_texts.at(i));
        }
        QString indexed;
        if (!SearchIndexFile::applyLine(line.toByteArray(), m_items, m_positions, &indexed))
            return false;
        if (!indexed.isEmpty()) {
            // m_texts runs parallel to m_items: a new item's position equals the size of m_texts,
            // a known one lies below it.
            const qsizetype position = m_positions.value(indexed);
            QByteArray texts = cleanedTexts(m_items.at(position));
            if (position == m_texts.size())
                m_texts.append(std::move(texts));
            else
                m_texts[position] = std::move(texts);
        } else {
            QList<QByteArray> texts;
            texts.reserve(m_items.size());
            for (const SearchIndexItem& item : std::as_const(m_items))
                texts.append(before.contains(item.identifier) ? before.value(item.identifier) : cleanedTexts(item));
            m_texts = std::move(texts);
        }
        changed = true;
        from = lineEnd + 1;
    }
    // Counts whole lines only. From offset 500 with 120 bytes read and the last line feed at 99,
    // 600 are consumed and the other 20 are read again next time.
    m_consumed = offset + from;
    if (changed)
        joinTexts();
    return true;
}

// In each run, starts holds the items' first bytes plus one closing offset, and items their
// positions in m_items. Texts of 5, 0 and 7 bytes give starts 0, 5, 5, 12.
void SearchIndexReader::joinTexts()
{
    m_runs.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        Run& run = m_runs[m_items.at(i).domain];
        run.starts.push_back(run.joined.size());
        run.items.push_back(i);
        run.joined += m_texts.at(i);
    }
    for (auto& [domain, run] : m_runs)
        run.starts.push_back(run.joined.size());
}

// Gives indexes into the run, ascending and without repeats; a cap of 0 or less means no bound.
std::vector<qsizetype> SearchIndexReader::Run::holding(QByteArrayView needle, qsizetype cap) const
{
    std::vector<qsizetype> found;
    qsizetype from = 0;
    const qsizetype end = joined.size();
    while (from < end && (cap <= 0 || qsizetype(found.size()) < cap)) {
        const qsizetype at = find(joined, needle, from, end);
        if (at < 0)
            break;
        // The last start not beyond the hit owns it. In starts 0, 5, 5, 12 a hit at 5 gives item
        // 2, passing over the empty item 1.
        const qsizetype item = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
        found.push_back(item);
        // The next item's texts: an item counts once.
        from = starts[size_t(item) + 1];
    }
    return found;
}

std::vector<qsizetype> SearchIndexReader::Run::holding(QByteArrayView needle, const std::vector<qsizetype>& among) const
{
    std::vector<qsizetype> found;
    for (const qsizetype item : among) {
        if (find(joined, needle, starts[size_t(item)], starts[size_t(item) + 1]) >= 0)
            found.push_back(item);
    }
    return found;
}

std::vector<qsizetype> SearchIndexReader::Run::matching(const SearchQuery& query, qsizetype cap) const
{
    // As searchTermsMatch: the words joined lie in one text, or each word lies in some text.
    const QByteArray compact = query.compact.toUtf8();
    // The cap is passed on for a single word alone; for several, the caller cuts the result.
    if (query.tokens.size() <= 1)
        return holding(compact, cap);
    std::vector<qsizetype> matched = holding(compact);
    // The rarest word first, found by looking for each with a growing bound on its items; the
    // others are then looked for among the few items it gives.
    std::vector<qsizetype> every;
    qsizetype rarest = -1;
    // One item more than the bound is asked for, which shows when a word is too common. With words
    // in 5000 and 900 items, both exceed 64; at 1024 the second is taken. A bound of 0 accepts the
    // first word whatever its count.
    for (const qsizetype bound : { qsizetype(64), qsizetype(1024), qsizetype(16384), qsizetype(0) }) {
        for (qsizetype i = 0; i < query.tokens.size() && rarest < 0; ++i) {
            std::vector<qsizetype> found = holding(query.tokens.at(i).toUtf8(), bound > 0 ? bound + 1 : 0);
            if (bound == 0 || qsizetype(found.size()) <= bound) {
                every = std::move(found);
                rarest = i;
            }
        }
        if (rarest >= 0)
            break;
    }
    // Each further word keeps just the items that hold it too.
    for (qsizetype i = 0; i < query.tokens.size() && !every.empty(); ++i) {
        if (i != rarest)
            every = holding(query.tokens.at(i).toUtf8(), every);
    }
    std::vector<qsizetype> both;
    both.reserve(matched.size() + every.size());
    // set_union needs both sides sorted, as holding leaves them, and lists an item found both ways
    // once.
    std::set_union(matched.begin(), matched.end(), every.begin(), every.end(), std::back_inserter(both));
    return both;
}

const SearchIndexItem* SearchIndexReader::item(const QString& identifier) const
{
    const auto found = m_positions.constFind(identifier);
    return found == m_positions.constEnd() ? nullptr : &m_items.at(*found);
}

QList<const SearchIndexItem*> SearchIndexReader::matching(const SearchQuery& query, const QString& domain, qsizetype limit) const
{
    std::vector<qsizetype> positions;
    for (const auto& [runDomain, run] : m_runs) {
        if (!domain.isEmpty() && runDomain != domain)
            continue;
        // The first `limit` of each run hold the first `limit` of all.
        for (const qsizetype item : run.matching(query, limit))
            positions.push_back(run.items[size_t(item)]);
    }
    // Runs are walked one after another, so positions must be sorted back into index order before
    // the cut. With a limit of 2, positions 0 and 3 from one run and 1 and 2 from another give 0
    // and 1.
    std::sort(positions.begin(), positions.end());
    if (limit > 0 && qsizetype(positions.size()) > limit)
        positions.resize(size_t(limit));
    QList<const SearchIndexItem*> found;
    found.reserve(qsizetype(positions.size()));
    for (const qsizetype position : positions)
        found.append(&m_items.at(position));
    return found;
}
