// Whether the store is still receiving data that a synchronisation imports at start. The store is
// local, so nothing registers an import and the start marks the import finished.
#pragma once

#include <QSet>
#include <QUuid>

class CounterStoreImportState
{
public:
    static CounterStoreImportState& shared();

    bool hasFinishedImport() const { return m_hasFinishedImport; }
    void setHasFinishedImport(bool finished);
    const QSet<QUuid>& runningImports() const { return m_runningImports; }
    void setRunningImports(const QSet<QUuid>& imports);
    // Whether an import observer is registered; none in this system.
    bool hasObserver() const { return false; }
    // A restore may begin: the import finished and none is running.
    bool isIdle() const { return m_hasFinishedImport && m_runningImports.isEmpty(); }

private:
    CounterStoreImportState() = default;

    bool m_hasFinishedImport = false;
    QSet<QUuid> m_runningImports;
};
