// The journal of due-date claims to give back (a generated draft went to the trash and its period
// will be generated again): sent to the claim service at the start of the next run that has one.
// Kept under "recurrencePendingReleases" like the pending claims.
#pragma once

#include "store/Date.h"

#include <QList>
#include <QUuid>

class UserDefaults;

class PendingRecurrenceReleases
{
public:
    struct Entry
    {
        QUuid templateID;
        Date date;
        bool operator==(const Entry&) const = default;
    };

    static constexpr char key[] = "recurrencePendingReleases";

    explicit PendingRecurrenceReleases(UserDefaults& defaults) : m_defaults(&defaults) {}

    QList<Entry> load() const;
    void store(const QList<Entry>& entries) const;
    // Appends each entry not queued yet for the same template and date, in the given order.
    void add(const QList<Entry>& entries) const;
    // Drops every entry of the same template and date.
    void remove(const Entry& entry) const;

private:
    UserDefaults* m_defaults;
};
