// How an editor of a stored record is left once the user gave up its input.
#include "ui/views/StoredRecordEditor.h"

#include "ui/views/GuardedEditor.h"

void StoredRecordEditor::leaveEditor()
{
    if (auto* guarded = dynamic_cast<GuardedEditor*>(this))
        guarded->cancel();
}
