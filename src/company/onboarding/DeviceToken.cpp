// The installation token.
#include "company/onboarding/DeviceToken.h"

#include "store/UserDefaults.h"

#include <QRandomGenerator>

#include <limits>

// Hands out the installation's token, creating and storing it on first use, so that later calls
// with the same defaults return the same number.
qint64 DeviceToken::current(UserDefaults& defaults)
{
    const QString key = QString::fromLatin1(defaultsKey);
    bool ok = false;
    const qint64 stored = defaults.value(key).toLongLong(&ok);
    if (ok && stored >= 1)
        return stored;
    // Uniform in 0 … 2^63 − 2, then moved up by one.
    const quint64 drawn = QRandomGenerator::system()->bounded(quint64(std::numeric_limits<qint64>::max()));
    // A draw of 0 becomes 1, and 2^63 − 2 becomes 2^63 − 1, so the sum cannot overflow.
    const qint64 token = qint64(drawn) + 1;
    defaults.setValue(key, token);
    return token;
}
