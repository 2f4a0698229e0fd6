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

    // What stored contact data holds: the contacts, or the fact that data is there but cannot be read
    // (an editor keeps such data instead of writing an empty list over it).
    struct Stored
    {
        QList<ClientContact> contacts;
        bool unreadable = false;
    };

    // The JSON array of contacts: keys "id", "name", "email", "phone", "receivesDocuments", each of them
    // may be missing (a new id, empty texts, documents received); a value of the wrong kind makes the
    // whole list unreadable. No data and empty data are an empty, readable list.
    static Stored decodeStored(const std::optional<QByteArray>& data);
    // The contacts of the data; unreadable data reads as no contacts.
    static QList<ClientContact> decodeList(const std::optional<QByteArray>& data);
    // The normalised list as a JSON array, identifiers upper-case; none for a list that is empty once
    // normalised.
    static std::optional<QByteArray> encodeList(const QList<ClientContact>& contacts);
    // Name, addresses and phone trimmed of white space and line breaks; contacts whose three texts are
    // then empty are dropped. Equal addresses in different contacts both stay; the order stays.
    static QList<ClientContact> normalized(const QList<ClientContact>& contacts);

    // The client's e-mail field after the user typed several addresses into it: with fewer than two
    // addresses, the text and the contacts as they are; otherwise the first address as the field's new
    // text, and the contacts extended by one new contact (receiving documents) per further address that
    // neither the first address nor any contact holds yet, compared ignoring case.
    struct EmailMerge
    {
        std::optional<QString> email;
        QList<ClientContact> contacts;
    };
    static EmailMerge contacts(const std::optional<QString>& emails, const QList<ClientContact>& existing);

    // The addresses of an e-mail text: cut at ",", ";", line feed, carriage return and tab (a space is
    // no separator), each piece trimmed, empty pieces dropped.
    static QStringList splitEmailAddresses(const std::optional<QString>& text);
    // The addresses of the primary text, then those of every contact that receives documents; an address
    // that occurred before (ignoring case) is left out, the first spelling wins.
    static QStringList recipientAddresses(const std::optional<QString>& primary, const QList<ClientContact>& contacts);
};
