// The typed D-Bus error a bad call gets from the application's bus services: what was wrong, told in
// a short German sentence of its own. The arguments themselves, and the method's name, are never
// sent back: they may be a megabyte long, or empty.
#pragma once

#include "system_search/BusArguments.h"

#include <QDBusMessage>

// `missingInvoice`, `missingClient`: an action that opens a record, called without its identifier.
enum class BadCall { wrongArguments, unknownMethod, identifier, period, filter, status, action, itemGone, missingInvoice, missingClient };

// UnknownMethod for a method the interface does not have, InvalidArgs for anything else.
QDBusMessage badCallReply(const QDBusMessage& call, BadCall what);
// InvalidArgs naming what was wrong: the missing arguments by name, the argument of another type with
// the type it must have, or the bound an argument passed.
QDBusMessage badArgumentsReply(const QDBusMessage& call, const BusArgumentProblem& problem);
// The German sentence of that reply.
QString badArgumentsText(const BusArgumentProblem& problem);
