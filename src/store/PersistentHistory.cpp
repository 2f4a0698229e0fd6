// The persistent history.
#include "store/PersistentHistory.h"

namespace {
// Writes a history position as prefix, store UUID, colon and transaction number, and reads it back
// strictly.
constexpr char tokenPrefix[] = "tallwick-history:";
}

QByteArray HistoryToken::archived() const
{
    return QByteArray(tokenPrefix) + m_store.toString(QUuid::WithoutBraces).toUpper().toLatin1() + ':'
        + QByteArray::number(m_transaction);
}

std::optional<HistoryToken> HistoryToken::unarchive(const QByteArray &data)
{
    if (!data.startsWith(tokenPrefix))
        return std::nullopt;
    // The prefix ends in a colon itself, so it is cut off before the split; sizeof counts the
    // terminating null, hence the 1.
    const QList<QByteArray> parts = data.mid(qsizetype(sizeof(tokenPrefix) - 1)).split(':');
    if (parts.size() != 2)
        return std::nullopt;
    const QUuid store = QUuid::fromString(QLatin1String(parts.at(0)));
    bool ok = false;
    const qint64 transaction = parts.at(1).toLongLong(&ok);
    // Transaction 0 passes, but a default token, with its null UUID, does not survive the round
    // trip.
    if (store.isNull() || !ok || transaction < 0)
        return std::nullopt;
    return HistoryToken(store, transaction);
}
