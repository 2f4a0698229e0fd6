// The desktop search index of this installation: one file in the user's data folder, readable and
// writable by the user alone, written only by the application and read by the search provider.
// The file is a journal of JSON lines: a header naming the format, then one line per indexed item
// and one per deletion, so that a batch appends its own lines instead of writing every item again.
// Emptying the index replaces the file by a bare header.
#pragma once

#include "system_search/DesktopSearchIndexer.h"

#include <QHash>

class SearchIndexFile : public SearchIndexWriter
{
public:
    // The index file in the user's data folder.
    static QString standardPath();

    // Opens the file at the path without reading its entries; a missing file is an empty index. A
    // last line cut short by an interrupted write is dropped, so that new lines follow whole ones.
    explicit SearchIndexFile(QString path);

    // Whether the file is one of this format (or did not exist yet) and its folder can take it. A
    // file of the earlier format (one JSON document) is emptied for a rebuild.
    bool isOpen() const { return m_isOpen; }
    // Whether opening emptied a file of the earlier format; its items come back with a rebuild.
    bool wasEmptied() const { return m_wasEmptied; }
    QString path() const { return m_path; }

    std::optional<QString> deleteAllItems() override;
    std::optional<QString> deleteItems(const QStringList &identifiers) override;
    std::optional<QString> indexItems(const QList<SearchIndexItem> &items) override;

    // The items stored at the path, nothing when it cannot be read.
    static std::optional<QList<SearchIndexItem>> read(const QString &path);

    // The format's header line, without its line end.
    static QByteArray headerLine();
    // Applies one journal line after the header to `items`, kept in index order with the position
    // of each identifier; false when the line is no journal entry. An indexed item's identifier goes
    // to `indexed`, which a deletion leaves empty.
    static bool applyLine(const QByteArray &line, QList<SearchIndexItem> &items, QHash<QString, qsizetype> &positions,
        QString *indexed = nullptr);

private:
    std::optional<QString> append(const QByteArray &lines);
    std::optional<QString> replaceWithHeader();

    QString m_path;
    bool m_isOpen = false;
    bool m_wasEmptied = false;
};

// The items whose title, description or keywords match the typed terms, in index order; nothing
// while the app lock is on.
QList<SearchIndexItem> matchingSearchItems(const QList<SearchIndexItem> &items, const QStringList &terms,
    bool appLockEnabled);
