// What an editor model declares from the list of its stored properties: the enumeration naming each
// one in the change signals, the getters, the plain setters and the members. A list is a macro
// `LIST(FIELD, FIELD_WITH_RULE)` calling one of the two for every property with its type, its name
// and its name in setters; a property of the second kind runs a rule when assigned and has a
// hand-written setter. A plain setter stores through the model's own `assign(member, value, field)`,
// which decides what is announced around the change.
#pragma once

// The properties every document editor holds alike, for its list: how prices are entered, the
// document's discount and the rows.
#define TALLWICK_DOCUMENT_EDITOR_ROWS_STATE(FIELD)                                                                     \
    FIELD(bool, pricesIncludeVat, PricesIncludeVat)                                                                    \
    FIELD(double, discountValue, DiscountValue)                                                                        \
    FIELD(bool, discountIsPercentage, DiscountIsPercentage)                                                            \
    FIELD(QString, discountLabel, DiscountLabel)                                                                       \
    FIELD(std::optional<QString>, discountRefusedText, DiscountRefusedText)                                            \
    FIELD(QList<LineItemFormData>, lineItems, LineItems)

#define TALLWICK_EDITOR_FIELD_NAME(Type, name, Name) name,
#define TALLWICK_EDITOR_GETTER(Type, name, Name)                                                                       \
    Type const& name() const                                                                                           \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }
#define TALLWICK_EDITOR_SETTER(Type, name, Name)                                                                       \
    void set##Name(Type const& value)                                                                                  \
    {                                                                                                                  \
        assign(m_##name, value, Field::name);                                                                          \
    }
#define TALLWICK_EDITOR_NO_SETTER(Type, name, Name)
#define TALLWICK_EDITOR_MEMBER(Type, name, Name) Type m_##name {};

// `enum class Field`, one name a property.
#define TALLWICK_EDITOR_FIELDS(LIST) enum class Field { LIST(TALLWICK_EDITOR_FIELD_NAME, TALLWICK_EDITOR_FIELD_NAME) };
// A getter for every property, a setter for every plain one.
#define TALLWICK_EDITOR_ACCESSORS(LIST)                                                                                \
    LIST(TALLWICK_EDITOR_GETTER, TALLWICK_EDITOR_GETTER)                                                               \
    LIST(TALLWICK_EDITOR_SETTER, TALLWICK_EDITOR_NO_SETTER)
// The members `m_<name>`, value-initialised.
#define TALLWICK_EDITOR_MEMBERS(LIST) LIST(TALLWICK_EDITOR_MEMBER, TALLWICK_EDITOR_MEMBER)
