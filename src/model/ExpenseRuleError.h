// The rules of expenses and their originals that refuse a change, with the message for the user.
#pragma once

#include "store/Error.h"

#include <QString>

class ExpenseRuleError
{
public:
    // From `lockCannotBeUndone` on the cases refuse what a save would otherwise change for good, in every
    // context: a saved lock undone or moved, a locked expense put into the trash, a stored file altered.
    enum class Kind {
        fileTooLarge,
        lockedExpenseCannotBeDeleted,
        originalOfLockedExpenseCannotBeRemoved,
        lockCannotBeUndone,
        lockedExpenseCannotBeTrashed,
        originalIsReadOnly,
    };

    static constexpr char domain[] = "Tallwick.ExpenseRuleError";

    static ExpenseRuleError fileTooLarge(qint64 limitBytes) { return ExpenseRuleError(Kind::fileTooLarge, limitBytes); }
    static ExpenseRuleError lockedExpenseCannotBeDeleted()
    {
        return ExpenseRuleError(Kind::lockedExpenseCannotBeDeleted);
    }
    static ExpenseRuleError originalOfLockedExpenseCannotBeRemoved()
    {
        return ExpenseRuleError(Kind::originalOfLockedExpenseCannotBeRemoved);
    }
    static ExpenseRuleError lockCannotBeUndone() { return ExpenseRuleError(Kind::lockCannotBeUndone); }
    static ExpenseRuleError lockedExpenseCannotBeTrashed() { return ExpenseRuleError(Kind::lockedExpenseCannotBeTrashed); }
    static ExpenseRuleError originalIsReadOnly() { return ExpenseRuleError(Kind::originalIsReadOnly); }

    Kind kind() const { return m_kind; }
    // The largest size an original may have; 0 for the other kinds.
    qint64 limitBytes() const { return m_limitBytes; }
    // The user's message in the interface language; the limit in whole mebibytes.
    QString description() const;
    // A rule error of the domain above with the kind's position as its code.
    Error toError() const;

    bool operator==(const ExpenseRuleError&) const = default;

    // Writes one "[Ausgaben]" line on standard output: what a refused save would have changed.
    static void printRefusal(const QString& text);

private:
    explicit ExpenseRuleError(Kind kind, qint64 limitBytes = 0)
        : m_kind(kind)
        , m_limitBytes(limitBytes)
    { }

    Kind m_kind;
    qint64 m_limitBytes;
};
