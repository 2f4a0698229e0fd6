// The application's text-size factor (1.0, 1.15 or 1.3): the one place every control reads it
// from, and the signal that lets open windows follow a change at once.
#pragma once

#include <QObject>

class AppFontScale : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double factor READ factor WRITE setFactor NOTIFY factorChanged)

public:
    static AppFontScale& shared();

    double factor() const { return m_factor; }
    // Whoever owns the text-size setting writes the factor here; an equal value notifies nobody.
    void setFactor(double factor);

Q_SIGNALS:
    void factorChanged(double factor);

private:
    AppFontScale() = default;
    double m_factor = 1.0;
};
