// Runs a test in a given local time zone and restores the previous one afterwards.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class LocalTimeZone
{
public:
    explicit LocalTimeZone(const char* zone)
        : m_previous(qgetenv("TZ"))
        , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};
