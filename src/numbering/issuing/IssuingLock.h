// Keeps number claims of several processes on one store apart: from the claim of a number to the
// save of the document that carries it, only one process of the machine issues. The lock is a file
// beside the store (never the store or its side files, see PersistentStore.h) held with flock(),
// which the system releases when a process dies. Within one thread the lock is shared: its claims
// never wait for each other, while another thread of the process waits as another process does.
#pragma once

#include <QString>

#include <memory>

class ObjectContext;

class IssuingLock
{
public:
    // Waits up to the time for the lock of the context's store; none when it could not be taken
    // (another process holds it that long, or the lock file cannot be made).
    static std::shared_ptr<IssuingLock> acquire(ObjectContext& context, int timeoutMs = 15000);
    // The lock file of a store file.
    static QString lockPath(const QString& storePath);

    ~IssuingLock();
    IssuingLock(const IssuingLock&) = delete;
    IssuingLock& operator=(const IssuingLock&) = delete;

private:
    explicit IssuingLock(QString heldKey);
    QString m_heldKey;
};
