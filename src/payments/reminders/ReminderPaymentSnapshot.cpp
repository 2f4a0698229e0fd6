// The stored interest snapshot of a reminder: writing it byte-stable and reading it back.
#include "payments/reminders/ReminderPaymentSnapshot.h"

#include "model/Reminder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <charconv>
#include <cmath>

// Turns a snapshot into JSON bytes and back. The writer assembles the text by hand from numberText
// and dateText, which fixes the order of the keys and the form of numbers and dates, so equal
// snapshots give equal bytes. The reader uses Qt's parser, checks each value's type and stops at
// the first fault with a text. Reading from a reminder adds the handling of absent data and logs
// under this category.
Q_LOGGING_CATEGORY(lcReminder, "com.vorlix.Tallwick.Mahnung")

namespace {

// The shortest text that reads back as the same number, never in exponent notation.
QByteArray numberText(double value)
{
    // JSON has no form for infinity or for a value that is not a number, so both are written as 0.
    if (!std::isfinite(value))
        value = 0;
    if (value == 0)
        value = 0; // no "-0"
    // Fixed notation can get long: the largest double has 309 digits and 5e-324 takes 326
    // characters. Both fit.
    char buffer[400];
    // std::to_chars ignores the locale, so the decimal sign is a point. It writes no terminating
    // null, hence the length taken from the end pointer.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QByteArrayLiteral("0");
    return QByteArray(buffer, int(end - buffer));
}

QByteArray dateText(const Date& date)
{
    // Rounds down, also before 1970: -0.5 becomes -1, not 0. The fraction of a second is lost, so
    // a date that had one does not compare equal after reading back.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(std::floor(date.unixSeconds())), Qt::UTC);
    return '"' + utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")).toLatin1() + '"';
}

std::optional<Date> readDate(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODate);
    // Qt reads an ISO text without a zone as local time, which would shift the moment with the
    // machine's time zone. Requiring the Z rules that out, and offsets such as +01:00 with it.
    if (!parsed.isValid() || !value.toString().endsWith(QLatin1Char('Z')))
        return std::nullopt;
    return Date::fromDateTime(parsed);
}

} // namespace

QByteArray ReminderPaymentSnapshot::jsonData() const
{
    // The keys are written in alphabetical order by hand. A new key has to go in at its sorted
    // place to keep the stored form.
    QByteArray json = "{\"paidBefore\":" + numberText(paidBefore) + ",\"segments\":[";
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        if (i > 0)
            json += ',';
        json += "{\"amount\":" + numberText(segment.amount) + ",\"end\":" + dateText(segment.end)
            + ",\"interest\":" + numberText(segment.interest);
        // A period without its own rate leaves the key out instead of writing null.
        if (segment.ratePercent)
            json += ",\"ratePercent\":" + numberText(*segment.ratePercent);
        json += ",\"start\":" + dateText(segment.start) + '}';
    }
    json += "]}";
    return json;
}

std::optional<ReminderPaymentSnapshot> ReminderPaymentSnapshot::fromJSON(const QByteArray& data, QString* error)
{
    // Gives the failed checks one exit; the caller may pass no error string.
    auto fail = [error](const QString& text) -> std::optional<ReminderPaymentSnapshot> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    if (!document.isObject())
        return fail(QStringLiteral("kein JSON-Objekt"));
    const QJsonObject object = document.object();
    if (!object.value(QLatin1String("paidBefore")).isDouble())
        return fail(QStringLiteral("„paidBefore“ fehlt oder ist keine Zahl"));
    if (!object.value(QLatin1String("segments")).isArray())
        return fail(QStringLiteral("„segments“ fehlt oder ist keine Liste"));

    ReminderPaymentSnapshot snapshot;
    snapshot.paidBefore = object.value(QLatin1String("paidBefore")).toDouble();
    const QJsonArray segments = object.value(QLatin1String("segments")).toArray();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // An element that is not an object reads as an empty one, so the lookups find nothing and
        // the check below refuses it.
        const QJsonObject item = segments.at(i).toObject();
        const std::optional<Date> start = readDate(item.value(QLatin1String("start")));
        const std::optional<Date> end = readDate(item.value(QLatin1String("end")));
        const QJsonValue amount = item.value(QLatin1String("amount"));
        const QJsonValue interest = item.value(QLatin1String("interest"));
        const QJsonValue rate = item.value(QLatin1String("ratePercent"));
        // A rate that is missing or null means none, but a rate of another type is a fault. One
        // bad period discards the whole snapshot, so a caller never gets a partial list. The
        // message counts periods from 1.
        if (!segments.at(i).isObject() || !start || !end || !amount.isDouble() || !interest.isDouble()
            || !(rate.isUndefined() || rate.isNull() || rate.isDouble()))
            return fail(QStringLiteral("Abschnitt %1 ist unvollständig").arg(i + 1));
        Segment segment { *start, *end, amount.toDouble(), interest.toDouble(), std::nullopt };
        if (rate.isDouble())
            segment.ratePercent = rate.toDouble();
        snapshot.segments.append(segment);
    }
    return snapshot;
}

std::optional<ReminderPaymentSnapshot> ReminderPaymentSnapshot::of(const Reminder& reminder)
{
    // No stored value and an empty one are treated alike: there is no snapshot, and nothing is
    // logged.
    const QByteArray data = reminder.interestSegmentsJSON().value_or(QByteArray());
    if (data.isEmpty())
        return std::nullopt;
    QString error;
    std::optional<ReminderPaymentSnapshot> snapshot = fromJSON(data, &error);
    if (!snapshot)
        qCCritical(lcReminder, "Schnappschuss der Mahnung %s nicht lesbar: %s",
            qUtf8Printable(reminder.reminderNumber()), qUtf8Printable(error));
    return snapshot;
}
