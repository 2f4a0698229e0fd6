// Why a connection to the counter database fails, by the server's SQLSTATE code.
#include "numbering/authority/PostgresConnectionProbe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <cerrno>
#include <clocale>
#include <locale.h>
#include <poll.h>

#include <memory>

namespace {

// Drives one libpq connection attempt step by step to learn why it fails. Server errors are
// reduced to their SQLSTATE code, which stateIn picks out of the message; without a code, the
// message itself has to be judged. This deleter closes the connection on each way out of the
// probe, since a failed attempt must be released with PQfinish as well.
struct ConnectionDeleter
{
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

// With the SQLSTATE verbosity, libpq writes a server's error as "<severity>:  <code>" alone on its
// line; the severity word is the server's own (translated), the code never is.
QString stateIn(const QString& message)
{
    // "FATAL:  28P01" gives "28P01"; a text without such a line gives an empty state.
    static const QRegularExpression code(QStringLiteral(":  ([0-9A-Z]{5})\\s*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = code.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

PostgresConnectionProbe::UntranslatedMessages::UntranslatedMessages()
{
    locale_t copy = duplocale(uselocale(locale_t(nullptr)));
    if (!copy)
        return;
    // On success newlocale takes over the copy, so the copy is freed only on failure. Categories
    // other than messages keep the thread's settings.
    locale_t own = newlocale(LC_MESSAGES_MASK, "C", copy);
    if (!own) {
        freelocale(copy);
        return;
    }
    m_own = own;
    m_previous = uselocale(own);
}

PostgresConnectionProbe::UntranslatedMessages::~UntranslatedMessages()
{
    if (!m_own)
        return;
    // The previous locale goes back first, because a locale still in use must not be freed. The
    // switch is per thread, so this must run on the thread that made it.
    uselocale(static_cast<locale_t>(m_previous));
    freelocale(static_cast<locale_t>(m_own));
}

std::optional<PostgresConnectionProbe::Failure> PostgresConnectionProbe::probe(
    const CounterDatabase& database, const QString& password)
{
    const QByteArray host = database.host.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(database.port);
    const QByteArray name = database.database.trimmed().toUtf8();
    const QByteArray user = database.user.trimmed().toUtf8();
    const QByteArray secret = password.toUtf8();
    const QByteArray sslMode = database.verifiesServer() ? QByteArrayLiteral("verify-full") : QByteArrayLiteral("disable");
    const QByteArray rootCertificate = database.caCertificateFile.trimmed().toUtf8();
    // libpq stops at the first null keyword, so without a certificate the list ends after sslmode.
    const char* keywords[] = { "host", "port", "dbname", "user", "password", "sslmode",
        rootCertificate.isEmpty() ? nullptr : "sslrootcert", nullptr };
    const char* values[] = { host.constData(), port.constData(), name.constData(), user.constData(),
        secret.constData(), sslMode.constData(), rootCertificate.constData(), nullptr };

    const UntranslatedMessages untranslated;
    const std::unique_ptr<PGconn, ConnectionDeleter> connection(PQconnectStartParams(keywords, values, 0));
    if (!connection)
        return Failure { {}, QStringLiteral("out of memory") };
    PQsetErrorVerbosity(connection.get(), PQERRORS_SQLSTATE);
    // libpq does not apply its own connect timeout to a polled connection, so the limit is kept
    // here.
    const QDeadlineTimer deadline(qint64(qMax(1, database.connectTimeoutSeconds)) * 1000);
    PostgresPollingStatusType status
        = PQstatus(connection.get()) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return Failure { {}, QStringLiteral("timeout expired") };
        // The socket is asked for in each round because libpq may open another one during the
        // attempt.
        pollfd descriptor { PQsocket(connection.get()), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0 };
        const int ready = ::poll(&descriptor, 1, int(qMin<qint64>(remaining, 60'000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        // A wait that ends without an event goes back to the deadline test.
        if (ready == 0)
            continue;
        status = PQconnectPoll(connection.get());
    }
    if (status == PGRES_POLLING_OK && PQstatus(connection.get()) == CONNECTION_OK)
        return std::nullopt;
    const QString message = QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
    return Failure { stateIn(message), message };
}
