// The key comparison and the run tokens of a keyed task.
#include "expenses/KeyedTask.h"

std::optional<quint64> KeyedTask::follow(const std::optional<QString>& key)
{
    if (m_started && key == m_key)
        return std::nullopt;
    m_started = true;
    m_key = key;
    return restart();
}

quint64 KeyedTask::restart()
{
    return ++m_generation;
}
