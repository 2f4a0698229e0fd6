/*
 * Writes the search index as a journal and replays it into items. Opening checks the header and
 * cuts a torn tail, so that later batches can simply go behind the last whole line. Replaying runs
 * each line through applyLine, which keeps the item list and the map of positions in step;
 * SearchIndexReader uses the same method. The writing methods return an error text, or nothing on
 * success.
 */
#include "system_search/SearchIndexFile.h"

#include "system_search/SearchQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

namespace {

// Part of the header, which must match byte for byte. After a raise, files with the former header
// neither open nor read unless the constructor also learns to empty them.
constexpr int formatVersion = 2;

// Compact JSON escapes a line feed inside a text, so the only raw one ends the line, which
// splitting the journal relies on.
QByteArray itemLine(const SearchIndexItem &item)
{
    QJsonObject object {
        { QStringLiteral("id"), item.identifier },
        { QStringLiteral("domain"), item.domain },
        { QStringLiteral("title"), item.title },
        { QStringLiteral("description"), item.description },
        { QStringLiteral("keywords"), QJsonArray::fromStringList(item.keywords) },
    };
    if (item.contentDate.isValid())
        object.insert(QStringLiteral("date"), item.contentDate.toString(Qt::ISODate));
    if (item.dueDate.isValid())
        object.insert(QStringLiteral("dueDate"), item.dueDate.toString(Qt::ISODate));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

SearchIndexItem fromJson(const QJsonObject &object)
{
    SearchIndexItem item;
    item.identifier = object.value(QStringLiteral("id")).toString();
    item.domain = object.value(QStringLiteral("domain")).toString();
    item.title = object.value(QStringLiteral("title")).toString();
    item.description = object.value(QStringLiteral("description")).toString();
    const QJsonArray keywords = object.value(QStringLiteral("keywords")).toArray();
    item.keywords.reserve(keywords.size());
    for (const QJsonValue &keyword : keywords)
        item.keywords.append(keyword.toString());
    item.contentDate = QDate::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate);
    item.dueDate = QDate::fromString(object.value(QStringLiteral("dueDate")).toString(), Qt::ISODate);
    return item;
}

} // namespace

QString SearchIndexFile::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/search-index.json");
}

QByteArray SearchIndexFile::headerLine()
{
    return QByteArrayLiteral("{\"format\":\"tallwick-search-index\",\"version\":") + QByteArray::number(formatVersion) + '}';
}

SearchIndexFile::SearchIndexFile(QString path)
    : m_path(std::move(path))
{
    // For a missing file just the folder is made; the first write creates the file with its
    // header.
    if (!QFileInfo::exists(m_path)) {
        m_isOpen = QDir().mkpath(QFileInfo(m_path).absolutePath());
        return;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    const QByteArray header = headerLine() + '\n';
    const QByteArray start = file.read(header.size());
    // A file shorter than the header fails here too. Apart from the earlier format, such a file is
    // left as it is and the object stays not open.
    if (start != header) {
        // The earlier format held every item in one document, rewritten with each change.
        if (start.startsWith("{\"items\":") || start.startsWith("{\"version\":1,")) {
            file.close();
            m_isOpen = !replaceWithHeader();
            m_wasEmptied = m_isOpen;
        }
        return;
    }
    // The tail back to the last whole line.
    qint64 end = file.size();
    constexpr qint64 chunk = 4096;
    // Searches backwards for the last line feed. With 10000 bytes and that line feed at offset
    // 5000, the chunk from 5904 has none; the next starts at 1808, finds it at 3192 and sets end
    // to 5001. If no entry is whole, end falls to the header's size.
    while (end > header.size()) {
        const qint64 from = std::max<qint64>(header.size(), end - chunk);
        if (!file.seek(from))
            return;
        const QByteArray tail = file.read(end - from);
        const qsizetype lineEnd = tail.lastIndexOf('\n');
        if (lineEnd >= 0) {
            end = from + lineEnd + 1;
            break;
        }
        end = from;
    }
    if (end < file.size() && !file.resize(end))
        return;
    m_isOpen = true;
}

bool SearchIndexFile::applyLine(const QByteArray &line, QList<SearchIndexItem> &items, QHash<QString, qsizetype> &positions,
    QString *indexed)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    if (const QJsonValue deleted = object.value(QStringLiteral("delete")); deleted.isArray()) {
        // Positions are collected before anything moves. Unknown identifiers are passed over, and
        // one named twice counts once.
        QSet<qsizetype> gone;
        for (const QJsonValue &identifier : deleted.toArray()) {
            if (const auto found = positions.constFind(identifier.toString()); found != positions.constEnd())
                gone.insert(*found);
        }
        if (gone.isEmpty())
            return true;
        QList<SearchIndexItem> kept;
        kept.reserve(items.size() - gone.size());
        positions.clear();
        // Rebuilds list and map together: deleting B from A, B, C leaves A at 0 and C at 1. The
        // identifier is copied into the map before its item is moved away.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (gone.contains(i))
                continue;
            positions.insert(items.at(i).identifier, kept.size());
            kept.append(std::move(items[i]));
        }
        items = std::move(kept);
        return true;
    }
    if (!object.value(QStringLiteral("id")).isString())
        return false;
    SearchIndexItem item = fromJson(object);
    if (indexed)
        *indexed = item.identifier;
    // An identifier indexed again replaces its item in place, so A, B, A gives the order A, B with
    // the newer A.
    if (const auto found = positions.constFind(item.identifier); found != positions.constEnd()) {
        items[*found] = std::move(item);
    } else {
        positions.insert(item.identifier, items.size());
        items.append(std::move(item));
    }
    return true;
}

// A header alone gives an empty list, which differs from nothing. One whole line that is no entry
// makes the entire read fail.
std::optional<QList<SearchIndexItem>> SearchIndexFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    qsizetype lineEnd = data.indexOf('\n');
    if (lineEnd < 0 || data.left(lineEnd) != headerLine())
        return std::nullopt;
    QList<SearchIndexItem> items;
    QHash<QString, qsizetype> positions;
    for (qsizetype from = lineEnd + 1; from < data.size(); from = lineEnd + 1) {
        lineEnd = data.indexOf('\n', from);
        // A last line without its end was cut short while written: the entries before it stand.
        if (lineEnd < 0)
            break;
        if (!applyLine(data.mid(from, lineEnd - from), items, positions))
            return std::nullopt;
    }
    return items;
}

std::optional<QString> SearchIndexFile::deleteAllItems()
{
    return replaceWithHeader();
}

std::optional<QString> SearchIndexFile::deleteItems(const QStringList &identifiers)
{
    if (identifiers.isEmpty())
        return std::nullopt;
    return append(QJsonDocument(QJsonObject { { QStringLiteral("delete"), QJsonArray::fromStringList(identifiers) } })
                      .toJson(QJsonDocument::Compact)
        + '\n');
}

// All lines go out in one append. An empty batch still gets there, and so recreates a missing
// file.
std::optional<QString> SearchIndexFile::indexItems(const QList<SearchIndexItem> &items)
{
    QByteArray lines;
    for (const SearchIndexItem &item : items)
        lines += itemLine(item);
    return append(lines);
}

// QSaveFile renames the new file into place on commit, so a reader finds either the old journal or
// the complete header; without a commit the old file stays.
std::optional<QString> SearchIndexFile::replaceWithHeader()
{
    const QByteArray data = headerLine() + '\n';
    QSaveFile file(m_path);
    // The new file is private to the user from its first byte on.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> SearchIndexFile::append(const QByteArray &lines)
{
    // A file removed from outside starts anew; the next rebuild fills it again.
    if (!QFileInfo::exists(m_path)) {
        // Must come before the append below, which would otherwise create a file without a header,
        // and reading refuses that.
        if (const auto error = replaceWithHeader())
            return error;
    }
    if (lines.isEmpty())
        return std::nullopt;
    QFile file(m_path);
    // The flush hands Qt's buffer to the system, so that a full disk is reported here and not lost
    // when the file closes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(lines) != lines.size() || !file.flush())
        return file.errorString();
    return std::nullopt;
}

QList<SearchIndexItem> matchingSearchItems(const QList<SearchIndexItem> &items, const QStringList &terms,
    bool appLockEnabled)
{
    if (appLockEnabled)
        return {};
    // The terms are normalised as one query, "red" and "car" as "red car"; if that gives no query,
    // nothing matches.
    const std::optional<SearchQuery> query = normalizedSearchQuery(terms.join(QLatin1Char(' ')));
    if (!query)
        return {};
    QList<SearchIndexItem> found;
    for (const SearchIndexItem &item : items) {
        QStringList texts { item.title, item.description };
        texts.append(item.keywords);
        if (searchTermsMatch(texts, *query))
            found.append(item);
    }
    return found;
}
