// The process-wide import state.
#include "backup/CounterStoreImportState.h"

// Hands out one heap instance, built on the first call and never destroyed; each setter replaces
// its value whole, without merging.
CounterStoreImportState& CounterStoreImportState::shared()
{
    static CounterStoreImportState* state = new CounterStoreImportState;
    return *state;
}

void CounterStoreImportState::setHasFinishedImport(bool finished)
{
    m_hasFinishedImport = finished;
}

void CounterStoreImportState::setRunningImports(const QSet<QUuid>& imports)
{
    m_runningImports = imports;
}
