// Conditions of a fetch, evaluated by SQLite for stored rows and in memory for pending changes.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class Predicate
{
public:
    enum class Operator {
        True,
        False,
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        BeginsWith,
        Contains,
        In,
        And,
        Or,
        Not,
        // Some member of a to-many relationship satisfies the sub-condition.
        Any,
    };
    enum Option {
        NoOption = 0,
        CaseInsensitive = 0x1,
        DiacriticInsensitive = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // The condition that every object satisfies.
    Predicate();

    static Predicate alwaysTrue();
    static Predicate alwaysFalse();
    // Equality is null-aware: equal(k, QVariant()) finds absent values, and notEqual(k, x)
    // includes objects whose value is absent. A relationship compares with a ManagedObject* or ObjectID.
    static Predicate equal(QString keyPath, QVariant value, Options options = NoOption);
    static Predicate notEqual(QString keyPath, QVariant value, Options options = NoOption);
    static Predicate less(QString keyPath, QVariant value);
    static Predicate lessOrEqual(QString keyPath, QVariant value);
    static Predicate greater(QString keyPath, QVariant value);
    static Predicate greaterOrEqual(QString keyPath, QVariant value);
    static Predicate beginsWith(QString keyPath, QString text, Options options = NoOption);
    static Predicate contains(QString keyPath, QString text, Options options = NoOption);
    static Predicate in(QString keyPath, QVariantList values);
    static Predicate any(QString toManyKey, Predicate memberCondition);
    static Predicate all(QList<Predicate> conditions);
    static Predicate either(QList<Predicate> conditions);

    Predicate operator&&(const Predicate &other) const;
    Predicate operator||(const Predicate &other) const;
    Predicate operator!() const;

    Operator op() const;
    const QString &keyPath() const;
    const QVariant &value() const;
    Options options() const;
    const QList<Predicate> &operands() const;
    bool isTrue() const { return op() == Operator::True; }

    // A readable form for logs and test messages.
    QString toString() const;

    struct Node;

private:
    explicit Predicate(std::shared_ptr<const Node> node);
    std::shared_ptr<const Node> m_node;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Predicate::Options)
