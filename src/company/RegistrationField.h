// The register attributes a company profile can hold, each with the symbol of its input field.
#pragma once

#include <QList>
#include <QString>

class RegistrationField
{
public:
    enum Value : quint8 { registerCourt, registerNumber, rcs, siret, shareCapital, businessPermit, registeredSeat };

    constexpr RegistrationField(Value value = registerCourt)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<RegistrationField>& allCases();
    // The profile attribute the field edits ("businessPermitNumber" for the business permit).
    QString profileAttribute() const;
    QString symbolName() const;

private:
    Value m_value;
};
