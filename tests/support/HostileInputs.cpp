// The hostile inputs and the readings that refuse them.
#include "HostileInputs.h"

#include "backup/BackupArchive.h"
#include "backup/BackupManifest.h"
#include "csv_import/CSVImportEngine.h"
#include "csv_import/ClientImporter.h"
#include "system_search/IntentsBusService.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <memory>
#include <optional>

#include <zlib.h>

namespace HostileInputs {

namespace {

// Little-endian, as ZIP stores its numbers. Bits above the sixteenth are dropped, so a name's
// length or the number of entries must stay below 65,536.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

// The low half goes first: 0x04034B50 comes out as the bytes 50 4B 03 04.
void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The compressed bytes of one entry, with the checksum and the length of the content before
// compression, which the ZIP headers state beside the compressed length.
struct Deflated
{
    QByteArray data;
    quint32 crc = 0;
    quint64 size = 0;
};

// Raw DEFLATE of head + piece × repeats + tail, fed piece by piece.
Deflated deflateEntry(const GeneratedEntry& entry)
{
    Deflated result;
    z_stream stream {};
    // Negative window bits make zlib leave out its own header and trailer; a ZIP entry holds the
    // bare DEFLATE stream.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    const auto feed = [&](const QByteArray& bytes, int flush) {
        // The checksum runs on from call to call, so that after the tail it covers the whole
        // content; zero is the start value of a CRC-32 in zlib.
        result.crc = quint32(crc32_z(result.crc, reinterpret_cast<const Bytef*>(bytes.constData()), size_t(bytes.size())));
        result.size += quint64(bytes.size());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        // A completely filled buffer may mean that zlib holds more output, so it is called again
        // until it leaves room. By then it has also taken all the input, and the next feed may
        // replace next_in.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            result.data.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(entry.head, Z_NO_FLUSH);
    // The piece in blocks of about a mebibyte: fewer rounds through zlib.
    const qint64 perBlock = std::max<qint64>(1, (1 << 20) / std::max<qsizetype>(1, entry.piece.size()));
    // A ten-byte piece gives blocks of 104,857 pieces; 50 repeats of it never fill one and go out
    // with the remainder below. An empty piece counts as one byte, which avoids a division by
    // zero, and a piece above a mebibyte makes a block by itself.
    const QByteArray block = entry.piece.repeated(qsizetype(perBlock));
    qint64 left = entry.repeats;
    for (; left >= perBlock; left -= perBlock)
        feed(block, Z_NO_FLUSH);
    feed(entry.piece.repeated(qsizetype(left)), Z_NO_FLUSH);
    // Fed even when the tail is empty, because Z_FINISH is what writes out the end of the stream.
    feed(entry.tail, Z_FINISH);
    deflateEnd(&stream);
    return result;
}

// Replaces a file of the same name. The path is returned whether or not the file could be opened,
// so a failed write shows later, when the case reads it.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// The creation time is fixed so that it does not change the archive from run to run. The path
// built here must match the name under which backupOfRecords stores the entity file.
QByteArray manifest(const QString& entity, qint64 count)
{
    BackupManifest value;
    value.createdAt = QDateTime(QDate(2026, 3, 5), QTime(13, 7, 9), Qt::UTC);
    value.appVersion = QStringLiteral("1.4");
    value.entities = { { entity, QStringLiteral("data/") + entity + QStringLiteral(".json"), count, {}, {} } };
    return value.toJson();
}

// Ends with a comma so that it can be repeated as it stands; lastRecord has none and closes the
// array that the entry's head opens.
const QByteArray record = R"({"attributes":{"lastName":"Müller"},"id":"00000000-0000-4000-8000-000000000001","relationships":{}},)";
const QByteArray lastRecord = R"({"attributes":{},"id":"00000000-0000-4000-8000-000000000002","relationships":{}}])";

// A backup whose one entity file holds `bytes` of valid JSON records, all of them listed unless
// `listed` says how many.
QByteArray backupOfRecords(qint64 bytes, std::optional<qint64> listed = std::nullopt)
{
    // The 1 is the opening bracket. Rounding down keeps the content within `bytes`: for 4096, with
    // records of 101 bytes and a last one of 81, it gives 39 repeats, so 4021 bytes and a listed
    // count of 40.
    const qint64 repeats = (bytes - lastRecord.size() - 1) / record.size();
    return zipArchive({ { "manifest.json", manifest(QStringLiteral("Client"), listed.value_or(repeats + 1)), {}, 0, {} },
        { "data/Client.json", "[", record, repeats, lastRecord } });
}

// Opening and reading the records are separate steps, and either may refuse; the first error ends
// the reading. An empty text means that the backup was accepted.
QString backupRefusal(const QString& path)
{
    Result<std::unique_ptr<BackupArchive>> archive = BackupArchive::open(path);
    if (!archive)
        return archive.error().description();
    Result<QHash<QString, QList<BackupRecord>>> records = (*archive)->readRecords();
    return records ? QString() : records.error().description();
}

// Empty when the load ends in anything but a LoadFailure, so an input that gets through does not
// match the text its case expects.
QString csvRefusal(const QByteArray& bytes)
{
    auto loaded = CSVImportEngine::load(bytes, ImportKind::clients, std::make_shared<ClientImporter>(ImportProfileInfo::fallback()));
    const auto* failure = std::get_if<CSVImportEngine::LoadFailure>(&loaded);
    return failure ? failure->message : QString();
}

// A bus daemon of its own with the intents service on one connection and a caller on another.
struct PrivateBus
{
    QProcess daemon;
    std::unique_ptr<QDBusConnection> service;
    std::unique_ptr<QDBusConnection> caller;
    std::unique_ptr<IntentsBusService> intents;

    void start()
    {
        // The service is created last, so its presence shows that an earlier call got through, and
        // preparing the case again starts no second daemon.
        if (intents)
            return;
        // Without forking, the daemon stays the child process that the destructor kills. It prints
        // its address to standard output, and that line is also the sign that it is listening.
        daemon.start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        // With no address within five seconds the connections stay null, and revenueRefusal
        // answers "no bus".
        if (!daemon.waitForReadyRead(5000))
            return;
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        // Two names give two separate connections, so the call really travels through the daemon
        // although both ends live in this process.
        service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("hostile-service")));
        caller = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("hostile-caller")));
        IntentsBusService::Hooks hooks;
        // The hooks stand in for a desktop: the session counts as unlocked and notifications go
        // nowhere.
        hooks.sessionLocked = [] { return false; };
        hooks.notify = [](const QString&) {};
        intents = std::make_unique<IntentsBusService>(IntentEnvironment {}, hooks);
        intents->registerOn(*service);
    }
    // Taken down from the inside out: the service before the connection it is registered on, both
    // connections before the daemon they talk to. Qt keeps named connections in a list of its own,
    // so they must also be disconnected by name.
    ~PrivateBus()
    {
        intents.reset();
        service.reset();
        caller.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("hostile-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("hostile-caller"));
        daemon.kill();
        daemon.waitForFinished();
    }

    // The error text of a call of Revenue with `argument`, waited for on the event loop.
    QString revenueRefusal(const QString& argument)
    {
        if (!caller)
            return QStringLiteral("no bus");
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(IntentsBusService::serviceName),
            QLatin1String(IntentsBusService::objectPath), QLatin1String(IntentsBusService::intentsInterface), QStringLiteral("Revenue"));
        call << argument;
        // The service answers from the same thread, so a blocking wait would keep it from running.
        // The event loop below serves both ends, and the timeout of ten seconds ends the wait with
        // an error if no reply comes.
        QDBusPendingCallWatcher watcher(caller->asyncCall(call, 10000));
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!watcher.isFinished())
            loop.exec();
        // A timeout or a lost connection also arrives here as an error with its own text; a call
        // that was answered normally gives an empty one.
        return watcher.isError() ? watcher.error().message() : QString();
    }
};

} // namespace

// Writes each entry's local header and data at once and gathers the central directory beside them,
// to be appended after the last entry. Sizes and offsets have 32 bits here, so the archive and
// each entry's content must stay below 4 GiB.
QByteArray zipArchive(const QList<GeneratedEntry>& entries)
{
    QByteArray out;
    QByteArray directory;
    for (const GeneratedEntry& entry : entries) {
        // Compressed before any header is written, since the local header in front of the data
        // already states the checksum and both sizes.
        const Deflated deflated = deflateEntry(entry);
        // Where the local header is about to start; the central header points back to it.
        const quint32 offset = quint32(out.size());
        // Both headers share most of their fields in the same order. One writer for the two keeps
        // them in agreement; the central one has an extra field near the front and five more
        // before the name.
        const auto header = [&](QByteArray& to, bool central) {
            put32(to, central ? 0x02014B50u : 0x04034B50u);
            if (central)
                put16(to, 20);
            put16(to, 20);
            put16(to, 0x0800);
            put16(to, 8);
            put16(to, 0);
            put16(to, 0x21);
            put32(to, deflated.crc);
            put32(to, quint32(deflated.data.size()));
            put32(to, quint32(deflated.size));
            put16(to, quint32(entry.name.size()));
            put16(to, 0);
            if (central) {
                put16(to, 0);
                put16(to, 0);
                put16(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to += entry.name;
        };
        header(out, false);
        out += deflated.data;
        header(directory, true);
    }
    // Taken before the directory is appended, as the closing record must give the position where
    // it begins.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054B50u);
    put16(out, 0);
    put16(out, 0);
    // The count appears twice, for this disk and for the whole archive, which are the same in an
    // archive of one part.
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

QList<Case> cases(const QString& folder)
{
    QList<Case> list;
    const QString tooLarge = QStringLiteral("zu groß");

    const QByteArray huge = backupOfRecords(255LL << 20);
    const QString hugePath = writeFile(folder, QStringLiteral("huge.twbackup"), huge);
    // The reading captures the path and not the bytes, so the archive need not stay in memory and
    // the file is opened when the case runs.
    list.append({ QStringLiteral("backup entity file"), QStringLiteral("255 MiB of valid records in 0.6 MB"), huge.size(),
        [hugePath] { return backupRefusal(hugePath); }, tooLarge });

    // Here the manifest's count is true: 1,245,833 records, the last one included.
    const QByteArray many = backupOfRecords(120LL << 20);
    const QString manyPath = writeFile(folder, QStringLiteral("many.twbackup"), many);
    list.append({ QStringLiteral("backup entity file"), QStringLiteral("120 MiB of small records, all listed"), many.size(),
        [manyPath] { return backupRefusal(manyPath); }, tooLarge });

    // The most records the memory limit lets a manifest list, and the file holding more: records are
    // read until the memory they take runs out, the most reading a backup can be made to do.
    const qint64 mostListed = BackupArchive::recordMemoryLimit / BackupArchive::recordMemory(BackupRecord(), 0);
    // The same content as before, but the manifest lists `mostListed` records instead of the true
    // number.
    const QByteArray understated = backupOfRecords(120LL << 20, mostListed);
    const QString understatedPath = writeFile(folder, QStringLiteral("understated.twbackup"), understated);
    list.append({ QStringLiteral("backup entity file"), QStringLiteral("120 MiB of records, fewer listed"), understated.size(),
        [understatedPath] { return backupRefusal(understatedPath); }, tooLarge });

    const QByteArray small = backupOfRecords(4096);
    // A ZIP ends with its directory and closing record, so keeping the first two thirds loses the
    // part a reader looks for first.
    const QString cutPath = writeFile(folder, QStringLiteral("cut.twbackup"), small.left(small.size() * 2 / 3));
    list.append({ QStringLiteral("ZIP"), QStringLiteral("a backup cut off in a download"), small.size() * 2 / 3,
        [cutPath] { return backupRefusal(cutPath); }, QStringLiteral("unvollständig") });

    // An entry that claims 1 GiB from 113 bytes of DEFLATE: no stream expands that far.
    QByteArray lying = zipArchive({ { "manifest.json", {}, "x", 1000, {} } });
    // The last central header is this entry's, the archive having just one. Its uncompressed size
    // follows 24 bytes of signature, versions, flags, method, time, date, checksum and compressed
    // size.
    const qsizetype sizeField = lying.lastIndexOf(QByteArray("\x50\x4B\x01\x02", 4)) + 24;
    // The highest byte of a little-endian number: 1000 (0x000003E8) becomes 0x400003E8, which is 1
    // GiB and 1000 bytes. The local header keeps the true size.
    lying[sizeField + 3] = char(0x40);
    const QString lyingPath = writeFile(folder, QStringLiteral("lying.twbackup"), lying);
    list.append({ QStringLiteral("ZIP"), QStringLiteral("an entry that claims 1 GiB"), lying.size(),
        [lyingPath] { return backupRefusal(lyingPath); }, QStringLiteral("keine Quorvel-Sicherung") });

    // A real ZIP with entry names as a workbook has them, kept in memory because the CSV reading
    // takes bytes and no path.
    const QByteArray workbook = zipArchive({ { "[Content_Types].xml", "<?xml version=\"1.0\"?><Types>", "<Default/>", 50, "</Types>" },
        { "xl/workbook.xml", "<workbook>", "<sheet/>", 10, "</workbook>" } });
    list.append({ QStringLiteral("CSV"), QStringLiteral("an .xlsx renamed to .csv"), workbook.size(),
        [workbook] { return csvRefusal(workbook); }, QStringLiteral("im Format CSV") });

    QByteArray binary(8 << 20, Qt::Uninitialized);
    // A fixed seed, so that each run gets the same bytes.
    QRandomGenerator random(7);
    // Filled in four-byte numbers; 8 MiB divides evenly into 2,097,152 of them, which leaves none
    // of the uninitialised buffer as it was.
    random.fillRange(reinterpret_cast<quint32*>(binary.data()), binary.size() / 4);
    list.append({ QStringLiteral("CSV"), QStringLiteral("8 MB of binary bytes"), binary.size(), [binary] { return csvRefusal(binary); },
        QStringLiteral("keine CSV-Datei") });

    // Shared by the case's reading and its preparation. The daemon lives until the last copy of
    // the case is gone and is stopped by the destructor then.
    auto bus = std::make_shared<PrivateBus>();
    const QString argument(1 << 20, QLatin1Char('x'));
    list.append({ QStringLiteral("D-Bus arguments"), QStringLiteral("a period of 1 MiB"), argument.size(),
        [bus, argument] { return bus->revenueRefusal(argument); },
        QStringLiteral("Das Argument \u201Eperiod\u201C ist zu lang: Ein Text darf höchstens 64 Zeichen haben."),
        [bus] { bus->start(); } });
    return list;
}

} // namespace HostileInputs
