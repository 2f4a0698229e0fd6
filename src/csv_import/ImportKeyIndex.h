// The first entry (a row, a written record) of each duplicate key of an import, for files at the
// size limit: a key is kept by its hash, not its text, and told apart from another key of the same
// hash by the keys of the entry found, which the caller gives. Keys whose hash another key took
// first are kept by their text.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ImportKeyIndex
{
public:
    using KeysOf = std::function<QStringList(int entry)>;
    explicit ImportKeyIndex(KeysOf keysOf)
        : m_keysOf(std::move(keysOf))
    { }

    std::optional<int> find(const QString& key) const
    {
        const auto found = m_byHash.constFind(qHash(key));
        if (found == m_byHash.cend())
            return std::nullopt;
        if (m_keysOf(found.value()).contains(key))
            return found.value();
        const auto shared = m_byText.constFind(key);
        return shared == m_byText.cend() ? std::nullopt : std::optional<int>(shared.value());
    }
    // Keeps the entry for a key not found before.
    void insert(const QString& key, int entry)
    {
        const size_t hash = qHash(key);
        if (m_byHash.contains(hash))
            m_byText.insert(key, entry);
        else
            m_byHash.insert(hash, entry);
    }

private:
    KeysOf m_keysOf;
    QHash<size_t, int> m_byHash;
    QHash<QString, int> m_byText;
};
