// The errors of backups and restores.
#include "backup/BackupError.h"

#include "format/ByteCountText.h"
#include "format/ShownName.h"
#include "store/LocalizedStrings.h"

namespace {

// Builds the errors of backups and restores and recognises them again. Each carries the domain of
// BackupError, a code and a localised message, and some wrap a technical cause as the underlying
// error. Callers should tell failures apart through kind() and isCancellation(), which read domain
// and code, as several failures share a message. Cancelling has a code of its own instead of a
// Kind.
constexpr qint64 cancelledCode = 99;

// The number of the Kind becomes the code unchanged, which is what lets kind() cast it back.
Error backupError(BackupError::Kind kind, const QString& description)
{
    return Error(QString::fromLatin1(BackupError::domain), qint64(kind), description);
}

} // namespace

namespace BackupError {

Error newerVersion(const QString& appVersion)
{
    // A name of white space alone counts as none, so the message does not show a gap where the
    // version belongs.
    if (appVersion.trimmed().isEmpty())
        return backupError(Kind::newerVersion, LocalizedStrings::text(QStringLiteral("backup.error.newerVersionUnnamed")));
    return backupError(
        Kind::newerVersion, LocalizedStrings::format(QStringLiteral("backup.error.newerVersion %@"), { appVersion.trimmed() }));
}

Error invalidValue(const QString& entity, const QString& attribute)
{
    Error error = backupError(Kind::invalidValue, LocalizedStrings::text(QStringLiteral("backup.error.unreadable")));
    // The names go to the log only; the message stays the general one.
    error.setUnderlying(Error(QString::fromLatin1(domain), 0, entity + QLatin1Char('.') + attribute));
    return error;
}

Error notABackup()
{
    return backupError(Kind::notABackup, LocalizedStrings::text(QStringLiteral("backup.error.notABackup")));
}

Error truncated()
{
    return backupError(Kind::truncated, LocalizedStrings::text(QStringLiteral("backup.error.truncated")));
}

Error missing(const QString& fileName)
{
    return backupError(Kind::missing,
        LocalizedStrings::format(QStringLiteral("backup.error.missing %@"), { ShownName::shortened(fileName) }));
}

Error empty()
{
    return backupError(Kind::empty, LocalizedStrings::text(QStringLiteral("backup.error.empty")));
}

Error unreadable(const QString& fileName, const Error& reason)
{
    Error error = backupError(Kind::unreadable,
        LocalizedStrings::format(QStringLiteral("backup.error.notReadable %@"), { ShownName::shortened(fileName) }));
    error.setUnderlying(reason);
    return error;
}

// Shows the same message as invalidValue, but under another Kind and with the given reason beneath
// it.
Error damaged(const Error& reason)
{
    Error error = backupError(Kind::damaged, LocalizedStrings::text(QStringLiteral("backup.error.unreadable")));
    error.setUnderlying(reason);
    return error;
}

Error tooLarge(qint64 limit)
{
    return backupError(Kind::tooLarge,
        LocalizedStrings::format(QStringLiteral("backup.error.tooLarge %@"), { ByteCountText::binary(limit) }));
}

// Shares its Kind with tooLarge, so kind() does not separate the two; only the message does.
Error noRoom(quint64 needed, quint64 free)
{
    return backupError(Kind::tooLarge,
        LocalizedStrings::format(QStringLiteral("backup.error.noRoom %@ %@"),
            { ByteCountText::fileStyle(qint64(needed)), ByteCountText::fileStyle(qint64(free)) }));
}

Error counterStoreStillLoading()
{
    return backupError(Kind::counterStoreStillLoading, LocalizedStrings::text(QStringLiteral("backup.error.counterStoreLoading")));
}

Error storeChanged()
{
    return backupError(Kind::storeChanged, LocalizedStrings::text(QStringLiteral("backup.error.storeChanged")));
}

Error cancelled()
{
    return Error(QString::fromLatin1(domain), cancelledCode, LocalizedStrings::text(QStringLiteral("backup.error.cancelled")));
}

bool isCancellation(const Error& error)
{
    // The domain is compared too, since another domain may use the same number.
    return error.domain() == QLatin1String(domain) && error.code() == cancelledCode;
}

std::optional<Kind> kind(const Error& error)
{
    // The check precedes the cast and takes Kind::unreadable as the highest value; a Kind numbered
    // above it would be answered with none until this bound is raised.
    if (error.domain() != QLatin1String(domain) || error.code() < 1 || error.code() > qint64(Kind::unreadable))
        return std::nullopt;
    return Kind(error.code());
}

} // namespace BackupError
