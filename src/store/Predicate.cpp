// Conditions of a fetch.
#include "store/Predicate.h"

#include "store/ObjectID.h"

// The fields in use depend on op: comparisons fill keyPath, value and options, combinations fill
// operands, and Any fills keyPath and operands. Predicates hold a node as shared_ptr<const Node>,
// so copies share one node and it must not change once it is wrapped.
struct Predicate::Node
{
    Operator op = Operator::True;
    QString keyPath;
    QVariant value;
    Options options;
    // Empty for constants and comparisons, exactly one entry for Not and Any, two or more for And
    // and Or.
    QList<Predicate> operands;
};


// A fresh Node has op True, so a default predicate matches everything and m_node is set. The
// accessors dereference m_node without a check and rely on this.
Predicate::Predicate() : m_node(std::make_shared<Node>()) {}

Predicate::Predicate(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

Predicate Predicate::alwaysTrue() { return Predicate(); }

Predicate Predicate::alwaysFalse()
{
    auto node = std::make_shared<Node>();
    node->op = Operator::False;
    return Predicate(node);
}

namespace {

// Builds the node of a single comparison; operands stays empty. Callers that pass no options (the
// four orderings and in) get an empty set, so no folding is recorded for them.
std::shared_ptr<const Predicate::Node> leaf(Predicate::Operator op, QString keyPath, QVariant value,
                                            Predicate::Options options = {})
{
    auto node = std::make_shared<Predicate::Node>();
    node->op = op;
    node->keyPath = std::move(keyPath);
    node->value = std::move(value);
    node->options = options;
    return node;
}

} // namespace

Predicate Predicate::less(QString keyPath, QVariant value) { return Predicate(leaf(Operator::Less, std::move(keyPath), std::move(value))); }
Predicate Predicate::lessOrEqual(QString keyPath, QVariant value) { return Predicate(leaf(Operator::LessOrEqual, std::move(keyPath), std::move(value))); }
Predicate Predicate::greater(QString keyPath, QVariant value) { return Predicate(leaf(Operator::Greater, std::move(keyPath), std::move(value))); }
Predicate Predicate::greaterOrEqual(QString keyPath, QVariant value) { return Predicate(leaf(Operator::GreaterOrEqual, std::move(keyPath), std::move(value))); }

Predicate Predicate::equal(QString keyPath, QVariant value, Options options)
{
    return Predicate(leaf(Operator::Equal, std::move(keyPath), std::move(value), options));
}

Predicate Predicate::notEqual(QString keyPath, QVariant value, Options options)
{
    return Predicate(leaf(Operator::NotEqual, std::move(keyPath), std::move(value), options));
}

Predicate Predicate::beginsWith(QString keyPath, QString text, Options options)
{
    return Predicate(leaf(Operator::BeginsWith, std::move(keyPath), std::move(text), options));
}

Predicate Predicate::contains(QString keyPath, QString text, Options options)
{
    return Predicate(leaf(Operator::Contains, std::move(keyPath), std::move(text), options));
}

// The list is stored as one QVariant and read back with toList(). An empty list stays an In node
// and is not folded into alwaysFalse().
Predicate Predicate::in(QString keyPath, QVariantList values)
{
    return Predicate(leaf(Operator::In, std::move(keyPath), std::move(values)));
}

// A constant memberCondition is kept as it is: any(key, alwaysTrue()) still asks whether the
// relationship has a member, so it can't be reduced to True.
Predicate Predicate::any(QString toManyKey, Predicate memberCondition)
{
    auto node = std::make_shared<Node>();
    node->op = Operator::Any;
    node->keyPath = std::move(toManyKey);
    node->operands = {std::move(memberCondition)};
    return Predicate(node);
}

// Joins with AND and simplifies on the way: a False decides the result, a True is dropped.
// all({True, a, True}) returns a itself and all({}) is True. Nested And nodes are not flattened,
// so a && b && c becomes ((a AND b) AND c).
Predicate Predicate::all(QList<Predicate> conditions)
{
    QList<Predicate> kept;
    for (Predicate &condition : conditions) {
        if (condition.op() == Operator::False)
            return alwaysFalse();
        // op() has to be read before the move, because a moved-from predicate has a null m_node.
        // The list is this function's own copy, so the caller's predicates keep their nodes.
        if (condition.op() != Operator::True)
            kept.append(std::move(condition));
    }
    if (kept.isEmpty())
        return alwaysTrue();
    // A lone condition is returned unwrapped, which keeps And nodes at two operands or more.
    if (kept.size() == 1)
        return kept.first();
    auto node = std::make_shared<Node>();
    node->op = Operator::And;
    node->operands = std::move(kept);
    return Predicate(node);
}

// The mirror image of all(): a True decides the result, a False is dropped, and an empty list
// gives False, since no alternative can hold.
Predicate Predicate::either(QList<Predicate> conditions)
{
    QList<Predicate> kept;
    for (Predicate &condition : conditions) {
        if (condition.op() == Operator::True)
            return alwaysTrue();
        if (condition.op() != Operator::False)
            kept.append(std::move(condition));
    }
    if (kept.isEmpty())
        return alwaysFalse();
    if (kept.size() == 1)
        return kept.first();
    auto node = std::make_shared<Node>();
    node->op = Operator::Or;
    node->operands = std::move(kept);
    return Predicate(node);
}

// Being overloads, && and || evaluate both sides, unlike the built-in operators. The result shares
// the operands' nodes instead of copying their trees.
Predicate Predicate::operator&&(const Predicate &other) const { return all({*this, other}); }
Predicate Predicate::operator||(const Predicate &other) const { return either({*this, other}); }

// Constants are flipped directly, so together with all() and either() no True or False ends up
// beneath And, Or or Not. A double negation is not undone: !!p is a Not around a Not.
Predicate Predicate::operator!() const
{
    if (op() == Operator::True)
        return alwaysFalse();
    if (op() == Operator::False)
        return alwaysTrue();
    auto node = std::make_shared<Node>();
    node->op = Operator::Not;
    node->operands = {*this};
    return Predicate(node);
}

Predicate::Operator Predicate::op() const { return m_node->op; }
// The reference points into the shared node and lives as long as some predicate holds that node;
// one taken from a temporary predicate can dangle after the statement.
const QString &Predicate::keyPath() const { return m_node->keyPath; }
const QVariant &Predicate::value() const { return m_node->value; }
Predicate::Options Predicate::options() const { return m_node->options; }
const QList<Predicate> &Predicate::operands() const { return m_node->operands; }

QString Predicate::toString() const
{
    // An invalid QVariant prints as nil, while a valid one holding an empty text prints as "".
    // ObjectID is tested before the general case so that its primary key appears. Quotes inside a
    // text are not escaped, so the output can't be parsed back reliably.
    auto valueText = [](const QVariant &v) {
        if (!v.isValid())
            return QStringLiteral("nil");
        if (v.metaType() == QMetaType::fromType<ObjectID>())
            return QStringLiteral("<object %1>").arg(v.value<ObjectID>().primaryKey());
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    };
    // Both options together give [cd], as in name ==[cd] "x"; with neither the suffix stays empty
    // and the operator stands alone.
    QString suffix;
    if (options() & CaseInsensitive)
        suffix += QLatin1Char('c');
    if (options() & DiacriticInsensitive)
        suffix += QLatin1Char('d');
    if (!suffix.isEmpty())
        suffix = QLatin1Char('[') + suffix + QLatin1Char(']');
    // The parentheses keep nesting visible: a Not above an Or reads NOT (a OR b).
    auto joined = [this](const char *glue) {
        QStringList parts;
        for (const Predicate &operand : operands())
            parts.append(operand.toString());
        return QLatin1Char('(') + parts.join(QLatin1String(glue)) + QLatin1Char(')');
    };
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when an Operator is added. Until it has a case, such a value prints as an empty string.
    switch (op()) {
    case Operator::True: return QStringLiteral("TRUEPREDICATE");
    case Operator::False: return QStringLiteral("FALSEPREDICATE");
    case Operator::Equal: return keyPath() + QStringLiteral(" ==") + suffix + QLatin1Char(' ') + valueText(value());
    case Operator::NotEqual: return keyPath() + QStringLiteral(" !=") + suffix + QLatin1Char(' ') + valueText(value());
    case Operator::Less: return keyPath() + QStringLiteral(" < ") + valueText(value());
    case Operator::LessOrEqual: return keyPath() + QStringLiteral(" <= ") + valueText(value());
    case Operator::Greater: return keyPath() + QStringLiteral(" > ") + valueText(value());
    case Operator::GreaterOrEqual: return keyPath() + QStringLiteral(" >= ") + valueText(value());
    case Operator::BeginsWith: return keyPath() + QStringLiteral(" BEGINSWITH") + suffix + QLatin1Char(' ') + valueText(value());
    case Operator::Contains: return keyPath() + QStringLiteral(" CONTAINS") + suffix + QLatin1Char(' ') + valueText(value());
    // Prints the number of values, not the values, which keeps long lists out of the logs.
    case Operator::In: return keyPath() + QStringLiteral(" IN <%1 values>").arg(value().toList().size());
    case Operator::And: return joined(" AND ");
    case Operator::Or: return joined(" OR ");
    // Not and Any rely on having one operand; first() must not be called on an empty list.
    case Operator::Not: return QStringLiteral("NOT ") + operands().first().toString();
    case Operator::Any: return QStringLiteral("ANY ") + keyPath() + QStringLiteral(": ") + operands().first().toString();
    }
    return {};
}
