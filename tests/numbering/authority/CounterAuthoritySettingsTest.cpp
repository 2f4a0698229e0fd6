// Attaching and detaching the shared counter database: what is kept where, and the authority built
// from it.
#include "MapSecretStore.h"
#include "PostgresTestServer.h"

#include "numbering/authority/CounterAuthoritySettings.h"

#include "store/UserDefaults.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CounterAuthoritySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TALLWICK_REQUIRE_POSTGRES(m_server);
    }
    std::optional<QString> attach(const CounterDatabase& database, const QString& password)
    {
        std::optional<std::optional<QString>> result;
        m_settings.attach(database, password, [&](std::optional<QString> failure) { result = failure; });
        EXPECT_TRUE(result.has_value());
        return result.value_or(QStringLiteral("no answer"));
    }
    QByteArray defaultsFile()
    {
        m_defaults.sync();
        QFile file(m_folder.filePath(QStringLiteral("defaults.plist")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PostgresTestServer* m_server = nullptr;
    QTemporaryDir m_folder;
    UserDefaults m_defaults { m_folder.filePath(QStringLiteral("defaults.plist")) };
    MapSecretStore m_secrets;
    CounterAuthoritySettings m_settings { m_defaults, m_secrets };
};

TEST_F(CounterAuthoritySettingsTest, AttachedDatabaseKeepsItsPasswordOnlyInTheSecretStore)
{
    EXPECT_FALSE(m_settings.isAttached());
    ASSERT_EQ(attach(m_server->database(), m_server->password()), std::nullopt);
    EXPECT_TRUE(m_settings.isAttached());
    EXPECT_EQ(m_settings.database().port, m_server->database().port);
    EXPECT_EQ(m_secrets.secrets.size(), 1);
    EXPECT_EQ(m_secrets.secrets.cbegin().value(), m_server->password());
    const QByteArray stored = defaultsFile();
    EXPECT_TRUE(stored.contains("127.0.0.1"));
    EXPECT_FALSE(stored.contains(m_server->password().toUtf8()));

    std::shared_ptr<CasNumberAuthority> authority;
    m_settings.makeAuthority([&](auto made, const QString&) { authority = made; });
    ASSERT_TRUE(authority);
    const auto first = authority->claimNext(QStringLiteral("settingsTest"), 2025, 0, {});
    ASSERT_TRUE(std::holds_alternative<qint64>(first));
    EXPECT_EQ(std::get<qint64>(authority->claimNext(QStringLiteral("settingsTest"), 2025, 0, {})),
        std::get<qint64>(first) + 1);

    bool detached = false;
    m_settings.detach([&](std::optional<QString> failure) { detached = !failure; });
    EXPECT_TRUE(detached);
    EXPECT_FALSE(m_settings.isAttached());
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
    m_settings.makeAuthority([&](auto made, const QString&) { authority = made; });
    EXPECT_FALSE(authority);
}

TEST_F(CounterAuthoritySettingsTest, FailedAttachKeepsNothing)
{
    EXPECT_NE(attach(m_server->database(), QStringLiteral("falsch")), std::nullopt);
    CounterDatabase closed = m_server->database();
    closed.port = 1;
    EXPECT_NE(attach(closed, m_server->password()), std::nullopt);
    m_secrets.reachable = false;
    EXPECT_NE(attach(m_server->database(), m_server->password()), std::nullopt);
    EXPECT_FALSE(m_settings.isAttached());
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
    EXPECT_FALSE(defaultsFile().contains(m_server->password().toUtf8()));
}

TEST_F(CounterAuthoritySettingsTest, MissingPasswordGivesNoAuthorityAndSaysWhy)
{
    ASSERT_EQ(attach(m_server->database(), m_server->password()), std::nullopt);
    m_secrets.secrets.clear();
    std::shared_ptr<CasNumberAuthority> authority;
    QString why;
    m_settings.makeAuthority([&](auto made, const QString& failure) {
        authority = made;
        why = failure;
    });
    EXPECT_FALSE(authority);
    EXPECT_FALSE(why.isEmpty());
}

}
