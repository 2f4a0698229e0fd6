// The actions that open a window or hand files on: a new invoice or quote (for a client when one is
// given), capturing a receipt, opening an invoice or a client, and taking files as receipts. None
// changes data; each posts a request to the router or hands files to the receipt inbox.
#pragma once

#include "system_search/AppIntentFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <variant>

struct IntentEnvironment;

IntentResult<void> performNewInvoice(const IntentEnvironment& environment, const std::optional<QUuid>& clientID);
IntentResult<void> performNewQuote(const IntentEnvironment& environment, const std::optional<QUuid>& clientID);
IntentResult<void> performCaptureReceipt(const IntentEnvironment& environment);
IntentResult<void> performOpenInvoice(const IntentEnvironment& environment, const QUuid& invoiceID);
IntentResult<void> performOpenClient(const IntentEnvironment& environment, const QUuid& clientID);

// One received file: its own name (perhaps empty) and its content.
struct ReceivedFile
{
    QString name;
    QByteArray data;
    // The content could not be read whole; the file is skipped.
    bool unreadable = false;
};

// The temporary folder could not be made: the failure of the file system, not an AppIntentFailure.
using ReceiptImportResult = std::variant<QStringList, AppIntentFailure, IntentFileError>;
// Writes the files into a fresh temporary folder and hands the written paths to the receipt inbox;
// an unnamed file at position i becomes "Beleg-<i+1>". Files whose cleaned names are equal are kept
// apart as "name (2).ext", … Returns the paths handed over.
ReceiptImportResult importReceiptFiles(const IntentEnvironment& environment, const QList<ReceivedFile>& files);
