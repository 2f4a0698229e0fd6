// Remembers that the shared number server reported its storage full, and since when. The document
// issuer reports it when a number claim fails for that reason; the storage-full banner and the expense
// settings show it. One monitor per process; the date is kept in the user defaults as well and cleared
// at every launch, so each run starts not full and stays full, with its first date, once it was found so.
// Interface thread only.
#pragma once

#include "store/Date.h"

#include <QObject>
#include <QString>

#include <optional>

class UserDefaults;

class CounterStoreMonitor : public QObject
{
    Q_OBJECT

public:
    // The user default keeps the name it was first stored under: earlier runs left dates there.
    static constexpr char storageFullSinceKey[] = "iCloud.storageFullSince";

    // Reads a date left under the key; any other value there is ignored.
    explicit CounterStoreMonitor(UserDefaults& defaults, QObject* parent = nullptr);

    // The monitor of this process over the standard user defaults, created on first use.
    static CounterStoreMonitor& shared();

    std::optional<Date> storageFullSince() const { return m_storageFullSince; }
    // Announces only a change.
    void setStorageFullSince(const std::optional<Date>& date);
    bool isStorageFull() const { return m_storageFullSince.has_value(); }

    // The first date stays: a later report changes nothing.
    void markStorageFull(const Date& date);
    // Does nothing, and writes nothing, when not full.
    void clearStorageFull();

    // Why the number of a document could not be confirmed with the number server: its storage is full
    // (while the shared monitor says so), else no connection.
    static QString numberUncertaintyMessage();

Q_SIGNALS:
    void storageFullSinceChanged();

private:
    UserDefaults& m_defaults;
    std::optional<Date> m_storageFullSince;
};
