// What keeps a form from being saved.
#include "store/FieldRefusals.h"

QStringList FieldRefusals::fields() const
{
    QStringList all = missing;
    for (const Wrong& entry : wrong)
        all.append(entry.field);
    return all;
}
