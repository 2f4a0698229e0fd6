// The system beep with which a command refuses, counted so that a refusal can be observed.
#pragma once

#include <QObject>

class SystemBeep : public QObject
{
    Q_OBJECT

public:
    static SystemBeep& shared();

    void beep();
    int count() const { return m_count; }

private:
    SystemBeep() = default;
    int m_count = 0;
};
