// Whether every switch inside a widget has finished moving its knob, for a picture that shows where
// the switches stand.
#pragma once

#include "ui/views/ModernToggle.h"

#include <QWidget>

namespace TestSupport {

inline bool togglesAtRest(const QWidget& root)
{
    const QList<ModernToggle*> toggles = root.findChildren<ModernToggle*>();
    for (const ModernToggle* toggle : toggles) {
        const double travel = ModernToggle::trackWidth - ModernToggle::knobSize - 2 * ModernToggle::knobInset;
        const double rest = toggle->trackRect().left() + ModernToggle::knobInset + (toggle->isOn() ? travel : 0);
        if (toggle->knobRect().left() != rest)
            return false;
    }
    return true;
}

} // namespace TestSupport
