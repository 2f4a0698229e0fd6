// Hands out the next number of a sequence and counting period: from the local counter rows, or,
// when an authority is attached, from the authority with the local row as its floor. Only the
// integer; callers make the text, test it and store it.
#pragma once

#include "numbering/DocumentNumbering.h"
#include "numbering/issuing/NumberAuthority.h"

#include "store/Date.h"

#include <functional>
#include <memory>
#include <optional>

class DocumentIssuer
{
public:
    using Claimed = std::function<void(std::optional<qint64>)>;

    DocumentIssuer(DocumentNumbering numbering, std::shared_ptr<NumberAuthority> authority = nullptr)
        : m_numbering(std::move(numbering))
        , m_authority(std::move(authority))
        , m_storageFull(installedStorageFullHandler())
    { }

    const DocumentNumbering& numbering() const { return m_numbering; }
    const std::shared_ptr<NumberAuthority>& authority() const { return m_authority; }
    // Told the date when the authority reports the remote storage full (the storage monitor).
    void setStorageFullHandler(std::function<void(const Date&)> handler) { m_storageFull = std::move(handler); }
    const std::function<void(const Date&)>& storageFullHandler() const { return m_storageFull; }
    // The handler every new issuer starts with; the application installs the storage monitor's at launch.
    static void installStorageFullHandler(std::function<void(const Date&)> handler);
    static std::function<void(const Date&)> installedStorageFullHandler();

    // Raises the local counter of (key, period) to the number it answers with, unsaved. Without an
    // authority it answers at once; none when a counter could not be read or the authority failed.
    void claimNumber(const QString& key, qint32 period, Claimed done) const;
    // Reads the key's counter rows again from the store (keeping unsaved values), so that a number
    // another process saved meanwhile is seen.
    static void refreshCounters(ObjectContext& context, const QString& key);

private:
    DocumentNumbering m_numbering;
    std::shared_ptr<NumberAuthority> m_authority;
    std::function<void(const Date&)> m_storageFull;
};
