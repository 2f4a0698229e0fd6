// The will-save hook that writes the change history of reviewed and locked expenses into the save it
// describes.
#pragma once

#include "store/Date.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Expense;
class ManagedObject;
class ObjectContext;

class ExpenseChangeRecorder
{
public:
    static constexpr char userInfoKey[] = "ExpenseChangeRecorder";

    // The fields whose changes are recorded, in the order one save's changes are examined.
    static const QStringList& trackedKeys();
    // What a stored original never changes.
    static const QStringList& protectedOriginalKeys();

    // ---- Installing ----------------------------------------------------------------------------------
    // Hooks the recorder into every later save of the context; a second call for the same context adds
    // nothing.
    static void install(ObjectContext& context);
    static bool isInstalled(const ObjectContext& context);

    // ---- Value texts ---------------------------------------------------------------------------------
    // The canonical text of a raw value of the object's key by the key's kind; none for no value and for
    // what cannot be turned into text.
    static std::optional<QString> valueText(const QVariant& value, const QString& key, const ManagedObject& object);
    // The tracked keys and `lockedAt` with their current texts as one JSON object.
    static std::optional<QString> snapshotText(const Expense& expense);

    // Runs inside the save, before the store writes: one history row per recorded change, all at `at`.
    static void handleWillSave(ObjectContext& context, const Date& at);
};
