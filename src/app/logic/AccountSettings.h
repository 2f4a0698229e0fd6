// Where the user sets the password of their login account: the desktop's settings for the account,
// opened by its own program where the machine has it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace AccountSettings {

struct Program
{
    QString path;
    QStringList arguments;
};

// Finds a program on the search path by its name; empty when there is none.
using Finder = std::function<QString(const QString& name)>;

// The GNOME settings at their users' page ("Einstellungen › Benutzer"); none where the program is
// not installed.
std::optional<Program> find(const Finder& which);
std::optional<Program> find();

// Starts the program beside the application; false when it could not be started.
bool open(const Program& program);

} // namespace AccountSettings
