// Helpers of the catalog tests: a store table whose writes fail inside SQLite.
#pragma once

#include "store/SqliteConnection.h"

#include <gtest/gtest.h>

namespace CatalogTestSupport {

// Makes every later update of the entity's table fail, as a full or broken store would.
inline void failWritesTo(const QString& storePath, const QString& table)
{
    auto connection = SqliteConnection::open(storePath, {});
    ASSERT_TRUE(connection.ok());
    ASSERT_TRUE(connection.value()
                    ->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON \"%1\" BEGIN "
                                          "SELECT RAISE(ABORT, 'gesperrt'); END")
                               .arg(table))
                    .ok());
}

} // namespace CatalogTestSupport
