// The items a menu command can ask a window for, each created by the list of one section.
#pragma once

#include "app/logic/AppTab.h"

class NewItem
{
public:
    enum Value : quint8 { invoice, quote, client };

    constexpr NewItem(Value value = invoice)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // The section whose list creates the item.
    AppTab section() const;

private:
    Value m_value;
};
