// The lookup of the system's own document texts with its fallbacks.
#include "numbering/vocabulary/DocumentTextTable.h"

#include <QMutexLocker>

namespace {

// Finds a document text by key and language through a hash that maps the key to its position in
// the entry list. Where the language has no text of its own, Dutch falls back to English and the
// other languages to the key. Dutch misses are collected under a mutex, because the const lookup
// still writes to that set.
const char16_t* column(const DocumentTextTable::Entry& entry, DocumentLanguage language)
{
    switch (language) {
    case DocumentLanguage::german:
        return entry.de;
    case DocumentLanguage::english:
        return entry.en;
    case DocumentLanguage::french:
        return entry.fr;
    case DocumentLanguage::polish:
        return entry.pl;
    case DocumentLanguage::dutch:
        return entry.nl;
    }
    return entry.de;
}

QString ownText(const char16_t* value)
{
    return value && *value ? QString::fromUtf16(value) : QString();
}

} // namespace

DocumentTextTable::DocumentTextTable(QList<Entry> entries)
    : m_entries(std::move(entries))
{
    // Inserting a key again replaces its position, so of two entries with the same key the later
    // one answers.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index.insert(QString::fromUtf16(m_entries.at(i).key), i);
}

const DocumentTextTable& DocumentTextTable::shared()
{
    static const DocumentTextTable table(builtInEntries() + pageEntries() + bodyEntries() + followUpEntries());
    return table;
}

QString DocumentTextTable::text(const QString& key, DocumentLanguage language) const
{
    const auto it = m_index.constFind(key);
    const QString own = it == m_index.cend() ? QString() : ownText(column(m_entries.at(*it), language));
    if (!own.isEmpty())
        return own;
    if (language == DocumentLanguage::dutch) {
        {
            QMutexLocker locker(&m_missingLock);
            m_missingDutch.insert(key);
        }
        // The inner block has released the lock by now. The second call asks for English, so it
        // cannot come back to this branch.
        return text(key, DocumentLanguage::english);
    }
    return key;
}

QSet<QString> DocumentTextTable::missingDutchKeys() const
{
    QMutexLocker locker(&m_missingLock);
    return m_missingDutch;
}
