// What the benchmark programs over a generated store share: elapsed milliseconds, a scratch store
// with its own defaults, the save of the generated records, and fetching every object of a kind.
#pragma once

#include "model/PersistenceController.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace BenchSupport {

inline double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// A store file and defaults in a folder of their own, removed at the end.
struct ScratchStore
{
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath(QStringLiteral("defaults.ini")) };

    QString storePath() const { return folder.filePath(QStringLiteral("Tallwick.sqlite")); }
};

// Saves what the generator inserted; says so on the error stream when that fails.
inline bool saveGenerated(ObjectContext& context)
{
    if (context.saveIfChanged().ok())
        return true;
    std::fprintf(stderr, "saving the generated records failed\n");
    return false;
}

// Every object the request finds; a failed fetch ends the program.
template <typename T> QList<T*> fetchAll(ObjectContext& context, const FetchRequest& request)
{
    const Result<QList<T*>> fetched = context.fetch<T>(request);
    if (!fetched)
        qFatal("fetching failed");
    return fetched.value();
}

template <typename T> QList<T*> fetchAll(ObjectContext& context)
{
    return fetchAll<T>(context, FetchRequest(T::entityDescription()));
}

} // namespace BenchSupport
