// The environment in which the tests start the application executable: offscreen, with its data,
// settings and runtime folders in a temporary home of the test.
#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

inline QProcessEnvironment executableEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    return environment;
}

// The store file the executable opens in that home.
inline QString executableStorePath(const QTemporaryDir& home)
{
    return home.filePath(QStringLiteral("data/vorlix/Tallwick/Tallwick.sqlite"));
}
