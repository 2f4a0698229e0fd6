// The issuing lock of a store file.
#include "numbering/issuing/IssuingLock.h"

#include "store/ObjectContext.h"
#include "store/PersistentStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(issuingLog, "com.vorlix.Tallwick.Ausstellen")

struct Held
{
    std::weak_ptr<IssuingLock> lock;
    int descriptor = -1;
};

// Locks held by this process, by lock file and thread. Claims of one thread share the lock; each
// thread opens the file itself, so that flock() keeps the threads of this process apart as it does
// processes (a catch-up on a background context against the interface thread).
QHash<QString, Held>& heldLocks()
{
    static QHash<QString, Held> locks;
    return locks;
}

QMutex& heldLocksMutex()
{
    static QMutex mutex;
    return mutex;
}

QString heldKey(const QString& path)
{
    return path + QLatin1Char('#') + QString::number(quintptr(QThread::currentThreadId()));
}

} // namespace

QString IssuingLock::lockPath(const QString& storePath)
{
    return storePath + QStringLiteral(".numbers-lock");
}

std::shared_ptr<IssuingLock> IssuingLock::acquire(ObjectContext& context, int timeoutMs)
{
    if (!context.store())
        return nullptr;
    const QString path = lockPath(context.store()->path());
    const QString key = heldKey(path);
    {
        QMutexLocker locker(&heldLocksMutex());
        auto found = heldLocks().constFind(key);
        if (found != heldLocks().constEnd()) {
            if (std::shared_ptr<IssuingLock> alive = found->lock.lock())
                return alive;
        }
    }
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        qCWarning(issuingLog, "Sperrdatei %s nicht nutzbar: %s", qPrintable(path), strerror(errno));
        return nullptr;
    }
    QElapsedTimer waited;
    waited.start();
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= timeoutMs) {
            qCWarning(issuingLog, "Nummernsperre %s nicht erhalten", qPrintable(path));
            ::close(descriptor);
            return nullptr;
        }
        QThread::msleep(5);
    }
    std::shared_ptr<IssuingLock> lock(new IssuingLock(key));
    QMutexLocker locker(&heldLocksMutex());
    heldLocks().insert(key, Held { lock, descriptor });
    return lock;
}

IssuingLock::IssuingLock(QString heldKey)
    : m_heldKey(std::move(heldKey))
{ }

IssuingLock::~IssuingLock()
{
    Held held;
    {
        QMutexLocker locker(&heldLocksMutex());
        held = heldLocks().take(m_heldKey);
    }
    if (held.descriptor >= 0) {
        ::flock(held.descriptor, LOCK_UN);
        ::close(held.descriptor);
    }
}
