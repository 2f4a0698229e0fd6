// Runs the named steps of a sequence and remembers which ran, in order, for diagnostics and tests.
#pragma once

#include <QStringList>

#include <functional>

class StepTrace
{
public:
    void run(const QString& name, const std::function<void()>& step)
    {
        m_steps.append(name);
        step();
    }
    const QStringList& steps() const { return m_steps; }

private:
    QStringList m_steps;
};
