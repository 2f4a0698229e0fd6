// Why a request from outside a window was refused; each has a German message shown to the user
// and a D-Bus error name of its own.
#pragma once

#include "store/Result.h"

#include <QString>

class AppIntentFailure
{
public:
    enum Value : quint8 {
        storeUnavailable,
        appLocked,
        unsavedChanges,
        invoiceNotFound,
        clientNotFound,
        draftHasNoPDF,
        pdfNotArchived,
        noReceiptFiles,
    };

    constexpr AppIntentFailure(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    // The message in the interface language; the German text is its key.
    QString message() const;
    // "com.vorlix.Tallwick.Error.StoreUnavailable", …
    QString errorName() const;

private:
    Value m_value;
};

// A failure of the file system (the temporary folder of received files), not one of the above.
struct IntentFileError
{
    QString message;
};

template<typename T>
using IntentResult = Result<T, AppIntentFailure>;
