// The optional authority over number counters shared by several machines: it hands out the next
// number of a sequence and period by compare-and-set, confirms local counters and resets them.
// Every operation answers through its completion on the main thread, at once or later.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

enum class NumberAuthorityError { couldNotClaim, counterStoreFull };

// "Die nächste Belegnummer konnte nicht eindeutig reserviert werden." or the storage-full text, in
// the interface language.
QString numberAuthorityErrorDescription(NumberAuthorityError error);

class NumberAuthority
{
public:
    using ClaimDone = std::function<void(std::variant<qint64, NumberAuthorityError>)>;
    using Done = std::function<void(std::optional<NumberAuthorityError>)>;

    virtual ~NumberAuthority() = default;

    // The next number above the remote counter, the local floor and, for a yearless counter that
    // has none yet, the highest of the legacy periods' counters; already written remotely.
    virtual void claimNext(const QString& key, qint32 period, qint64 floor, const QList<qint32>& legacyPeriods,
        ClaimDone done) = 0;
    // Afterwards the remote counter is at least the value; it is never lowered.
    virtual void raise(const QString& key, qint32 period, qint64 value, const QList<qint32>& legacyPeriods,
        Done done) = 0;
    // Afterwards the remote counter equals the value.
    virtual void reset(const QString& key, qint32 period, qint64 value, Done done) = 0;
};
