// The application's D-Bus face, standing in for the platform's intents: at /com/vorlix/Tallwick it
// answers org.freedesktop.Application (Activate, Open, ActivateAction with "new-invoice",
// "new-quote", "capture-receipt", "open-invoice", "open-client", "open-item", "revenue" and
// "open-invoices") and com.vorlix.Tallwick.Intents1
// (the four answers, the receipt import and the entity queries). Every call is held against its
// method's table of arguments and bounds before any is read: a missing argument is named, a path
// the system could not open is refused with its limit. Each refusal is a D-Bus error of its
// own name carrying the German message; a refused action is also shown as a notification, since
// launchers read no reply. Files handed over by descriptor are read on a thread of their own, so
// that no source, however slow, holds up the windows; the call is answered once they are in.
#pragma once

#include "model/ExpenseDocument.h"
#include "system_search/BusArguments.h"
#include "system_search/IntentActions.h"
#include "system_search/IntentEnvironment.h"

#include <QDBusVirtualObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QDBusConnection;
class QDBusMessage;

class IntentsBusService : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr char serviceName[] = "com.vorlix.Tallwick";
    static constexpr char objectPath[] = "/com/vorlix/Tallwick";
    static constexpr char intentsInterface[] = "com.vorlix.Tallwick.Intents1";
    static constexpr char applicationInterface[] = "org.freedesktop.Application";
    // A file handed over by descriptor is read to one byte past the limit of a received file, so that
    // the intake refuses a larger one with its cause; one larger still is skipped, and so are those
    // past four times this in one call.
    static constexpr qint64 maxReceiptFileBytes = ExpenseDocument::maximumByteSize + 1;
    // A descriptor not read to its end within this time is skipped.
    static constexpr int receiptReadTimeoutMs = 10000;
    // A receipt import is answered once its files are in, or after this time with those that are:
    // the others go to the windows as they arrive. When none is in by then, the answer is this error,
    // with a German text saying that the files are still read and taken once they are in.
    static constexpr int receiptAnswerMs = 4000;
    static constexpr char receiptsStillArriving[] = "com.vorlix.Tallwick.Error.ReceiptsStillArriving";

    struct Hooks
    {
        // Brings a window forward (Activate, and every action that opens one).
        std::function<void()> activate;
        // Files given as at start.
        std::function<void(const QStringList& paths)> openFiles;
        // Whether the user's session is locked (answers refuse then); none when it cannot be told.
        std::function<bool()> sessionLocked;
        // Shows a refused action's message and an answer's dialog; the desktop's notification by default.
        std::function<void(const QString& message)> notify;
        // Opens a chosen desktop-search result by its item identifier; true when a record opens.
        // By default the record is looked up in the environment's store.
        std::function<bool(const QString& identifier)> openItem;
    };

    IntentsBusService(IntentEnvironment environment, Hooks hooks, QObject* parent = nullptr);
    ~IntentsBusService() override;

    // Bounds of a file handed over by descriptor (tests use small ones).
    void setReceiptLimits(qint64 maxBytes, int timeoutMs, int answerMs = receiptAnswerMs)
    {
        m_maxReceiptBytes = maxBytes;
        m_receiptTimeoutMs = timeoutMs;
        m_receiptAnswerMs = answerMs;
    }

    // Both interfaces' methods with their arguments and the bounds every call is held to before use.
    static const QList<BusMethod>& methods();

    // Registers the object and the bus name on the connection; false when either is taken.
    bool registerOn(QDBusConnection connection);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The session's LockedHint of logind on the system bus; false when logind cannot be asked.
    static bool logindSessionLocked();
    // Reads a descriptor to its end; none when it holds more than `bound` bytes, is not at its end
    // within `timeoutMs`, or `stop` turns true.
    static std::optional<QByteArray> readDescriptor(int fd, qint64 bound, int timeoutMs, const std::atomic<bool>* stop = nullptr);
    // Posts a notification through org.freedesktop.Notifications on the session bus.
    static void showNotification(const QString& message);

private:
    bool handleApplication(const QDBusMessage& message, const QDBusConnection& connection);
    void notifyRefusedOpen(const QDBusMessage& message, const BusArgumentProblem& problem);
    bool handleIntents(const QDBusMessage& message, const QDBusConnection& connection);
    struct ReceiptCall;
    bool importReceipts(const QDBusMessage& message, const QDBusConnection& connection);
    // A file of a receipt import read: kept for the answer, or after it handed to the windows.
    void receiptRead(const std::shared_ptr<ReceiptCall>& call, qsizetype index, const ReceivedFile& file);
    void answerReceipts(ReceiptCall& call);
    bool answerAsNotification(const QDBusMessage& message, const QDBusConnection& connection, const QString& action,
        const QVariantList& parameter);

    IntentEnvironment m_environment;
    Hooks m_hooks;
    qint64 m_maxReceiptBytes = maxReceiptFileBytes;
    int m_receiptTimeoutMs = receiptReadTimeoutMs;
    int m_receiptAnswerMs = receiptAnswerMs;
    // The readers of handed-over files; told to stop, and waited for, when the service goes.
    QThreadPool m_readers;
    std::shared_ptr<std::atomic<bool>> m_stopReading = std::make_shared<std::atomic<bool>>(false);
};
