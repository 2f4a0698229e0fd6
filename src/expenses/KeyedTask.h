// A piece of background work that follows a key: it runs once when first followed and again whenever
// the key changes. Each run gets a token; a newer run makes every earlier token stale, so the result of
// a run that was overtaken is dropped instead of applied.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class KeyedTask
{
public:
    // The token of a new run when this is the first call or the key differs from the last one; none
    // while the key stays the same.
    std::optional<quint64> follow(const std::optional<QString>& key);
    // Starts a run whatever the key, overtaking the one in progress.
    quint64 restart();
    // The run of this token is the newest; its result may be applied.
    bool isCurrent(quint64 token) const { return token == m_generation; }
    const std::optional<QString>& key() const { return m_key; }

private:
    bool m_started = false;
    std::optional<QString> m_key;
    quint64 m_generation = 0;
};
