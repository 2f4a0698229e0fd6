// The one error the feedback package reports to its callers, and the result that carries it.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

struct PellaroError
{
    // `network`: the request cannot have reached the server (refused, no such host, TLS). `unanswered`:
    // it may have: the connection broke, stalled or ran out of time after it was sent, or the
    // server's success answer could not be read.
    enum class Kind { server, rateLimited, notConfigured, network, decoding, unanswered };

    Kind kind = Kind::network;
    QString code; // server only
    QString message; // server only
    std::optional<qint64> retryAfterSeconds; // rateLimited only

    static PellaroError server(QString code, QString message) { return { Kind::server, std::move(code), std::move(message), {} }; }
    static PellaroError rateLimited(std::optional<qint64> seconds) { return { Kind::rateLimited, {}, {}, seconds }; }
    static PellaroError notConfigured() { return { Kind::notConfigured, {}, {}, {} }; }
    static PellaroError network() { return { Kind::network, {}, {}, {} }; }
    static PellaroError decoding() { return { Kind::decoding, {}, {}, {} }; }
    static PellaroError unanswered() { return { Kind::unanswered, {}, {}, {} }; }

    bool operator==(const PellaroError&) const = default;

    // What the user reads: the server's own message, otherwise the package's text for the case.
    QString description() const;
};

template <typename T>
class PellaroResult
{
public:
    PellaroResult(T value) : m_data(std::in_place_index<0>, std::move(value)) {}
    PellaroResult(PellaroError error) : m_data(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_data.index() == 0; }
    const T& value() const { return std::get<0>(m_data); }
    const PellaroError& error() const { return std::get<1>(m_data); }

private:
    std::variant<T, PellaroError> m_data;
};
