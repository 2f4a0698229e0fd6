// Helpers of the catalog tests: store tables whose writes fail inside SQLite, and catalog items.
#pragma once

#include "model/CatalogItem.h"
#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

#include <gtest/gtest.h>

#include <optional>

namespace CatalogTestSupport {

// Makes every later write of that kind (UPDATE, INSERT or DELETE) to the entity's table fail, as a
// full or broken store would.
inline void failWritesTo(const QString& storePath, const QString& table, const QString& kind = QStringLiteral("UPDATE"))
{
    auto connection = SqliteConnection::open(storePath, {});
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(connection.value()
                    ->exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON \"%1\" BEGIN "
                                          "SELECT RAISE(ABORT, 'gesperrt'); END")
                               .arg(table, kind))
                    .ok());
}

struct ItemValues
{
    QString name;
    std::optional<QString> group = std::nullopt;
    QString unit = QStringLiteral("Stück");
    double price = 0;
    QString type = QStringLiteral("standard");
    std::optional<QString> articleNumber = std::nullopt;
    std::optional<QString> description = std::nullopt;
};

inline CatalogItem* addItem(ObjectContext& context, const ItemValues& values)
{
    auto* item = context.insert<CatalogItem>();
    item->setName(values.name);
    item->setGroupName(values.group);
    item->setUnit(values.unit);
    item->setUnitPrice(values.price);
    item->setItemType(values.type);
    item->setArticleNumber(values.articleNumber);
    item->setItemDescription(values.description);
    return item;
}

} // namespace CatalogTestSupport
