// The feedback user identifier over a keyring that can be told to fail.
#include "PellaroTestSupport.h"

#include "Pellaro/UserIdentifier.h"

#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests the identifier source over a keyring held in memory. For a key it has not met, the source
// reads the keyring, creates and writes an identifier when none is found, and then answers from
// memory. A failed read is different from a missing entry: it gives an identifier for the time
// being and writes nothing. Reads answer after 20 ms and writes within the call, so callers have
// to wait for the first answer.
class MapKeyring : public IdentifierKeyring
{
public:
    QHash<QString, QString> entries;
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;

    void read(const QString& account, ReadDone done) override
    {
        // Counted at the call and not at the answer, so a second read started during the first
        // would show.
        ++reads;
        // Answers later, as a keyring that asks to be unlocked does.
        QTimer::singleShot(20, [this, account, done] {
            // Comes before the lookup, so a failing keyring hides even an entry it holds.
            if (failReads)
                done(ReadState::failed, {});
            else if (entries.contains(account))
                done(ReadState::found, entries.value(account));
            else
                done(ReadState::notFound, {});
        });
    }
    void write(const QString& account, const QString& value, WriteDone done) override
    {
        // A refused write leaves the map as it was and reports false.
        if (!failWrites)
            entries.insert(account, value);
        done(!failWrites);
    }
};

QString fetch(UserIdentifier& identifiers, const QString& key)
{
    // Has to live until the wait is over, since the answer is delivered on its behalf. A timeout
    // gives an empty string.
    QObject context;
    const auto answer = PellaroTest::await<QString>([&](auto done) { identifiers.identifier(key, &context, done); });
    return answer.value_or(QString());
}

TEST(UserIdentifierTest, CreatesAnUpperCaseUuidOnceAndStoresItUnderADigest)
{
    auto keyring = std::make_unique<MapKeyring>();
    // Taken before the move; it stays usable because the identifier source owns the keyring to the
    // end of the test.
    MapKeyring* entries = keyring.get();
    UserIdentifier identifiers(std::move(keyring));
    const QString key = QStringLiteral("secret-api-key");
    const QString id = fetch(identifiers, key);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")).match(id).hasMatch()) << id.toStdString();
    ASSERT_EQ(entries->entries.size(), 1);
    EXPECT_FALSE(entries->entries.constBegin().key().contains(key));
    EXPECT_EQ(entries->entries.constBegin().value(), id);
    EXPECT_EQ(fetch(identifiers, key), id);
    // The second fetch was answered from memory, without asking the keyring again.
    EXPECT_EQ(entries->reads, 1);
}

TEST(UserIdentifierTest, ConcurrentCallersShareOneRead)
{
    auto keyring = std::make_unique<MapKeyring>();
    MapKeyring* entries = keyring.get();
    UserIdentifier identifiers(std::move(keyring));
    QObject context;
    QStringList answers;
    // All three calls are made before the event loop runs, so the later two arrive while the first
    // read is still open.
    for (int i = 0; i < 3; ++i)
        identifiers.identifier(QStringLiteral("k"), &context, [&answers](const QString& id) { answers.append(id); });
    EXPECT_TRUE(answers.isEmpty()) << "the keyring read blocked the caller";
    ASSERT_TRUE(TestSupport::waitUntil([&answers] { return answers.size() == 3; }));
    EXPECT_EQ(answers.count(answers.front()), 3);
    EXPECT_EQ(entries->reads, 1);
}

TEST(UserIdentifierTest, AFailedReadNeverReplacesTheStoredIdentifier)
{
    auto keyring = std::make_unique<MapKeyring>();
    MapKeyring* entries = keyring.get();
    entries->entries.insert(UserIdentifier::account(QStringLiteral("k")), QStringLiteral("STORED-ID"));
    entries->failReads = true;
    UserIdentifier identifiers(std::move(keyring));
    const QString temporary = fetch(identifiers, QStringLiteral("k"));
    EXPECT_FALSE(temporary.isEmpty());
    EXPECT_NE(temporary, QStringLiteral("STORED-ID"));
    // Writes would succeed here, so the unchanged entry shows that the temporary identifier was
    // not saved.
    EXPECT_EQ(entries->entries.value(UserIdentifier::account(QStringLiteral("k"))), QStringLiteral("STORED-ID"));

    // The next start reads the user's own identifier again.
    auto again = std::make_unique<MapKeyring>();
    // The same entries in a keyring whose reads work stand for a new process.
    again->entries = entries->entries;
    UserIdentifier nextStart(std::move(again));
    EXPECT_EQ(fetch(nextStart, QStringLiteral("k")), QStringLiteral("STORED-ID"));
}

TEST(UserIdentifierTest, AFailedSaveKeepsTheIdentifierForThisProcess)
{
    auto keyring = std::make_unique<MapKeyring>();
    keyring->failWrites = true;
    UserIdentifier identifiers(std::move(keyring));
    const QString id = fetch(identifiers, QStringLiteral("k"));
    // The keyring is still empty, so another read would lead to a new UUID; the equal value must
    // come from memory.
    EXPECT_EQ(fetch(identifiers, QStringLiteral("k")), id);
    // Memory is kept per key, so another key does not get this identifier.
    EXPECT_NE(fetch(identifiers, QStringLiteral("other")), id);
}

} // namespace
