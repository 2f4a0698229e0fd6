// The threaded background of the expense editor: work on the global thread pool, results back on the
// interface thread through the application object, dropped when the receiver went meanwhile.
#include "expenses/ExpenseEditorBackground.h"

#include "receipts/ReceiptRecognition.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace {

// Builds the set of functions through which the expense editor starts slow work without blocking.
// Reading, recognition and file loading each wrap their job in a closure and pass it to one shared
// helper, while waiting relies on a timer. The closures hold their own copies of the inputs, so a
// job needs nothing from the receiver while it runs. The helper takes the receiver's guard before
// the job starts, runs the job on a pool thread and posts the result back, where the guard decides
// whether it is delivered.
template <typename Value> void runDetached(QObject* receiver, std::function<Value()> work, std::function<void(Value)> done)
{
    // The guard is made and read on the interface thread only.
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        Value value = work();
        // The call is posted to the application object because the worker must not touch the
        // receiver, which may be destroyed while the job runs. The queued connection makes `done`
        // run from the event loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, value = std::move(value)] {
                // Test and call happen in one event on the interface thread, so a receiver living
                // there cannot vanish between them.
                if (guard)
                    done(value);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

ExpenseEditorBackground ExpenseEditorBackground::threaded()
{
    ExpenseEditorBackground background;
    background.readEInvoice = [](ExpenseOriginalSource::BytesReader bytes, std::optional<QString> fileName,
                                  QObject* receiver, EInvoiceDone done) {
        runDetached<std::optional<EInvoiceReading>>(
            receiver,
            [bytes, fileName]() -> std::optional<EInvoiceReading> {
                // An empty reader is tested first, since calling an empty std::function throws.
                // Missing bytes still lead to `done`, with no reading, so the caller learns that
                // the job ended.
                const std::optional<QByteArray> data = bytes ? bytes() : std::nullopt;
                if (!data)
                    return std::nullopt;
                return EInvoiceReading::read(*data, fileName);
            },
            std::move(done));
    };
    background.recognize = [](ExpenseOriginalSource::BytesReader bytes, ReceiptRecognition::OwnIdentity identity,
                               QObject* receiver, RecognitionDone done) {
        runDetached<std::optional<ReceiptRecognitionDraft>>(
            receiver,
            [bytes, identity]() -> std::optional<ReceiptRecognitionDraft> {
                const std::optional<QByteArray> data = bytes ? bytes() : std::nullopt;
                if (!data)
                    return std::nullopt;
                return ReceiptRecognition::recognize(*data, identity);
            },
            std::move(done));
    };
    background.loadFiles = [](std::function<ReceiptFileLoader::LoadResult()> load, QObject* receiver, FilesDone done) {
        runDetached<ReceiptFileLoader::LoadResult>(receiver, std::move(load), std::move(done));
    };
    background.wait = [](std::chrono::milliseconds delay, QObject* receiver, std::function<void()> done) {
        // Passing the receiver as the timer's context drops the call when the receiver is
        // destroyed before the delay is over.
        QTimer::singleShot(delay, receiver, std::move(done));
    };
    return background;
}
