// A request to a window: a record to show or a new item to start.
#pragma once

#include <QUuid>

#include <optional>

class AppRoute
{
public:
    enum class Kind : quint8 { newInvoice, newQuote, invoice, client, captureReceipt };

    // A new invoice or quote, for the client when one is given.
    static AppRoute newInvoice(std::optional<QUuid> clientID = std::nullopt) { return { Kind::newInvoice, clientID }; }
    static AppRoute newQuote(std::optional<QUuid> clientID = std::nullopt) { return { Kind::newQuote, clientID }; }
    static AppRoute invoice(const QUuid& invoiceID) { return { Kind::invoice, invoiceID }; }
    static AppRoute client(const QUuid& clientID) { return { Kind::client, clientID }; }
    static AppRoute captureReceipt() { return { Kind::captureReceipt, std::nullopt }; }

    Kind kind() const { return m_kind; }
    // The client of a new document (optional) or the record to show.
    const std::optional<QUuid>& recordID() const { return m_recordID; }

    // Same case and equal payloads; an absent client equals an absent client.
    bool operator==(const AppRoute& other) const = default;

private:
    AppRoute(Kind kind, std::optional<QUuid> recordID)
        : m_kind(kind)
        , m_recordID(recordID)
    { }

    Kind m_kind;
    std::optional<QUuid> m_recordID;
};
