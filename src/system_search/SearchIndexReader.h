// Reads the desktop search index for the search provider and keeps it: once whole, then only the
// lines added since, and again whole when the file was replaced. Each item keeps its texts cleaned
// for matching, so that a query folds only what was typed.
#pragma once

#include "system_search/SearchIndexFile.h"
#include "system_search/SearchQuery.h"

#include <QHash>

class SearchIndexReader
{
public:
    explicit SearchIndexReader(QString path);

    // Takes in what changed in the file since the last call; false when it cannot be read (the
    // index is then empty).
    bool refresh();

    const QList<SearchIndexItem>& items() const { return m_items; }
    const SearchIndexItem* item(const QString& identifier) const;

    // The items of the domain ("invoice", "client", or any when empty) whose title, description or
    // keywords match the query, in index order, at most `limit` when it is positive.
    QList<const SearchIndexItem*> matching(const SearchQuery& query, const QString& domain = {}, qsizetype limit = 0) const;

private:
    void reset();
    bool readFrom(qint64 offset);

    QString m_path;
    QList<SearchIndexItem> m_items;
    QHash<QString, qsizetype> m_positions;
    // The cleaned, non-empty texts of each item, by identifier.
    QHash<QString, QStringList> m_cleaned;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_consumed = 0;
};
