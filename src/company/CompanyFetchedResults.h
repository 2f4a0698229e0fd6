// The records of a company-scoped query as one immutable list.
#pragma once

#include "store/ManagedObject.h"

#include <QList>

// The list holds plain pointers and does not own the records, so it must not be used to reach a
// record after that object is gone. Copies share the list's storage until one of them changes.
class CompanyFetchedResults
{
public:
    CompanyFetchedResults() = default;
    explicit CompanyFetchedResults(QList<ManagedObject*> objects)
        : m_objects(std::move(objects))
    { }

    const QList<ManagedObject*>& objects() const { return m_objects; }
    qsizetype size() const { return m_objects.size(); }
    bool isEmpty() const { return m_objects.isEmpty(); }
    // The position must lie between 0 and size() - 1.
    ManagedObject* at(qsizetype position) const { return m_objects.at(position); }
    template <typename T> T* at(qsizetype position) const { return ManagedObject::as<T>(m_objects.at(position)); }
    QList<ManagedObject*>::const_iterator begin() const { return m_objects.cbegin(); }
    QList<ManagedObject*>::const_iterator end() const { return m_objects.cend(); }

    // Compares the pointers in order, not the records' values: a record edited in place leaves two
    // lists equal.
    bool operator==(const CompanyFetchedResults&) const = default;

private:
    QList<ManagedObject*> m_objects;
};
