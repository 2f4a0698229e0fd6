// Where the feedback package keeps its secrets: the desktop keyring in the application, a map in
// tests. Answers arrive through completions on the calling thread.
#pragma once

#include <QString>

#include <functional>

class IdentifierKeyring
{
public:
    enum class ReadState { found, notFound, failed };
    using ReadDone = std::function<void(ReadState state, QString value)>;
    using WriteDone = std::function<void(bool saved)>;

    virtual ~IdentifierKeyring() = default;
    virtual void read(const QString& account, ReadDone done) = 0;
    virtual void write(const QString& account, const QString& value, WriteDone done) = 0;
};

// The desktop keyring (Secret Service) through QtKeychain; never a file in clear.
class KeychainIdentifierKeyring : public IdentifierKeyring
{
public:
    static const QString service;
    void read(const QString& account, ReadDone done) override;
    void write(const QString& account, const QString& value, WriteDone done) override;
};
