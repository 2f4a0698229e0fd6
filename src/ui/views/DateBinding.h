// A date value shared by a form and its date controls: the controls read it and write a chosen day
// back; every control bound to it follows a change.
#pragma once

#include "store/Date.h"

#include <QObject>

class DateBinding : public QObject
{
    Q_OBJECT

public:
    explicit DateBinding(const Date& value = Date::now(), QObject* parent = nullptr)
        : QObject(parent)
        , m_value(value)
    { }

    const Date& value() const { return m_value; }
    void setValue(const Date& value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT valueChanged(m_value);
    }

Q_SIGNALS:
    void valueChanged(const Date& value);

private:
    Date m_value;
};
