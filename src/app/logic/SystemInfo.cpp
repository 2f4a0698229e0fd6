// What the about card says of the system.
#include "app/logic/SystemInfo.h"

#include <QFile>
#include <QHash>
#include <QSysInfo>
#include <QtGlobal>

namespace {

// One value of the shell-like assignments: quotes removed, backslash escapes resolved.
QString unquoted(QString value)
{
    value = value.trimmed();
    // The length check keeps a lone quote from counting as its own closing one; a value whose ends
    // differ keeps both.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Skips the backslash and keeps the character after it, so a\"b becomes a"b; a backslash
        // at the very end stays.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        plain += value[i];
    }
    return plain;
}

} // namespace

QString SystemInfo::distributionName(const QString& osReleasePath)
{
    QFile file(osReleasePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> values;
    // The file is small; a line too long for a name is not read as one.
    for (const QByteArray& line : file.read(64 * 1024).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // Drops comments, lines without an equals sign (-1) and lines with no key before it (0).
        if (text.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        // A key that occurs twice keeps its last value.
        values.insert(text.left(equals), unquoted(text.mid(equals + 1)).left(200));
    }
    if (const QString pretty = values.value(QStringLiteral("PRETTY_NAME")); !pretty.isEmpty())
        return pretty;
    // With NAME alone the join leaves a trailing space, and with neither value a single space;
    // trimming turns the latter into the empty result that makes description() try its next
    // source.
    return QStringList { values.value(QStringLiteral("NAME")), values.value(QStringLiteral("VERSION")) }
        .join(QLatin1Char(' '))
        .trimmed();
}

QString SystemInfo::description()
{
    QString distribution = distributionName(QStringLiteral("/etc/os-release"));
    if (distribution.isEmpty())
        distribution = distributionName(QStringLiteral("/usr/lib/os-release"));
    if (distribution.isEmpty())
        distribution = QSysInfo::prettyProductName();
    return QStringLiteral("%1 · Qt %2").arg(distribution, QString::fromLatin1(qVersion()));
}
