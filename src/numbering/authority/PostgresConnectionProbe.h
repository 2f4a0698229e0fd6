// Why a connection to the counter database fails, told by the server's SQLSTATE code rather than by
// its words: QtSql's driver keeps only the message, and a server set to French writes French.
#pragma once

#include "numbering/authority/CounterDatabase.h"

#include <QString>

#include <optional>

class PostgresConnectionProbe
{
public:
    struct Failure
    {
        // The server's SQLSTATE ("28P01", "3D000", "53300" …); empty when the client failed before
        // the server answered (no route, refused, name unknown, certificate, timeout).
        QString state;
        // libpq's own text in the untranslated (English) wording, for the failures without a state.
        QString clientText;
    };

    // Connects once with the same parameters as the counter store, within the database's connect
    // timeout; nullopt when the connection succeeds.
    static std::optional<Failure> probe(const CounterDatabase& database, const QString& password);

    // While alive, the calling thread reads the messages of libpq and the C library untranslated,
    // whatever the session's language: the only wording of client-side failures that can be told apart.
    class UntranslatedMessages
    {
    public:
        UntranslatedMessages();
        ~UntranslatedMessages();
        UntranslatedMessages(const UntranslatedMessages&) = delete;
        UntranslatedMessages& operator=(const UntranslatedMessages&) = delete;

    private:
        void* m_previous = nullptr;
        void* m_own = nullptr;
    };
};
