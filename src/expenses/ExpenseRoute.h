// The navigation value of one expense: what a detail pushes to show another expense.
#pragma once

#include <QHashFunctions>
#include <QUuid>

struct ExpenseRoute
{
    QUuid id;

    bool operator==(const ExpenseRoute&) const = default;
};

inline size_t qHash(const ExpenseRoute& route, size_t seed = 0)
{
    return qHash(route.id, seed);
}
