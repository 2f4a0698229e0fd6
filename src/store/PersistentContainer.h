// The store of one name with its model, its view context and its background contexts.
#pragma once

#include "store/ObjectContext.h"
#include "store/PersistentStore.h"

#include <QString>

#include <functional>
#include <memory>

class PersistentContainer
{
public:
    PersistentContainer(QString name, const ObjectModel &model, QString storePath, PersistentStore::Options options);
    ~PersistentContainer();

    const QString &name() const { return m_name; }
    PersistentStore &store() { return *m_store; }
    // The context of the main thread that every view and service works on.
    ObjectContext &viewContext() { return *m_viewContext; }
    // A context on a thread of its own; the caller owns it and uses it through perform().
    std::unique_ptr<ObjectContext> newBackgroundContext();

    // Loads the store and hands the error, if any, to the handler.
    void loadPersistentStores(const std::function<void(const std::optional<Error> &)> &handler);

private:
    QString m_name;
    std::unique_ptr<PersistentStore> m_store;
    std::unique_ptr<ObjectContext> m_viewContext;
};
