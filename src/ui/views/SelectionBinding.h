// One chosen value shared by a group of option cards: every card reads it and a click on a card
// writes it, so all cards of the group follow one change.
#pragma once

#include <QObject>
#include <QVariant>

class SelectionBinding : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit SelectionBinding(const QVariant& value = {}, QObject* parent = nullptr)
        : QObject(parent)
        , m_value(value)
    { }

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT valueChanged(m_value);
    }

Q_SIGNALS:
    void valueChanged(const QVariant& value);

private:
    QVariant m_value;
};
