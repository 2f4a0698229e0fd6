// Small builders the expense tests share.
#pragma once

#include "model/SupplierDraft.h"

inline SupplierDraft sellerNamed(const QString& name)
{
    SupplierDraft draft;
    draft.name = name;
    return draft;
}
