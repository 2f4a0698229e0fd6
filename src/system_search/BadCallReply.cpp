// The error replies of bad calls.
#include "system_search/BadCallReply.h"

#include "store/LocalizedStrings.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled values points at a new
// `BadCall` without a text.
QString badCallText(BadCall what)
{
    switch (what) {
    case BadCall::wrongArguments: return LocalizedStrings::text(QStringLiteral("intents.bad.wrongArguments"));
    case BadCall::unknownMethod: return LocalizedStrings::text(QStringLiteral("intents.bad.unknownMethod"));
    case BadCall::identifier: return LocalizedStrings::text(QStringLiteral("intents.bad.identifier"));
    case BadCall::period: return LocalizedStrings::text(QStringLiteral("intents.bad.period"));
    case BadCall::filter: return LocalizedStrings::text(QStringLiteral("intents.bad.filter"));
    case BadCall::status: return LocalizedStrings::text(QStringLiteral("intents.bad.status"));
    case BadCall::action: return LocalizedStrings::text(QStringLiteral("intents.bad.action"));
    case BadCall::itemGone: return LocalizedStrings::text(QStringLiteral("intents.bad.itemGone"));
    case BadCall::missingInvoice: return LocalizedStrings::text(QStringLiteral("intents.bad.missingInvoice"));
    case BadCall::missingClient: return LocalizedStrings::text(QStringLiteral("intents.bad.missingClient"));
    }
    return {};
}

// The argument must not be null. The German quotation marks are part of the pattern, not of the
// translated texts around it.
QString quoted(const BusArgument* argument)
{
    return QStringLiteral("\u201E%1\u201C").arg(QLatin1String(argument->name));
}

// "„a“", "„a“ und „b“", "„a“, „b“ und „c“".
QString quotedList(const QList<const BusArgument*>& arguments)
{
    QStringList names;
    for (const BusArgument* argument : arguments)
        names.append(quoted(argument));
    // No name gives an empty text and a single one stands alone, so below there are at least two
    // and `takeLast` has something to take.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    // No spaces are added around the joining word, so its translation has to bring them along. For
    // three names the comma joins the first two, then the word and the third follow.
    return names.join(QStringLiteral(", ")) + LocalizedStrings::text(QStringLiteral("intents.bad.and")) + last;
}

} // namespace

// Which fields of the problem are read depends on its kind: `argument` is null for `missing` and
// `tooMany`, so only the other branches may dereference it.
QString badArgumentsText(const BusArgumentProblem& problem)
{
    using Kind = BusArgumentProblem::Kind;
    switch (problem.kind) {
    case Kind::missing:
        // The count goes in twice: as a double to choose between singular and plural, and as an
        // integer to fill the placeholder.
        return LocalizedStrings::plural(QStringLiteral("intents.bad.missing %lld %@"), double(problem.missing.size()),
            { qint64(problem.missing.size()), quotedList(problem.missing) });
    case Kind::wrongType: {
        // The signature is part of the key, so "as" looks up "intents.type.as". A type newly used
        // in a method table needs a text under such a key. The bare signature follows as the third
        // value.
        const QString type = QLatin1String(problem.argument->type);
        return LocalizedStrings::format(QStringLiteral("intents.bad.wrongType %@ %@ %@"),
            { quoted(problem.argument), LocalizedStrings::text(QStringLiteral("intents.type.") + type), type });
    }
    case Kind::tooMany:
        // A method that takes nothing gets a sentence of its own instead of a plural form for
        // zero.
        if (problem.expected == 0)
            return LocalizedStrings::text(QStringLiteral("intents.bad.noArguments"));
        return LocalizedStrings::plural(
            QStringLiteral("intents.bad.tooMany %lld"), double(problem.expected), { problem.expected });
    case Kind::tooLong:
        return LocalizedStrings::plural(QStringLiteral("intents.bad.tooLong %@ %lld"), double(problem.limit),
            { quoted(problem.argument), problem.limit });
    case Kind::tooManyEntries:
        return LocalizedStrings::plural(QStringLiteral("intents.bad.tooManyEntries %@ %lld"), double(problem.limit),
            { quoted(problem.argument), problem.limit });
    case Kind::nameTooLong:
        return LocalizedStrings::plural(QStringLiteral("intents.bad.nameTooLong %@ %lld"), double(problem.limit),
            { quoted(problem.argument), problem.limit });
    // The limit reported here is already one below the system's, as `checkFileURI` sets it, so the
    // sentence can name the longest path that is accepted.
    case Kind::pathTooLong:
        return LocalizedStrings::plural(QStringLiteral("intents.bad.pathTooLong %@ %lld"), double(problem.limit),
            { quoted(problem.argument), problem.limit });
    }
    return {};
}

// The reply is made from the call itself, which gives it the caller's address and the serial
// number the caller waits for.
QDBusMessage badArgumentsReply(const QDBusMessage& call, const BusArgumentProblem& problem)
{
    return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), badArgumentsText(problem));
}

QDBusMessage badCallReply(const QDBusMessage& call, BadCall what)
{
    // The two names are the bus's standard errors, so a client can tell a missing method from bad
    // arguments without reading the text.
    const QString name = what == BadCall::unknownMethod ? QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")
                                                        : QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    return call.createErrorReply(name, badCallText(what));
}
