// How the expense editor's background work runs: loading received files, reading the e-invoice of an
// original, recognising a receipt, and waiting for typing to pause. Each call returns at once and hands
// its result to `done` on the interface thread later, never while the caller is still inside the call,
// and not at all once `receiver` is gone. The editor gets the threaded form; tests hand in their own and decide when and
// with what each call finishes, so no test waits on a clock or runs a nested event loop.
#pragma once

#include "expenses/ExpenseOriginalSource.h"

#include "receipts/EInvoiceReading.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptOwnIdentity.h"
#include "receipts/ReceiptRecognitionDraft.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

struct ExpenseEditorBackground
{
    using EInvoiceDone = std::function<void(std::optional<EInvoiceReading>)>;
    using RecognitionDone = std::function<void(std::optional<ReceiptRecognitionDraft>)>;
    using FilesDone = std::function<void(ReceiptFileLoader::LoadResult)>;

    // The bytes read and parsed as an e-invoice; none when nothing was read or it holds none.
    std::function<void(ExpenseOriginalSource::BytesReader bytes, std::optional<QString> fileName, QObject* receiver,
        EInvoiceDone done)>
        readEInvoice;
    // The bytes recognised for the identity, in the reader helper under its limits.
    std::function<void(ExpenseOriginalSource::BytesReader bytes, ReceiptRecognition::OwnIdentity identity,
        QObject* receiver, RecognitionDone done)>
        recognize;
    // Received files loaded by `load` (it blocks: files are read, checked and analysed).
    std::function<void(std::function<ReceiptFileLoader::LoadResult()> load, QObject* receiver, FilesDone done)> loadFiles;
    // `done` after the delay.
    std::function<void(std::chrono::milliseconds delay, QObject* receiver, std::function<void()> done)> wait;

    // Reading and recognition on the global thread pool, the wait on a single-shot timer.
    static ExpenseEditorBackground threaded();
};
