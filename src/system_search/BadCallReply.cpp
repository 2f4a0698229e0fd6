// The error replies of bad calls.
#include "system_search/BadCallReply.h"

#include "store/LocalizedStrings.h"

namespace {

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

} // namespace

QDBusMessage badCallReply(const QDBusMessage& call, BadCall what)
{
    const QString name = what == BadCall::unknownMethod ? QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")
                                                        : QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    return call.createErrorReply(name, badCallText(what));
}
