// Values bound to a statement reach the store as the store keeps them, also when one statement is
// run row after row.
#include "store/SqliteConnection.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Each test gets its own database file in a temporary directory. The directory is declared before
// the connection, so the connection is destroyed first and the file is no longer in use when the
// directory is removed.
class SqliteStatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here ends the set-up and GoogleTest then skips the test body, so
        // connection() is not reached with a null pointer.
        ASSERT_TRUE(m_dir.isValid());
        auto opened = SqliteConnection::open(m_dir.filePath(QStringLiteral("statements.sqlite")), {});
        ASSERT_TRUE(opened.ok());
        m_connection = std::move(opened.value());
    }

    SqliteConnection &connection() { return *m_connection; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SqliteConnection> m_connection;
};

} // namespace

TEST_F(SqliteStatementTest, UuidsAreStoredAsUpperCaseTextWithoutBraces)
{
    const QUuid uuids[] = {
        QUuid::createUuid(),
        QUuid::fromString(QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff")),
        QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001")),
        QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9")),
        QUuid::fromString(QStringLiteral("80000000-0008-8000-8000-800000000000")),
    };
    // Both places name parameter 1, so one bind fills both columns; typeof tells a text from a
    // blob of the same bytes.
    auto statement = connection().prepare(QStringLiteral("SELECT ?1, typeof(?1)"));
    ASSERT_TRUE(statement.ok());
    for (const QUuid &uuid : uuids) {
        statement.value()->bind(1, QVariant::fromValue(uuid));
        ASSERT_EQ(statement.value()->step(), SQLITE_ROW);
        // QUuid writes lower-case digits, hence toUpper(): 0a1b2c3d-… has to come back as
        // 0A1B2C3D-….
        EXPECT_EQ(statement.value()->columnText(0), uuid.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_EQ(statement.value()->columnText(1), QStringLiteral("text"));
        // SQLite refuses a new binding on a statement that has been stepped and not reset, so the
        // next uuid depends on this.
        statement.value()->reset();
    }
}

TEST_F(SqliteStatementTest, TextsBoundRowAfterRowAreStoredEachAsGiven)
{
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE t (n INTEGER, a TEXT, b TEXT)")).ok());
    // Long after short and short after long in the same parameter, an empty text (not NULL), texts
    // beyond the kept buffer size, characters of several bytes and a pair of surrogates.
    const QString texts[][2] = {
        { QStringLiteral("Müller-Lüdenscheidt"), QStringLiteral("Straße 1") },
        { QStringLiteral("x"), QString() },
        { QString(5000, QChar(u'ä')), QStringLiteral("Grüße 😀") },
        { QStringLiteral("kurz"), QString(300, QLatin1Char('y')) },
        { QString(), QStringLiteral("€") },
    };
    auto insert = connection().prepare(QStringLiteral("INSERT INTO t (n, a, b) VALUES (?, ?, ?)"));
    ASSERT_TRUE(insert.ok());
    qint64 row = 0;
    for (const auto &pair : texts) {
        // Rows are numbered 1 to 5 in table order, which lets ORDER BY n read them back beside the
        // same pairs.
        insert.value()->bindInt64(1, ++row);
        insert.value()->bindText(2, pair[0]);
        // Column a goes through bindText and column b through a QVariant, so both ways of binding
        // meet long, short and empty texts.
        insert.value()->bind(3, QVariant(pair[1]));
        ASSERT_EQ(insert.value()->step(), SQLITE_DONE);
        insert.value()->reset();
    }
    auto read = connection().prepare(QStringLiteral("SELECT a, b, typeof(a), typeof(b) FROM t ORDER BY n"));
    ASSERT_TRUE(read.ok());
    for (const auto &pair : texts) {
        ASSERT_EQ(read.value()->step(), SQLITE_ROW);
        EXPECT_EQ(read.value()->columnText(0), pair[0]);
        EXPECT_EQ(read.value()->columnText(1), pair[1]);
        // A null QString equals an empty one, so the comparisons above would pass for a stored
        // NULL too; only the type, "null" instead of "text", would give it away.
        EXPECT_EQ(read.value()->columnText(2), QStringLiteral("text"));
        EXPECT_EQ(read.value()->columnText(3), QStringLiteral("text"));
    }
    EXPECT_EQ(read.value()->step(), SQLITE_DONE);
    read.value()->reset();
}

TEST_F(SqliteStatementTest, ASecondTextForAParameterBeforeTheRunReplacesTheFirst)
{
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE t (n INTEGER, a TEXT)")).ok());
    auto insert = connection().prepare(QStringLiteral("INSERT INTO t (n, a) VALUES (?, ?)"));
    ASSERT_TRUE(insert.ok());
    // Each first text is longer than its replacement, 15 characters against 7 and 6000 against 6,
    // so a remnant of it would show in the stored value.
    const QString firsts[] = { QStringLiteral("zuerst gebunden"), QString(6000, QChar(u'ö')) };
    const QString seconds[] = { QStringLiteral("ersetzt"), QStringLiteral("kürzer") };
    for (int i = 0; i < 2; ++i) {
        insert.value()->bindInt64(1, i);
        insert.value()->bindText(2, firsts[i]);
        // No step lies between the two binds: the row must hold this text alone.
        insert.value()->bindText(2, seconds[i]);
        ASSERT_EQ(insert.value()->step(), SQLITE_DONE);
        insert.value()->reset();
    }
    auto read = connection().prepare(QStringLiteral("SELECT a FROM t ORDER BY n"));
    ASSERT_TRUE(read.ok());
    for (const QString& expected : seconds) {
        ASSERT_EQ(read.value()->step(), SQLITE_ROW);
        EXPECT_EQ(read.value()->columnText(0), expected);
    }
    read.value()->reset();
}
