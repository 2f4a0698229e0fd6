// A further contact person of a client, and the stored form of a client's contact list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

struct ClientContact
{
    QUuid id = QUuid::createUuid();
    QString name;
    // One address or several, separated like the client's own e-mail field.
    QString email;
    QString phone;
    bool receivesDocuments = true;

    bool operator==(const ClientContact&) const = default;

    // The JSON array of contacts: keys "id", "name", "email", "phone", "receivesDocuments", each of them
    // may be missing (a new id, empty texts, documents received). No data, empty data or data that does
    // not decode give the empty list.
    static QList<ClientContact> decodeList(const std::optional<QByteArray>& data);
    // The normalised list as a JSON array; none for an empty list.
    static std::optional<QByteArray> encodeList(const QList<ClientContact>& contacts);
    // Name, addresses and phone trimmed of white space and line breaks; an e-mail text that an earlier
    // contact already holds (ignoring case) is cleared, and contacts whose three texts are then empty are
    // dropped. The order stays.
    static QList<ClientContact> normalized(const QList<ClientContact>& contacts);

    // The addresses of an e-mail text: cut at ",", ";", line feed, carriage return and tab (a space is
    // no separator), each piece trimmed, empty pieces dropped.
    static QStringList splitEmailAddresses(const std::optional<QString>& text);
    // The addresses of the primary text, then those of every contact that receives documents; an address
    // that occurred before (ignoring case) is left out, the first spelling wins.
    static QStringList recipientAddresses(const std::optional<QString>& primary, const QList<ClientContact>& contacts);
};
