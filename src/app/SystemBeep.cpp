// The system beep with which a command refuses.
#include "app/SystemBeep.h"

#include <QApplication>

SystemBeep& SystemBeep::shared()
{
    static SystemBeep instance;
    return instance;
}

void SystemBeep::beep()
{
    ++m_count;
    QApplication::beep();
}
