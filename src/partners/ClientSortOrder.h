// The order of the client list and the client picker, chosen in the list's sort menu and kept as an
// installation setting.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariantList>

class Client;
class UserDefaults;

class ClientSortOrder
{
public:
    enum Value { newest, name, customerNumber };

    // The user-defaults key of the setting.
    static constexpr char settingKey[] = "clients.sortOrder";

    constexpr ClientSortOrder(Value value = newest)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // In the order of the menu.
    static const QList<ClientSortOrder>& allCases();
    QString rawValue() const;
    // Any text but the three raw values reads as `newest`.
    static ClientSortOrder fromRawValue(const QString& text);
    // The stored setting; `newest` when nothing or something unknown is stored.
    static ClientSortOrder stored(const UserDefaults& defaults);
    void store(UserDefaults& defaults) const;
    // The menu title in the interface language.
    QString title() const;

    // The name a client sorts by: a firm's name as stored, else first and last name trimmed of blanks
    // (the title left out), else the display name.
    static QString sortName(const Client& client);

    // What one client is compared by, prepared once: collation keys of the locale's standard order
    // (case ignored, runs of digits by value, so "K-2" before "K-10").
    struct Key
    {
        bool hasNumber = false;
        QByteArray number;
        QByteArray name;
    };
    static Key key(const Client& client);
    // The same of a client whose stored values begin with those of `Client::searchTextKeys`; an empty
    // key for a shorter row.
    static Key key(const QVariantList& values);
    // A key whose bytes lie elsewhere: keys of many clients kept side by side in one block.
    struct KeyView
    {
        bool hasNumber = false;
        QByteArrayView number;
        QByteArrayView name;
    };
    // Whether a client of key `a` comes before one of key `b` in this order; equal ones do not.
    bool before(const KeyView& a, const KeyView& b) const;
    bool before(const Key& a, const Key& b) const
    {
        return before(KeyView { a.hasNumber, a.number, a.name }, KeyView { b.hasNumber, b.number, b.name });
    }

    // The clients, given newest first, in this order. Stable: equal clients keep the given order.
    QList<Client*> sorted(const QList<Client*>& clients) const;
    // The same with keys prepared by the caller, one per client at the same position.
    QList<Client*> sorted(const QList<Client*>& clients, const QList<const Key*>& keys) const;

private:
    Value m_value;
};
