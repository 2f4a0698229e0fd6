// A separate process that claims invoice numbers from the counter database and prints each one:
// counter_claim_runner <host> <port> <database> <user> <count>; or, as one machine of several,
// claims (and with "confirm" confirms) one recurrence occurrence and prints "ours" or "held":
// counter_claim_runner <host> <port> <database> <user> occurrence <token> <template> <UTC date> [confirm].
// The password comes from the environment variable TALLWICK_COUNTER_PASSWORD.
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/CasRecurrenceClaimer.h"
#include "numbering/authority/PostgresCounterStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool occurrence = argc >= 9 && QByteArray(argv[5]) == "occurrence";
    if (argc != 6 && !occurrence)
        return 2;
    CounterDatabase database;
    database.host = QString::fromLocal8Bit(argv[1]);
    database.port = QString::fromLocal8Bit(argv[2]).toInt();
    database.database = QString::fromLocal8Bit(argv[3]);
    database.user = QString::fromLocal8Bit(argv[4]);
    const int count = QString::fromLocal8Bit(argv[5]).toInt();
    auto store = std::make_shared<PostgresCounterStore>(database, qEnvironmentVariable("TALLWICK_COUNTER_PASSWORD"));
    if (const auto failure = store->open()) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 3;
    }
    if (occurrence) {
        CasRecurrenceClaimer claimer(store, QByteArray(argv[6]).toLongLong(), 10);
        const QUuid templateId(QString::fromLocal8Bit(argv[7]));
        const QDateTime date = QDateTime::fromString(QString::fromLocal8Bit(argv[8]), Qt::ISODate);
        const auto held = claimer.claim(templateId, date);
        if (!std::holds_alternative<bool>(held))
            return 4;
        if (!std::get<bool>(held) && argc == 10 && QByteArray(argv[9]) == "confirm" && claimer.confirm(templateId, date))
            return 5;
        std::printf("%s\n", std::get<bool>(held) ? "held" : "ours");
        return 0;
    }
    CasNumberAuthority authority(store, 100000);
    for (int i = 0; i < count; ++i) {
        const auto claimed = authority.claimNext(QStringLiteral("invoice"), 2025, 0, {});
        if (!std::holds_alternative<qint64>(claimed)) {
            std::fprintf(stderr, "claim %d failed\n", i);
            return 4;
        }
        std::printf("%lld\n", static_cast<long long>(std::get<qint64>(claimed)));
    }
    return 0;
}
