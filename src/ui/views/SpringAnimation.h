// The three shared spring animations of the controls, as a duration and an easing curve that settle
// like a critically damped spring of the given response.
#pragma once

#include <QEasingCurve>

struct SpringAnimation
{
    double response;
    double dampingFraction;

    int durationMs() const { return int(response * 1500); }
    QEasingCurve curve() const { return QEasingCurve(QEasingCurve::OutCubic); }

    // Selections and switches.
    static SpringAnimation standardSpring() { return { 0.2, 1.0 }; }
    // Steppers, chips and hover states.
    static SpringAnimation quickSpring() { return { 0.12, 1.0 }; }
    // Rolling numbers, committing a date, sections of editors.
    static SpringAnimation slowSpring() { return { 0.3, 1.0 }; }
};
