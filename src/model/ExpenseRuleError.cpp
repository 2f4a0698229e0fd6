// The rules of expenses and their originals that refuse a change.
#include "model/ExpenseRuleError.h"

#include "store/LocalizedStrings.h"

#include <cstdio>

// Turns a refused rule into a localized message, wraps it as a general Error for callers, and
// prints refusals to the console.
QString ExpenseRuleError::description() const
{
    switch (m_kind) {
    case Kind::fileTooLarge:
        // Whole-number division to mebibytes: 20971520 / 1048576 gives 20.
        return LocalizedStrings::format(QStringLiteral("expense.error.fileTooLarge %lld"), { m_limitBytes / 1048576 });
    case Kind::lockedExpenseCannotBeDeleted:
        return LocalizedStrings::text(QStringLiteral("expense.error.lockedCannotBeDeleted"));
    case Kind::originalOfLockedExpenseCannotBeRemoved:
        return LocalizedStrings::text(QStringLiteral("expense.error.originalCannotBeRemoved"));
    case Kind::lockCannotBeUndone:
        return LocalizedStrings::text(QStringLiteral("expense.error.lockIsFinal"));
    case Kind::lockedExpenseCannotBeTrashed:
        return LocalizedStrings::text(QStringLiteral("expense.error.lockedCannotBeTrashed"));
    case Kind::originalIsReadOnly:
        return LocalizedStrings::text(QStringLiteral("expense.error.originalIsReadOnly"));
    }
    return {};
}

Error ExpenseRuleError::toError() const
{
    // The code is the position in `Kind`, from 0 for `fileTooLarge` to 5 for `originalIsReadOnly`,
    // so reordering the cases changes the codes.
    return Error::rule(description(), QString::fromLatin1(domain), qint64(m_kind));
}

void ExpenseRuleError::printRefusal(const QString& text)
{
    const QByteArray line = QStringLiteral("[Ausgaben] %1\n").arg(text).toUtf8();
    std::fputs(line.constData(), stdout);
    // Flushing makes the line appear at once even when standard output is buffered.
    std::fflush(stdout);
}
