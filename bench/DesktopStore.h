// A generated store set up for child processes of a benchmark as the application finds it on a
// desktop: below the XDG folders of a scratch directory, with the offscreen platform.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace DesktopStore {

// Fills `source` by the store benchmark when it does not exist yet, copies it where the application
// looks for its store below `scratch`, and sets `environment` for the children. 0 when done; 1 when
// filling failed, 2 when copying did: the benchmark's exit code.
inline int prepare(const QString& source, const QTemporaryDir& scratch, QProcessEnvironment& environment)
{
    if (!QFile::exists(source)) {
        QProcess fill;
        fill.setProcessChannelMode(QProcess::ForwardedChannels);
        fill.start(QCoreApplication::applicationDirPath() + QStringLiteral("/store_benchmark"),
            { QStringLiteral("--fill"), source });
        if (!fill.waitForFinished(-1) || fill.exitCode() != 0)
            return 1;
    }
    const QString data = scratch.filePath(QStringLiteral("data"));
    const QString storeFolder = data + QStringLiteral("/vorlix/Tallwick");
    QDir().mkpath(storeFolder);
    if (!QFile::copy(source, storeFolder + QStringLiteral("/Tallwick.sqlite")))
        return 2;
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return 0;
}

} // namespace DesktopStore
