// The connection options of the counter database.
#include "numbering/authority/CounterDatabase.h"

#include <QDir>
#include <QHostAddress>

// Derives the TLS decision and the driver's option string from the plain connection fields.
// isLoopback feeds verifiesServer, which picks the sslmode in connectOptions: full verification or
// no TLS, with nothing in between.
bool CounterDatabase::isLoopback() const
{
    const QString name = host.trimmed();
    if (name.startsWith(QLatin1Char('/')) || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

bool CounterDatabase::verifiesServer() const
{
    return !isLoopback() || !caCertificateFile.trimmed().isEmpty();
}

QString CounterDatabase::rootCertificateFile() const
{
    if (!caCertificateFile.trimmed().isEmpty())
        return caCertificateFile.trimmed();
    const QString fromEnvironment = qEnvironmentVariable("PGSSLROOTCERT");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.postgresql/root.crt");
}

bool CounterDatabase::hasUsableCertificatePath() const
{
    return !caCertificateFile.contains(QLatin1Char(';'));
}

QString CounterDatabase::connectOptions() const
{
    QStringList options;
    // libpq takes a timeout of 0 as waiting without limit, so 0 becomes 1.
    options << QStringLiteral("connect_timeout=%1").arg(qMax(1, connectTimeoutSeconds));
    options << (verifiesServer() ? QStringLiteral("sslmode=verify-full") : QStringLiteral("sslmode=disable"));
    const QString certificate = caCertificateFile.trimmed();
    if (!certificate.isEmpty() && hasUsableCertificatePath()) {
        // A quoted libpq value: the path may hold blanks, quotes and backslashes.
        QString quoted = certificate;
        // Backslashes must be doubled first, or the ones added before quotes would be doubled too:
        // /a/o'b.crt becomes /a/o\'b.crt.
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        options << QStringLiteral("sslrootcert='%1'").arg(quoted);
    }
    // A dead peer is noticed within seconds instead of the system's two hours.
    options << QStringLiteral("keepalives_idle=10") << QStringLiteral("keepalives_interval=5")
            << QStringLiteral("keepalives_count=2");
    return options.join(QLatin1Char(';'));
}
