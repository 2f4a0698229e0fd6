// The store of one name with its contexts.
#include "store/PersistentContainer.h"

// Creates the store before the view context, which takes a raw pointer to it; the member order in
// the header guarantees this. Opening the file waits for loadPersistentStores().
PersistentContainer::PersistentContainer(QString name, const ObjectModel &model, QString storePath,
                                         PersistentStore::Options options)
    : m_name(std::move(name)), m_store(std::make_unique<PersistentStore>(model, std::move(storePath), options)),
      m_viewContext(std::make_unique<ObjectContext>(m_store.get(), ObjectContext::Concurrency::MainQueue))
{
}

PersistentContainer::~PersistentContainer()
{
    // The context goes while the store it points to still exists.
    m_viewContext.reset();
    m_store.reset();
}

std::unique_ptr<ObjectContext> PersistentContainer::newBackgroundContext()
{
    return std::make_unique<ObjectContext>(m_store.get(), ObjectContext::Concurrency::PrivateQueue);
}

void PersistentContainer::loadPersistentStores(const std::function<void(const std::optional<Error> &)> &handler)
{
    Status status = m_store->load();
    // Called before this function returns, with nullopt on success.
    handler(status ? std::nullopt : std::optional<Error>(status.error()));
}
