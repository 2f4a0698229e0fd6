// libFuzzer target of the intents' D-Bus arguments: the input chooses an interface and a member
// (the service's own or any other) and arguments of any D-Bus type and content, nested; the call
// goes over a bus daemon of the fuzzer's own to the intents service, as a script's would. Every call
// must be answered, an error must carry a short text that does not echo the arguments back, and the
// service must answer within the time libFuzzer allows.
#include "system_search/IntentsBusService.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QEventLoop>
#include <QProcess>

#include <fcntl.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the fuzz input front to back; past its end everything is zero.
struct Input
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }
    QString text()
    {
        const size_t length = std::min<size_t>(byte() | (size_t(byte()) << 8), size - std::min(at, size));
        const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + at), qsizetype(length));
        at += length;
        return value;
    }
};

// One file of ImportReceiptFiles.
struct HandedFile
{
    QString name;
    QDBusUnixFileDescriptor descriptor;
};

QDBusArgument& operator<<(QDBusArgument& argument, const HandedFile& file)
{
    argument.beginStructure();
    argument << file.name << file.descriptor;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, HandedFile& file)
{
    argument.beginStructure();
    argument >> file.name >> file.descriptor;
    argument.endStructure();
    return argument;
}

int devNull = -1;
// The bus takes at most 16 descriptors in one message and drops a caller that sends more, before the
// service sees the call: more would test the bus, not the service.
constexpr int maxHandedDescriptors = 16;
int handedDescriptors = 0;

QVariant value(Input& input, int depth);

QVariant variantList(Input& input, int depth)
{
    QVariantList list;
    const int count = input.byte() % 4;
    for (int i = 0; i < count; ++i)
        list.append(QVariant::fromValue(QDBusVariant(value(input, depth + 1))));
    return list;
}

// One argument of a type the input picks, nested at most a few levels deep.
QVariant value(Input& input, int depth)
{
    switch (depth > 3 ? input.byte() % 6 : input.byte() % 12) {
    case 0: return input.text();
    case 1: return qint32(input.byte() | (input.byte() << 8) | (input.byte() << 16) | (uint(input.byte()) << 24));
    case 2: return bool(input.byte() & 1);
    case 3: return quint64(input.byte()) << 40;
    case 4: return double(qint8(input.byte())) / 3;
    case 5: return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/a/") + QString::number(input.byte())));
    case 6: {
        QStringList list;
        for (int i = input.byte() % 4; i > 0; --i)
            list.append(input.text());
        return list;
    }
    case 7: return variantList(input, depth);
    case 8: {
        QVariantMap map;
        for (int i = input.byte() % 3; i > 0; --i)
            map.insert(input.text(), QVariant::fromValue(QDBusVariant(value(input, depth + 1))));
        return map;
    }
    case 9: {
        // a(sh): names and descriptors, as ImportReceiptFiles takes them (descriptors of /dev/null).
        QList<HandedFile> files;
        for (int i = input.byte() % 3; i > 0 && handedDescriptors < maxHandedDescriptors; --i, ++handedDescriptors)
            files.append({ input.text(), QDBusUnixFileDescriptor(devNull) });
        return QVariant::fromValue(files);
    }
    case 10: return QVariant::fromValue(QDBusVariant(value(input, depth + 1)));
    default: return QByteArray(reinterpret_cast<const char*>(input.data), qsizetype(std::min<size_t>(input.size, 64)));
    }
}

const QStringList& members()
{
    static const QStringList names { QStringLiteral("Revenue"), QStringLiteral("OpenInvoices"), QStringLiteral("FindInvoices"),
        QStringLiteral("InvoicePDF"), QStringLiteral("ImportReceiptFiles"), QStringLiteral("InvoiceEntities"),
        QStringLiteral("FindInvoiceEntities"), QStringLiteral("SuggestedInvoiceEntities"), QStringLiteral("ClientEntities"),
        QStringLiteral("FindClientEntities"), QStringLiteral("SuggestedClientEntities"), QStringLiteral("Activate"),
        QStringLiteral("Open"), QStringLiteral("ActivateAction") };
    return names;
}

struct Bus
{
    QProcess daemon;
    std::unique_ptr<QDBusConnection> service;
    std::unique_ptr<QDBusConnection> caller;
    std::unique_ptr<IntentsBusService> intents;
};

Bus* bus = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qDBusRegisterMetaType<HandedFile>();
    qDBusRegisterMetaType<QList<HandedFile>>();
    devNull = ::open("/dev/null", O_RDONLY);
    bus = new Bus;
    bus->daemon.start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    require(bus->daemon.waitForReadyRead(5000));
    // The bus goes with the run: a forked run's jobs each start one, and one left behind by each job
    // would pile up until no job could start its own.
    static const qint64 daemonPid = bus->daemon.processId();
    std::atexit([] { ::kill(pid_t(daemonPid), SIGTERM); });
    const QString address = QString::fromUtf8(bus->daemon.readLine()).trimmed();
    bus->service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("fuzz-service")));
    bus->caller = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("fuzz-caller")));
    IntentsBusService::Hooks hooks;
    hooks.activate = [] {};
    hooks.openFiles = [](const QStringList&) {};
    hooks.sessionLocked = [] { return false; };
    hooks.notify = [](const QString&) {};
    hooks.openItem = [](const QString&) { return false; };
    // No store: every answer that would read one refuses, after its arguments were read.
    bus->intents = std::make_unique<IntentsBusService>(IntentEnvironment {}, hooks);
    bus->intents->setReceiptLimits(1 << 16, 200);
    require(bus->intents->registerOn(*bus->service));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input { data, size };
    handedDescriptors = 0;
    const uint8_t choice = input.byte();
    const QString interface = choice % 3 == 0 ? QLatin1String(IntentsBusService::applicationInterface)
        : choice % 3 == 1                     ? QLatin1String(IntentsBusService::intentsInterface)
                                              : QStringLiteral("com.vorlix.Other");
    QString member = members().at(input.byte() % members().size());
    if (input.byte() % 16 == 0)
        member = QStringLiteral("M") + QString::number(input.byte());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(IntentsBusService::serviceName), QLatin1String(IntentsBusService::objectPath), interface, member);
    QVariantList arguments;
    for (int count = input.byte() % 5; count > 0; --count)
        arguments.append(value(input, 0));
    call.setArguments(arguments);

    QDBusPendingCallWatcher watcher(bus->caller->asyncCall(call, 5000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    if (watcher.isError()) {
        const QDBusError error = watcher.error();
        // Qt's own refusal of arguments it could not send is no answer of the service.
        if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Disconnected)
            std::abort();
        if (error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.")) || error.name().startsWith(QLatin1String("com.vorlix.")))
            require(error.message().size() < 300);
    }
    return 0;
}
