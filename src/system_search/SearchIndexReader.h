// Reads the desktop search index for the search provider and keeps it: once whole, then only the
// lines added since, and again whole when the file was replaced. The items' texts are kept cleaned
// for matching, joined in one run of UTF-8 per kind of item, so that a query folds only what was
// typed and finds its words with a few passes over a run.
#pragma once

#include "system_search/SearchIndexFile.h"
#include "system_search/SearchQuery.h"

#include <QByteArrayView>
#include <QHash>

#include <map>
#include <vector>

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
    // The joined texts of one domain's items, in index order.
    struct Run
    {
        QByteArray joined;
        // Where each item's texts begin, and one more at the end.
        std::vector<qsizetype> starts;
        // Each item's position in the index.
        std::vector<qsizetype> items;

        // The run's items whose texts hold the needle, at most `cap` when it is positive.
        std::vector<qsizetype> holding(QByteArrayView needle, qsizetype cap = 0) const;
        // Those of `among` whose texts hold the needle.
        std::vector<qsizetype> holding(QByteArrayView needle, const std::vector<qsizetype>& among) const;
        std::vector<qsizetype> matching(const SearchQuery& query, qsizetype cap) const;
    };

    void reset();
    bool readFrom(qint64 offset);
    void joinTexts();

    QString m_path;
    QList<SearchIndexItem> m_items;
    QHash<QString, qsizetype> m_positions;
    // The cleaned, non-empty texts of each item joined by a separator, in item order.
    QList<QByteArray> m_texts;
    std::map<QString, Run> m_runs;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_consumed = 0;
};
