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
#include <QStandardPaths>

namespace {

constexpr int formatVersion = 1;

QJsonObject toJson(const SearchIndexItem &item)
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
    return object;
}

SearchIndexItem fromJson(const QJsonObject &object)
{
    SearchIndexItem item;
    item.identifier = object.value(QStringLiteral("id")).toString();
    item.domain = object.value(QStringLiteral("domain")).toString();
    item.title = object.value(QStringLiteral("title")).toString();
    item.description = object.value(QStringLiteral("description")).toString();
    for (const QJsonValue &keyword : object.value(QStringLiteral("keywords")).toArray())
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

SearchIndexFile::SearchIndexFile(QString path)
    : m_path(std::move(path))
{
    if (!QFileInfo::exists(m_path)) {
        m_isOpen = QDir().mkpath(QFileInfo(m_path).absolutePath());
        return;
    }
    const auto stored = read(m_path);
    if (!stored)
        return;
    for (const SearchIndexItem &item : *stored)
        m_items.insert(item.identifier, item);
    m_isOpen = true;
}

std::optional<QList<SearchIndexItem>> SearchIndexFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || document.object().value(QStringLiteral("version")).toInt() != formatVersion)
        return std::nullopt;
    QList<SearchIndexItem> items;
    for (const QJsonValue &value : document.object().value(QStringLiteral("items")).toArray())
        items.append(fromJson(value.toObject()));
    return items;
}

std::optional<QString> SearchIndexFile::deleteAllItems()
{
    m_items.clear();
    return write();
}

std::optional<QString> SearchIndexFile::deleteItems(const QStringList &identifiers)
{
    for (const QString &identifier : identifiers)
        m_items.remove(identifier);
    return write();
}

std::optional<QString> SearchIndexFile::indexItems(const QList<SearchIndexItem> &items)
{
    for (const SearchIndexItem &item : items)
        m_items.insert(item.identifier, item);
    return write();
}

std::optional<QString> SearchIndexFile::write()
{
    QJsonArray items;
    for (const SearchIndexItem &item : std::as_const(m_items))
        items.append(toJson(item));
    const QByteArray data = QJsonDocument(QJsonObject {
        { QStringLiteral("version"), formatVersion },
        { QStringLiteral("items"), items },
    }).toJson(QJsonDocument::Compact);

    QSaveFile file(m_path);
    // The new file is private to the user from its first byte on.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(data) != data.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

QList<SearchIndexItem> matchingSearchItems(const QList<SearchIndexItem> &items, const QStringList &terms,
    bool appLockEnabled)
{
    if (appLockEnabled)
        return {};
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
