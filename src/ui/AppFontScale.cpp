// The application's text-size factor.
#include "ui/AppFontScale.h"

#include <cmath>

// Holds one factor for the whole process, created on first use and never deleted, and signals only
// real changes.
AppFontScale& AppFontScale::shared()
{
    static AppFontScale* instance = new AppFontScale;
    return *instance;
}

void AppFontScale::setFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0 || factor == m_factor)
        return;
    m_factor = factor;
    Q_EMIT factorChanged(m_factor);
}
