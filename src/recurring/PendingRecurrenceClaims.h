// The journal of drafts generated while the claim service could not be reached: each entry waits
// for the next run that reaches it to claim its due date. Kept in the installation's user defaults
// under "recurrencePendingClaims" as a JSON array; an empty journal removes the key.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QUuid>

class UserDefaults;

class PendingRecurrenceClaims
{
public:
    struct Entry
    {
        QUuid templateID;
        Date date;
        QUuid invoiceID;
        // The draft's `updatedAt` when it was generated: a draft changed since is the user's.
        Date generatedAt;
        bool operator==(const Entry&) const = default;
    };

    static constexpr char key[] = "recurrencePendingClaims";

    explicit PendingRecurrenceClaims(UserDefaults& defaults) : m_defaults(&defaults) {}
    UserDefaults& defaults() const { return *m_defaults; }

    // An empty list when the key is missing or its data does not read (the data stays as it is).
    QList<Entry> load() const;
    void store(const QList<Entry>& entries) const;
    void append(const Entry& entry) const;
    // Drops every entry equal to the given one.
    void remove(const Entry& entry) const;


private:
    UserDefaults* m_defaults;
};
