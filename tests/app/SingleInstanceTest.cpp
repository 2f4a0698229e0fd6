// One running application per user session and display: a later start hands its files to the
// running one and ends only once that one confirmed them; a start on another display or session, or
// one that finds only a stale or hanging channel, goes on as the first.
#include "TestSupport.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// A later start in a process of its own: its claim blocks while it waits for the answer.
std::future<bool> startLater(const QString& socket, const QStringList& files)
{
    return std::async(std::launch::async, [socket, files] {
        SingleInstance later(socket);
        return later.claim(files);
    });
}

bool isReady(const std::future<bool>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

TEST(SingleInstance, ALaterStartHandsItsFilesOverAndEndsOnlyOnceTheyAreConfirmed)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("instance.socket"));
    SingleInstance first(socket);
    ASSERT_TRUE(first.claim({}));
    ASSERT_TRUE(first.isListening());
    QList<QStringList> received;
    std::future<bool> later
        = startLater(socket, { QStringLiteral("/tmp/Beleg.pdf"), QStringLiteral("relative/Sicherung.twbackup") });
    // When the first has the files, it has not confirmed them yet: the later start is still waiting.
    bool waitedForTheConfirmation = false;
    QObject::connect(&first, &SingleInstance::filesReceived, [&](const QStringList& files) {
        if (received.isEmpty())
            waitedForTheConfirmation = !isReady(later);
        received.append(files);
    });

    ASSERT_TRUE(TestSupport::waitUntil([&] { return isReady(later); }, 3000));
    EXPECT_FALSE(later.get()) << "handed over: the later start ends";
    EXPECT_TRUE(waitedForTheConfirmation);
    ASSERT_EQ(received.size(), 1);
    ASSERT_EQ(received.first().size(), 2);
    EXPECT_EQ(received.first().first(), QStringLiteral("/tmp/Beleg.pdf"));
    // Relative arguments are resolved where the later start ran.
    EXPECT_EQ(received.first().last(), QDir::currentPath() + QStringLiteral("/relative/Sicherung.twbackup"));

    // A start without files is handed over too: the running one brings its window forward.
    std::future<bool> plain = startLater(socket, {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return isReady(plain); }, 3000));
    EXPECT_FALSE(plain.get());
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(received.last().isEmpty());
}

TEST(SingleInstance, AStaleSocketDoesNotKeepTheFirstStartOut)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("instance.socket"));
    {
        SingleInstance ended(socket);
        ASSERT_TRUE(ended.claim({}));
    }
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance next(socket);
    EXPECT_TRUE(next.claim({}));
    EXPECT_TRUE(next.isListening());
}

TEST(SingleInstance, AnInstanceThatDoesNotAnswerInTimeIsReplaced)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("instance.socket"));
    // Accepts connections (the system does that for it) but never answers, like a hanging process.
    QLocalServer hanging;
    ASSERT_TRUE(hanging.listen(socket));

    SingleInstance next(socket);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(next.claim({ QStringLiteral("/tmp/Beleg.pdf") }));
    EXPECT_GE(clock.elapsed(), SingleInstance::answerTimeoutMs - 50);
    EXPECT_LT(clock.elapsed(), SingleInstance::answerTimeoutMs + 1500);
    ASSERT_TRUE(next.isListening());

    // The channel is now the new instance's: the start after it is handed over there.
    QList<QStringList> received;
    QObject::connect(&next, &SingleInstance::filesReceived, [&](const QStringList& files) { received.append(files); });
    std::future<bool> later = startLater(socket, { QStringLiteral("/tmp/Zweiter.pdf") });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return isReady(later); }, 3000));
    EXPECT_FALSE(later.get());
    EXPECT_EQ(received, QList<QStringList> { { QStringLiteral("/tmp/Zweiter.pdf") } });
}

TEST(SingleInstance, AnUnreadableMessageIsNotConfirmed)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("instance.socket"));
    SingleInstance first(socket);
    ASSERT_TRUE(first.claim({}));
    int received = 0;
    QObject::connect(&first, &SingleInstance::filesReceived, [&] { ++received; });

    auto reply = std::async(std::launch::async, [socket] {
        QLocalSocket client;
        client.connectToServer(socket);
        if (!client.waitForConnected(1000))
            return QByteArray("no connection");
        client.write("[\"relative.pdf\"]\n");
        client.flush();
        QByteArray answer;
        while (client.waitForReadyRead(2000))
            answer += client.readAll();
        return answer;
    });
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 4000));
    EXPECT_EQ(reply.get(), QByteArray());
    EXPECT_EQ(received, 0);
}

TEST(SingleInstance, TheChannelTellsUsersSessionsDisplaysAndPlatformsApart)
{
    QProcessEnvironment base;
    base.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("3"));
    base.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    base.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    base.insert(QStringLiteral("HOME"), QStringLiteral("/home/a"));
    const QString name = SingleInstance::serverFileName(base, QStringLiteral("xcb"));
    EXPECT_TRUE(name.startsWith(QStringLiteral("com.vorlix.Tallwick-")));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".socket")));

    // What does not tell sessions apart does not change the channel.
    QProcessEnvironment unrelated = base;
    unrelated.insert(QStringLiteral("HOME"), QStringLiteral("/elsewhere"));
    EXPECT_EQ(SingleInstance::serverFileName(unrelated, QStringLiteral("xcb")), name);

    struct Case
    {
        const char* variable;
        const char* value; // nullptr: unset
    };
    const Case cases[] = {
        { "XDG_SESSION_ID", "4" },
        { "XDG_SESSION_ID", nullptr },
        { "DISPLAY", ":99" }, // Xvfb
        { "DISPLAY", nullptr },
        { "WAYLAND_DISPLAY", "wayland-1" },
        { "WAYLAND_DISPLAY", nullptr },
    };
    for (const Case& c : cases) {
        QProcessEnvironment other = base;
        if (c.value)
            other.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
        else
            other.remove(QString::fromLatin1(c.variable));
        EXPECT_NE(SingleInstance::serverFileName(other, QStringLiteral("xcb")), name)
            << c.variable << '=' << (c.value ? c.value : "(unset)");
    }
    EXPECT_NE(SingleInstance::serverFileName(base, QStringLiteral("offscreen")), name);
}

TEST(SingleInstance, MessagesOtherThanAListOfAbsolutePathsAreRefused)
{
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode({ QStringLiteral("/a/b.pdf") })),
        QStringList { QStringLiteral("/a/b.pdf") });
    EXPECT_EQ(SingleInstance::decode("[]"), QStringList {});
    EXPECT_FALSE(SingleInstance::decode("[\"relative.pdf\"]"));
    EXPECT_FALSE(SingleInstance::decode("[1]"));
    EXPECT_FALSE(SingleInstance::decode("{\"a\":1}"));
    EXPECT_FALSE(SingleInstance::decode("not json"));
    EXPECT_EQ(SingleInstance::decode("[\"/a/../b.pdf\"]"), QStringList { QStringLiteral("/b.pdf") });
}
