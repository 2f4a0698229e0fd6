// The connection options of the counter database.
#include "numbering/authority/CounterDatabase.h"

#include <QHostAddress>

bool CounterDatabase::isLoopback() const
{
    const QString name = host.trimmed();
    if (name.startsWith(QLatin1Char('/')) || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(name);
    return !address.isNull() && address.isLoopback();
}

QString CounterDatabase::connectOptions() const
{
    QStringList options;
    options << QStringLiteral("connect_timeout=%1").arg(qMax(1, connectTimeoutSeconds));
    options << (isLoopback() ? QStringLiteral("sslmode=disable") : QStringLiteral("sslmode=verify-full"));
    // A dead peer is noticed within seconds instead of the system's two hours.
    options << QStringLiteral("keepalives_idle=10") << QStringLiteral("keepalives_interval=5")
            << QStringLiteral("keepalives_count=2");
    return options.join(QLatin1Char(';'));
}
