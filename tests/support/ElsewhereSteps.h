// The steps of a layout table in which another window changes, then deletes, the record an editor
// holds; each has taken effect once the editor's notice says so.
#pragma once

#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"

#include <functional>

namespace ElsewhereSteps {

// `change` alters the record as the other window saves it.
inline LayoutCheck::Step changed(PersistenceController& controller, const ManagedObject& record,
    StoredRecordNotice* notice, std::function<void(ManagedObject&)> change)
{
    return { QStringLiteral("changed elsewhere"),
        [&controller, &record, change = std::move(change)] {
            saveInAnotherContext(controller, record, [&change](ObjectContext&, ManagedObject& stored) { change(stored); });
        },
        [notice] { return notice->isVisible(); } };
}

// `kind` names the record as the notice does ("invoice", "client" …).
inline LayoutCheck::Step deleted(
    PersistenceController& controller, const ManagedObject& record, StoredRecordNotice* notice, const QString& kind)
{
    return { QStringLiteral("deleted elsewhere"),
        [&controller, &record] {
            saveInAnotherContext(controller, record,
                [](ObjectContext& context, ManagedObject& stored) { context.deleteObject(&stored); });
        },
        [notice, text = LocalizedStrings::text(QStringLiteral("storedRecord.deleted.") + kind)] {
            return notice->messageLabel()->text() == text;
        } };
}

} // namespace ElsewhereSteps
