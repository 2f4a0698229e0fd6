// The process-wide import state.
#include "backup/CloudKitImportState.h"

// Creates the one instance on first use and never deletes it, so references stay valid through
// static destruction at exit.
CloudKitImportState& CloudKitImportState::shared()
{
    static CloudKitImportState* state = new CloudKitImportState;
    return *state;
}

void CloudKitImportState::setHasFinishedImport(bool finished)
{
    m_hasFinishedImport = finished;
}

void CloudKitImportState::setRunningImports(const QSet<QUuid>& imports)
{
    m_runningImports = imports;
}
