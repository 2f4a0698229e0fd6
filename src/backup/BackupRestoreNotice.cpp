// The restore notice of the process.
#include "backup/BackupRestoreNotice.h"

BackupRestoreNotice& BackupRestoreNotice::shared()
{
    static BackupRestoreNotice* notice = new BackupRestoreNotice;
    return *notice;
}

void BackupRestoreNotice::post()
{
    Q_EMIT backupDidRestore();
}
