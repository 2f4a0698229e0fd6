// The application-wide notice "BackupDidRestore": a restore inserted records, so every window reads
// the store again.
#pragma once

#include <QObject>

class BackupRestoreNotice : public QObject
{
    Q_OBJECT

public:
    static BackupRestoreNotice& shared();

    // Tells every listener once, on the main thread.
    void post();

Q_SIGNALS:
    void backupDidRestore();

private:
    BackupRestoreNotice() = default;
};
