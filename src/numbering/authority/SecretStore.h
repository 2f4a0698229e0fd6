// Where secrets such as the counter database's password are kept: the desktop keyring in the
// application, a map in tests. Answers through completions on the calling thread.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class SecretStore
{
public:
    // The secret, or none when there is none or the keyring cannot be reached (the text says why).
    using ReadDone = std::function<void(std::optional<QString> secret, QString failure)>;
    // None on success; otherwise a German description.
    using Done = std::function<void(std::optional<QString> failure)>;

    virtual ~SecretStore() = default;
    virtual void read(const QString& account, ReadDone done) = 0;
    virtual void write(const QString& account, const QString& secret, Done done) = 0;
    virtual void remove(const QString& account, Done done) = 0;
};
