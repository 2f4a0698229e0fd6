// The payment state sealed in the archive of an issued invoice (`documentArchiveData`, a binary
// property list whose key "payments" holds it). Only that key is read or written here; every other
// part of the archive passes through untouched.
#pragma once

#include "payments/DocumentPaymentState.h"

#include <QByteArray>

#include <optional>

class Invoice;

class ArchivedPaymentState
{
public:
    ArchivedPaymentState() = delete;

    // The archive's state; none without an archive, without the key, or when the key does not read.
    static std::optional<DocumentPaymentState> load(const Invoice& invoice);
    // Seals the state from before a change into the archive of an issued ordinary invoice whose
    // archive holds none. An archive that holds one, readable or not, keeps it. Changes the object,
    // does not save; true when the archive was written.
    static bool refresh(Invoice& invoice);
};
