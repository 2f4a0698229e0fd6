// What to fetch of one entity: condition, order, limits and the kind of result.
#pragma once

#include "store/Predicate.h"

#include <QList>
#include <QString>
#include <QStringList>

class EntityDescription;

struct SortDescriptor
{
    enum class Comparison {
        // Code-point order for texts, natural order for numbers and dates.
        Binary,
        // Locale order ignoring case.
        CaseInsensitive,
        // Locale order with numbers inside texts compared by value ("R2" before "R10").
        Localized,
    };

    QString keyPath;
    bool ascending = true;
    Comparison comparison = Comparison::Binary;
};

// One column of a dictionary result: a property's value or an aggregate over a property.
struct FetchExpression
{
    enum class Function { Value, Sum, Count, Min, Max, Average };

    QString name;
    Function function = Function::Value;
    QString keyPath;

    static FetchExpression property(QString keyPath) { return {keyPath, Function::Value, keyPath}; }
    static FetchExpression sum(QString name, QString keyPath) { return {std::move(name), Function::Sum, std::move(keyPath)}; }
    static FetchExpression count(QString name, QString keyPath = {}) { return {std::move(name), Function::Count, std::move(keyPath)}; }
    static FetchExpression min(QString name, QString keyPath) { return {std::move(name), Function::Min, std::move(keyPath)}; }
    static FetchExpression max(QString name, QString keyPath) { return {std::move(name), Function::Max, std::move(keyPath)}; }
};

class FetchRequest
{
public:
    explicit FetchRequest(const EntityDescription &entity) : m_entity(&entity) {}

    const EntityDescription &entity() const { return *m_entity; }

    FetchRequest &where(Predicate condition)
    {
        predicate = std::move(condition);
        return *this;
    }
    FetchRequest &sortedBy(QString keyPath, bool ascending = true,
                           SortDescriptor::Comparison comparison = SortDescriptor::Comparison::Binary)
    {
        sortDescriptors.append({std::move(keyPath), ascending, comparison});
        return *this;
    }
    FetchRequest &limit(int count)
    {
        fetchLimit = count;
        return *this;
    }
    FetchRequest &storeOnly()
    {
        includesPendingChanges = false;
        return *this;
    }

    Predicate predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;  // 0: no limit
    int fetchOffset = 0;
    // Unsaved inserts, changes and deletions of the context take part in the result.
    bool includesPendingChanges = true;
    // Objects arrive as faults whose values are read on first access; false reads them at once.
    bool returnsObjectsAsFaults = true;
    // Dictionary results (always read from the store): the columns, and the properties to group by.
    QList<FetchExpression> propertiesToFetch;
    QStringList propertiesToGroupBy;

private:
    const EntityDescription *m_entity;
};
