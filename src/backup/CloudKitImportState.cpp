// The process-wide import state.
#include "backup/CloudKitImportState.h"

CloudKitImportState& CloudKitImportState::shared()
{
    static CloudKitImportState* state = new CloudKitImportState;
    return *state;
}

void CloudKitImportState::setHasFinishedImport(bool finished)
{
    if (m_hasFinishedImport == finished)
        return;
    m_hasFinishedImport = finished;
    Q_EMIT changed();
}

void CloudKitImportState::setRunningImports(const QSet<QUuid>& imports)
{
    if (m_runningImports == imports)
        return;
    m_runningImports = imports;
    Q_EMIT changed();
}
