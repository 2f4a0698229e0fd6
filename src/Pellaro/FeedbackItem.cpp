// The wire records: reading items, writing requests, the date rule and the installation facts.
#include "Pellaro/FeedbackItem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimeZone>

#include <sys/utsname.h>

#include <cmath>

namespace FeedbackWire {

// Translates feedback records between JSON and their C++ types, and gathers facts about the
// installation to go with a new entry. Reading is strict: FeedbackItem::fromJson calls the read
// helpers in turn, and the first one that fails leaves its reason through fail and ends the item
// with nullopt. Writing leaves out optional fields that are not set. Dates are held as seconds
// since 1970 in UTC and cross the wire through parseDate and formatDate.
QString kindValue(FeedbackKind kind)
{
    return kind == FeedbackKind::bug ? QStringLiteral("bug") : QStringLiteral("wish");
}

// Matches exactly, including case. There is no fallback value as there is for a status, so
// fromJson rejects an item of another kind.
std::optional<FeedbackKind> kindFromValue(const QString& value)
{
    if (value == QLatin1String("wish"))
        return FeedbackKind::wish;
    if (value == QLatin1String("bug"))
        return FeedbackKind::bug;
    return std::nullopt;
}

QString statusValue(FeedbackStatus status)
{
    switch (status) {
    case FeedbackStatus::pending:
        return QStringLiteral("pending");
    case FeedbackStatus::open:
        return QStringLiteral("open");
    case FeedbackStatus::planned:
        return QStringLiteral("planned");
    case FeedbackStatus::inProgress:
        return QStringLiteral("in_progress");
    case FeedbackStatus::done:
        return QStringLiteral("done");
    case FeedbackStatus::declined:
        return QStringLiteral("declined");
    case FeedbackStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Searches by running statusValue over the list, so both directions share one spelling. A new
// status has to be added to this list too, or it is read as unknown. The text of an unrecognised
// status is not kept.
FeedbackStatus statusFromValue(const QString& value)
{
    for (FeedbackStatus status : { FeedbackStatus::pending, FeedbackStatus::open, FeedbackStatus::planned,
             FeedbackStatus::inProgress, FeedbackStatus::done, FeedbackStatus::declined }) {
        if (statusValue(status) == value)
            return status;
    }
    return FeedbackStatus::unknown;
}

// Gives seconds since 1970, or nullopt for text that does not fit. For example,
// 1970-01-01T01:00:00.5+0100 is 3600 seconds by its own clock, less 3600 for the offset, plus the
// fraction: 0.5.
std::optional<double> parseDate(const QString& text)
{
    // Date, "T", time, optional fraction, then Z or an offset (the server writes +0100; +01:00 is
    // read as well).
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?(Z|([+-])(\\d{2}):?(\\d{2}))$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern checks only the number of digits; this turns away 30 February, hour 24 or second
    // 60.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (match.captured(8) != QLatin1String("Z")) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // Positive east of UTC and therefore subtracted below: -0130 gives -5400, which moves the
        // time 5400 seconds later.
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    const QDateTime utc(date, time, QTimeZone::utc());
    double seconds = double(utc.toSecsSinceEpoch() - offsetSeconds);
    // Dividing by the number of digits keeps leading zeros meaningful: "25" adds 0.25, "025" adds
    // 0.025.
    if (const QString fraction = match.captured(7); !fraction.isEmpty())
        seconds += fraction.toDouble() / std::pow(10.0, fraction.size());
    return seconds;
}

QString formatDate(double secondsSince1970)
{
    // Rounded to the nearest millisecond, so 1.0006 becomes 1001 ms and finer fractions do not
    // survive a round trip.
    const qint64 milliseconds = qint64(std::llround(secondsSince1970 * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc()).toString(Qt::ISODateWithMs);
}

} // namespace FeedbackWire

namespace {

// Always returns false, so a reader can store its reason and give up in one statement. The caller
// may pass null when it does not want the reason.
bool fail(QString* failure, const QString& text)
{
    if (failure)
        *failure = text;
    return false;
}

bool readString(const QJsonObject& object, const QString& key, QString& out, QString* failure)
{
    const QJsonValue value = object.value(key);
    // A missing key yields an undefined value, so it fails here just like null or a wrong type. An
    // empty string passes. out is written only on success.
    if (!value.isString())
        return fail(failure, key + QStringLiteral(" fehlt oder ist kein Text"));
    out = value.toString();
    return true;
}

bool readBool(const QJsonObject& object, const QString& key, bool& out, QString* failure)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        return fail(failure, key + QStringLiteral(" fehlt oder ist kein Wahrheitswert"));
    out = value.toBool();
    return true;
}

// A JSON number that is a whole number within the 64-bit range.
bool readInteger(const QJsonObject& object, const QString& key, qint64& out, QString* failure)
{
    const QJsonValue value = object.value(key);
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 9.2e18)
        return fail(failure, key + QStringLiteral(" fehlt oder ist keine ganze Zahl"));
    out = value.toInteger();
    return true;
}

// Takes text that has already been read; key serves only to name the field in the reason.
bool readDate(const QString& key, const QString& text, double& out, QString* failure)
{
    const std::optional<double> date = FeedbackWire::parseDate(text);
    if (!date)
        return fail(failure, QStringLiteral("Unlesbares Datum: ") + text + QStringLiteral(" (") + key + QLatin1Char(')'));
    out = *date;
    return true;
}

// Missing or null is none; anything but a string fails the item.
bool readOptionalString(const QJsonObject& object, const QString& key, std::optional<QString>& out, QString* failure)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isString())
        return fail(failure, key + QStringLiteral(" ist kein Text"));
    out = value.toString();
    return true;
}

// Returns nullopt for a file that cannot be opened and also for a blank first line, so the caller
// can go on to its next source. At most 4096 bytes are read.
std::optional<QString> readFirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(4096);
    // Device-tree strings end in NUL characters.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    while (bytes.startsWith('\0'))
        bytes.remove(0, 1);
    const QString text = QString::fromUtf8(bytes).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString osReleaseValue(const QByteArray& contents, const QByteArray& key)
{
    for (const QByteArray& line : contents.split('\n')) {
        // The equals sign is part of the match, so a longer key that begins with the same letters
        // is not taken. The first matching line wins.
        if (!line.startsWith(key + '='))
            continue;
        QByteArray value = line.mid(key.size() + 1).trimmed();
        // Removes one pair of matching quotes. The size check keeps a lone quote character from
        // counting as both ends.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\'')) && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return {};
}

QString systemVersion(const QString& osReleasePath)
{
    QFile file(osReleasePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray contents = file.read(16384);
        const QString name = osReleaseValue(contents, "NAME");
        const QString version = osReleaseValue(contents, "VERSION_ID");
        // Trimming drops the joining space when the name or the version is missing. With both
        // missing the result is empty, and Qt's own product name is used instead.
        const QString joined = QStringList { name, version }.join(QLatin1Char(' ')).trimmed();
        if (!joined.isEmpty())
            return joined;
    }
    return QSysInfo::prettyProductName();
}

std::optional<QString> machineName()
{
    utsname names {};
    if (uname(&names) != 0)
        return std::nullopt;
    // The length is bounded by the array, so reading stops at its end even without a terminating
    // NUL.
    const QString machine = QString::fromUtf8(names.machine, qsizetype(strnlen(names.machine, sizeof names.machine)));
    if (machine.isEmpty())
        return std::nullopt;
    return machine;
}

} // namespace

// On failure, the reason names the first problem met, since checking stops there. On success,
// failure is left untouched.
std::optional<FeedbackItem> FeedbackItem::fromJson(const QJsonObject& object, QString* failure)
{
    FeedbackItem item;
    QString kind;
    QString created;
    if (!readString(object, QStringLiteral("id"), item.id, failure)
        || !readString(object, QStringLiteral("kind"), kind, failure))
        return std::nullopt;
    const std::optional<FeedbackKind> parsedKind = FeedbackWire::kindFromValue(kind);
    if (!parsedKind) {
        fail(failure, QStringLiteral("unbekannte Art: ") + kind);
        return std::nullopt;
    }
    item.kind = *parsedKind;
    QString status;
    if (!readString(object, QStringLiteral("status"), status, failure))
        return std::nullopt;
    // A status this code does not know is accepted as unknown, so it does not cost the whole item.
    item.status = FeedbackWire::statusFromValue(status);
    if (!readString(object, QStringLiteral("title"), item.title, failure)
        || !readString(object, QStringLiteral("description"), item.description, failure)
        || !readInteger(object, QStringLiteral("voteCount"), item.voteCount, failure)
        || !readBool(object, QStringLiteral("votedByMe"), item.votedByMe, failure)
        || !readBool(object, QStringLiteral("isMine"), item.isMine, failure)
        || !readString(object, QStringLiteral("createdAt"), created, failure)
        || !readDate(QStringLiteral("createdAt"), created, item.createdAt, failure)
        || !readOptionalString(object, QStringLiteral("adminResponse"), item.adminResponse, failure))
        return std::nullopt;
    // Read as text first, because missing or null means no date, while a string that is present
    // but unreadable fails the item.
    std::optional<QString> answeredAt;
    if (!readOptionalString(object, QStringLiteral("adminResponseAt"), answeredAt, failure))
        return std::nullopt;
    if (answeredAt) {
        double date = 0;
        if (!readDate(QStringLiteral("adminResponseAt"), *answeredAt, date, failure))
            return std::nullopt;
        item.adminResponseAt = date;
    }
    return item;
}

QJsonObject FeedbackItem::toJson() const
{
    QJsonObject object {
        { QStringLiteral("id"), id },
        { QStringLiteral("kind"), FeedbackWire::kindValue(kind) },
        { QStringLiteral("status"), FeedbackWire::statusValue(status) },
        { QStringLiteral("title"), title },
        { QStringLiteral("description"), description },
        { QStringLiteral("voteCount"), voteCount },
        { QStringLiteral("votedByMe"), votedByMe },
        { QStringLiteral("isMine"), isMine },
        { QStringLiteral("createdAt"), FeedbackWire::formatDate(createdAt) },
    };
    // Left out rather than written as null; fromJson reads both as none.
    if (adminResponse)
        object.insert(QStringLiteral("adminResponse"), *adminResponse);
    if (adminResponseAt)
        object.insert(QStringLiteral("adminResponseAt"), FeedbackWire::formatDate(*adminResponseAt));
    return object;
}

QJsonObject FeedbackMetadata::toJson() const
{
    QJsonObject object;
    // Tests whether a value is present, not whether it is empty: an empty string is still written.
    // With nothing set, the object stays empty.
    const auto put = [&object](const char* key, const std::optional<QString>& value) {
        if (value)
            object.insert(QLatin1String(key), *value);
    };
    put("appVersion", appVersion);
    put("build", build);
    put("osVersion", osVersion);
    put("deviceModel", deviceModel);
    put("locale", locale);
    return object;
}

QStringList FeedbackMetadata::summaryLines() const
{
    QStringList lines;
    // Version 2.1 with build 57 reads "App 2.1 (57)". A build without a version is not shown.
    if (appVersion)
        lines.append(QStringLiteral("App ") + *appVersion + (build ? QStringLiteral(" (") + *build + QLatin1Char(')') : QString()));
    // The system's own name leads its version line (read from os-release).
    if (osVersion)
        lines.append(*osVersion);
    if (deviceModel)
        lines.append(*deviceModel);
    if (locale)
        lines.append(*locale);
    return lines;
}

FeedbackMetadata FeedbackMetadata::current()
{
    return current(Sources());
}

FeedbackMetadata FeedbackMetadata::current(const Sources& sources)
{
    FeedbackMetadata metadata;
    // Without an application object, the version and build stay unset and the other facts are
    // still gathered.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (const QString version = QCoreApplication::applicationVersion(); !version.isEmpty())
            metadata.appVersion = version;
        // The property must hold a QString; one that is not set, or is stored as a number, is
        // ignored.
        if (const QVariant build = app->property("applicationBuild"); build.typeId() == QMetaType::QString)
            metadata.build = build.toString();
    }
    metadata.osVersion = systemVersion(sources.osReleasePath);
    // Goes from the most specific source to the least: the DMI product name, the device-tree
    // model, then the machine type from uname, such as x86_64.
    metadata.deviceModel = readFirstLine(sources.dmiFolder + QStringLiteral("/product_name"));
    if (!metadata.deviceModel)
        metadata.deviceModel = readFirstLine(sources.deviceTreeModelPath);
    if (!metadata.deviceModel)
        metadata.deviceModel = machineName();
    // The interface speaks German whatever the process locale is.
    metadata.locale = QStringLiteral("de-DE");
    return metadata;
}

QJsonObject CreateFeedbackRequest::toJson() const
{
    QJsonObject object {
        { QStringLiteral("kind"), FeedbackWire::kindValue(kind) },
        { QStringLiteral("title"), title },
        { QStringLiteral("description"), description },
        { QStringLiteral("userId"), userId },
    };
    if (email)
        object.insert(QStringLiteral("email"), *email);
    // Metadata that is set but has no fields filled is sent as an empty object, while unset
    // metadata leaves the key out.
    if (metadata)
        object.insert(QStringLiteral("metadata"), metadata->toJson());
    return object;
}
