// Where the user sets the password of their login account.
#include "app/logic/AccountSettings.h"

#include <QProcess>
#include <QStandardPaths>

namespace AccountSettings {

// Looks up the GNOME settings program through an exchangeable finder and starts it detached, so it
// goes on running when the application quits.
std::optional<Program> find(const Finder& which)
{
    const QString path = which(QStringLiteral("gnome-control-center"));
    if (path.isEmpty())
        return std::nullopt;
    return Program { path, { QStringLiteral("user-accounts") } };
}

std::optional<Program> find()
{
    // findExecutable() gives an empty string when nothing matches, which the other find() turns
    // into none.
    return find([](const QString& name) { return QStandardPaths::findExecutable(name); });
}

bool open(const Program& program)
{
    return QProcess::startDetached(program.path, program.arguments);
}

} // namespace AccountSettings
