// The CII profiles of the Factur-X/ZUGFeRD family and XRechnung, with their guideline identifiers.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class ZUGFeRDProfile
{
public:
    enum Value : quint8 { minimum, basic, comfort, extended, xrechnung };

    constexpr ZUGFeRDProfile(Value value = comfort)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // "MINIMUM", "BASIC", "EN16931", "EXTENDED", "XRECHNUNG", compared exactly.
    static std::optional<ZUGFeRDProfile> fromRawValue(QStringView text);
    QString rawValue() const;
    // The identifier of the rules the document follows (BT-24).
    QString guidelineID() const;

private:
    Value m_value;
};
