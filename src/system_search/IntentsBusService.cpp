/*
 * Answers the application's D-Bus calls. A call enters through handleMessage, is checked against
 * the method table and goes on to the application's actions or to the data and entity queries.
 * These turn the arguments into typed values, run the action or answer with the shared environment
 * and send the reply or error themselves. Receipt import can reply later: pool threads read the
 * files, and their results come back to the service's thread, which answers once. Hooks connect
 * the service to the windows, the notifications and the session lock.
 */
#include "system_search/IntentsBusService.h"

#include "system_search/BadCallReply.h"
#include "store/BoundedRead.h"

#include "format/ShownName.h"
#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "system_search/DesktopSearchOpening.h"
#include "system_search/EntityQueries.h"
#include "system_search/IntentActions.h"
#include "system_search/IntentAnswers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcIntentsBus, "com.vorlix.Tallwick.Kurzbefehle")

namespace {

// Upper case without braces; uuidArgument reads this form back, so an identifier from a reply can
// be used in the next call.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Amounts travel as text with two decimals and a point whatever the locale: 1234.5 becomes
// "1234.50".
QString amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

QString dateText(const Date& date)
{
    return date.toLocalDateTime().toString(Qt::ISODate);
}

// The keys are what callers look up, so renaming one breaks them although the signature stays the
// same. Amount and dates are sent as text, isDraft as a boolean.
QVariantMap invoiceMap(const InvoiceEntity& entity)
{
    return { { QStringLiteral("id"), idText(entity.id) }, { QStringLiteral("scope"), entity.scope.storedValue() },
        { QStringLiteral("isDraft"), entity.isDraft }, { QStringLiteral("title"), entity.title },
        { QStringLiteral("subtitle"), entity.subtitle }, { QStringLiteral("number"), entity.number },
        { QStringLiteral("clientName"), entity.clientName }, { QStringLiteral("amount"), amountText(entity.amount) },
        { QStringLiteral("currency"), entity.currencyCode }, { QStringLiteral("date"), dateText(entity.date) },
        { QStringLiteral("dueDate"), dateText(entity.dueDate) }, { QStringLiteral("status"), entity.status },
        { QStringLiteral("companyName"), entity.companyName } };
}

QVariantMap clientMap(const ClientEntity& entity)
{
    return { { QStringLiteral("id"), idText(entity.id) }, { QStringLiteral("scope"), entity.scope.storedValue() },
        { QStringLiteral("name"), entity.name }, { QStringLiteral("subtitle"), entity.subtitle },
        { QStringLiteral("customerNumber"), entity.customerNumber }, { QStringLiteral("city"), entity.city },
        { QStringLiteral("companyName"), entity.companyName } };
}

// Builds the array by hand because a QVariantList would go out as "av", while the method table
// promises "aa{sv}". Naming the element type at the start gives even an empty list the right
// signature.
template<typename Entity>
QVariant entityList(const QList<Entity>& entities, QVariantMap (*toMap)(const Entity&))
{
    QDBusArgument argument;
    argument.beginArray(QMetaType::fromType<QVariantMap>());
    for (const Entity& entity : entities)
        argument << toMap(entity);
    argument.endArray();
    return QVariant::fromValue(argument);
}

// A UUID in its plain or braced form; anything else is none.
std::optional<QUuid> uuidArgument(const QString& text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

QStringList stringListArgument(const QVariant& value)
{
    // Qt hands over a list either already converted or still as a QDBusArgument to be read out;
    // both forms end in the same list.
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.toStringList();
}

// The parameters of ActivateAction ("av"), each unwrapped.
QVariantList variantListArgument(const QVariant& value)
{
    QVariantList list;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    else
        list = value.toList();
    // The elements of an "av" arrive wrapped in QDBusVariant. Without this step the callers' test
    // for a QString would fail for every parameter sent over the bus.
    for (QVariant& item : list) {
        if (item.canConvert<QDBusVariant>())
            item = item.value<QDBusVariant>().variant();
    }
    return list;
}

} // namespace

// Reduces the outcome of the bounded read to the data or none; the reason for a failure is not
// passed on. The data is moved out, so a large file is not copied here.
std::optional<QByteArray> IntentsBusService::readDescriptor(int fd, qint64 bound, int timeoutMs, const std::atomic<bool>* stop)
{
    BoundedRead::Result read = BoundedRead::readDescriptor(fd, bound, timeoutMs, stop);
    if (QByteArray* data = std::get_if<QByteArray>(&read))
        return std::move(*data);
    return std::nullopt;
}

namespace {

// A file of ImportReceiptFiles as it arrives: its name and its descriptor (a duplicate of its own).
struct HandedFile
{
    QString name;
    QDBusUnixFileDescriptor descriptor;
};

// Takes the "a(sh)" argument apart, one name and one descriptor per structure, and keeps the order
// in which the caller gave the files. A value that is no QDBusArgument gives an empty list.
QList<HandedFile> handedFiles(const QVariant& value)
{
    QList<HandedFile> files;
    if (!value.canConvert<QDBusArgument>())
        return files;
    // Has to be const: on a const argument beginArray and beginStructure select the reading
    // overloads, on a non-const one those that write.
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        HandedFile file;
        argument.beginStructure();
        argument >> file.name >> file.descriptor;
        argument.endStructure();
        files.append(file);
    }
    argument.endArray();
    return files;
}

// Reads one handed file within the bounds; what it holds is taken from the call's allowance of four
// times the file bound, shared by its files as they are read side by side.
ReceivedFile readFile(const HandedFile& handed, qint64 bound, int timeoutMs, std::atomic<qint64>& left,
    const std::atomic<bool>& stop)
{
    ReceivedFile file;
    file.name = handed.name;
    // Reads no more than the smaller of the file bound and what is left of the call's allowance.
    // An invalid descriptor is not read at all and ends as unreadable.
    const std::optional<QByteArray> data = handed.descriptor.isValid()
        ? IntentsBusService::readDescriptor(handed.descriptor.fileDescriptor(), std::min(bound, left.load()), timeoutMs, &stop)
        : std::nullopt;
    // Other readers may have used up the allowance since the bound was taken, so the size is
    // subtracted in one atomic step and the value before it decides. With a file bound of 10 the
    // call starts at 40; after four files of 10 a fifth finds 0, is marked unreadable and leaves
    // -10. Nothing is given back, so the files that finish after it are unreadable too.
    if (data && left.fetch_sub(data->size()) >= data->size())
        file.data = *data;
    else
        file.unreadable = true;
    return file;
}

// Returns true in every case, so that a handler can end with this call and thereby tell Qt that
// the message was handled. It says nothing about whether the reply arrived.
bool sendReply(const QDBusConnection& connection, const QDBusMessage& reply)
{
    connection.send(reply);
    return true;
}

bool sendFailure(const QDBusConnection& connection, const QDBusMessage& message, AppIntentFailure failure)
{
    return sendReply(connection, message.createErrorReply(failure.errorName(), failure.message()));
}

bool sendInvalid(const QDBusConnection& connection, const QDBusMessage& message, BadCall what)
{
    return sendReply(connection, badCallReply(message, what));
}

} // namespace

IntentsBusService::IntentsBusService(IntentEnvironment environment, Hooks hooks, QObject* parent)
    : QDBusVirtualObject(parent)
    , m_environment(std::move(environment))
    , m_hooks(std::move(hooks))
{
    // After this, notify and sessionLocked can be called without a test. The hooks activate,
    // openFiles and openItem may stay empty and are tested at each use.
    if (!m_hooks.notify)
        m_hooks.notify = &IntentsBusService::showNotification;
    if (!m_hooks.sessionLocked)
        m_hooks.sessionLocked = &IntentsBusService::logindSessionLocked;
    // One reader for each file of a few calls at once; a reader waits at most the read time.
    m_readers.setMaxThreadCount(16);
}

IntentsBusService::~IntentsBusService()
{
    // The flag has to be set before the wait, so that readers still waiting for data can stop
    // early instead of using up their read time. The wait keeps the service alive for as long as a
    // reader could still use it.
    m_stopReading->store(true);
    m_readers.waitForDone();
}

bool IntentsBusService::registerOn(QDBusConnection connection)
{
    // The object goes on the bus before the name is taken, so that whoever finds the name also
    // finds the object. If the name cannot be had, the object is taken off again and a failed call
    // leaves nothing registered.
    if (!connection.registerVirtualObject(QLatin1String(objectPath), this, QDBusConnection::SingleNode))
        return false;
    if (!connection.registerService(QLatin1String(serviceName))) {
        connection.unregisterObject(QLatin1String(objectPath));
        return false;
    }
    return true;
}

QString IntentsBusService::introspect(const QString&) const
{
    // Made from the table that also checks the calls, so the description and the accepted
    // arguments cannot drift apart.
    return BusArguments::introspection(methods());
}

bool IntentsBusService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // False leaves the message to Qt's own handling. That applies to messages that are no method
    // calls and to other interfaces; an unknown method of the two interfaces here gets an error
    // reply instead.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const bool application = message.interface() == QLatin1String(applicationInterface);
    if (!application && message.interface() != QLatin1String(intentsInterface))
        return false;
    // Every argument is held against the method's table before anything reads it.
    const BusMethod* method = BusArguments::find(methods(), message.interface(), message.member());
    if (!method)
        return sendInvalid(connection, message, BadCall::unknownMethod);
    if (const std::optional<BusArgumentProblem> problem = BusArguments::check(*method, message)) {
        if (message.member() == QLatin1String("Open"))
            notifyRefusedOpen(message, *problem);
        return sendReply(connection, badArgumentsReply(message, *problem));
    }
    // From here on the handlers may index the arguments without testing their number, because the
    // check has compared them with the method's table.
    return application ? handleApplication(message, connection) : handleIntents(message, connection);
}

void IntentsBusService::notifyRefusedOpen(const QDBusMessage& message, const BusArgumentProblem& problem)
{
    // A file manager reads no reply: the user learns which file did not open, and why.
    using Kind = BusArgumentProblem::Kind;
    // Only a path or name that is too long leads to a notification; any other problem is told in
    // the error reply alone.
    if (problem.kind != Kind::pathTooLong && problem.kind != Kind::nameTooLong)
        return;
    // The problem does not say which entry it came from, so the URIs are checked again and the
    // first one with a problem is named. One notification is enough, since the whole call was
    // refused.
    for (const QString& uri : stringListArgument(message.arguments().at(0))) {
        if (!BusArguments::checkFileURI(*problem.argument, uri))
            continue;
        const QString name = ShownName::shortened(
            QUrl::fromPercentEncoding(uri.sliced(uri.lastIndexOf(QLatin1Char('/')) + 1).toUtf8()));
        m_hooks.notify(LocalizedStrings::plural(problem.kind == Kind::pathTooLong
                ? QStringLiteral("intents.open.pathTooLong %@ %lld")
                : QStringLiteral("intents.open.nameTooLong %@ %lld"),
            double(problem.limit), { name, problem.limit }));
        return;
    }
}

bool IntentsBusService::handleApplication(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    if (member == QLatin1String("Activate")) {
        if (m_hooks.activate)
            m_hooks.activate();
        return sendReply(connection, message.createReply());
    }
    if (member == QLatin1String("Open")) {
        QStringList paths;
        for (const QString& uri : stringListArgument(arguments.at(0))) {
            const QUrl url(uri);
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
            else if (url.scheme().isEmpty() && uri.startsWith(QLatin1Char('/')))
                paths.append(uri);
        }
        if (m_hooks.openFiles && !paths.isEmpty())
            m_hooks.openFiles(paths);
        return sendReply(connection, message.createReply());
    }

    // The remaining method of this interface is ActivateAction: the name of the action, then its
    // parameters as a list of variants.
    const QString action = arguments.at(0).toString();
    const QVariantList parameter = variantListArgument(arguments.at(1));
    const bool hasTextParameter = parameter.size() == 1 && parameter.first().typeId() == QMetaType::QString;
    // The actions whose parameter is no record's UUID.
    if (action == QLatin1String("open-item")) {
        if (!hasTextParameter)
            return sendInvalid(connection, message, BadCall::identifier);
        // A result that no longer opens shows nothing: the search simply had an outdated item.
        const QString identifier = parameter.first().toString();
        // A hook, where set, replaces the default way of opening the item.
        const bool opened = m_hooks.openItem ? m_hooks.openItem(identifier) : openDesktopSearchItem(m_environment, identifier);
        if (!opened)
            return sendInvalid(connection, message, BadCall::itemGone);
        if (m_hooks.activate)
            m_hooks.activate();
        return sendReply(connection, message.createReply());
    }
    // These two take the raw value of a period or filter, which the identifier check below would
    // refuse.
    if (action == QLatin1String("revenue") || action == QLatin1String("open-invoices"))
        return answerAsNotification(message, connection, action, parameter);
    // The one parameter of an action, a UUID text (for a client also its search item's identifier);
    // none when absent.
    std::optional<QUuid> id;
    if (!parameter.isEmpty()) {
        if (hasTextParameter) {
            const QString text = parameter.first().toString();
            id = uuidArgument(text);
            // Only the two actions that create a document for a client accept a search item's
            // identifier. If no client is found, a text with the application's own scheme is
            // reported as a missing client, any other text as a wrong identifier.
            if (!id && m_environment.context && (action == QLatin1String("new-invoice") || action == QLatin1String("new-quote"))) {
                if (const Client* client = desktopSearchItemClient(*m_environment.context, text))
                    id = client->id();
                else if (text.startsWith(QLatin1String("tallwick://")))
                    return sendFailure(connection, message, AppIntentFailure(AppIntentFailure::clientNotFound));
            }
        }
        // A parameter that was given but not understood is an error. Otherwise a mistyped client
        // would silently start an invoice as if no client had been named.
        if (!id)
            return sendInvalid(connection, message, BadCall::identifier);
    }
    IntentResult<void> result;
    if (action == QLatin1String("new-invoice")) {
        result = performNewInvoice(m_environment, id);
    } else if (action == QLatin1String("new-quote")) {
        result = performNewQuote(m_environment, id);
    } else if (action == QLatin1String("capture-receipt") && !id) {
        result = performCaptureReceipt(m_environment);
    } else if (action == QLatin1String("open-invoice")) {
        if (!id)
            return sendInvalid(connection, message, BadCall::missingInvoice);
        result = performOpenInvoice(m_environment, *id);
    } else if (action == QLatin1String("open-client")) {
        if (!id)
            return sendInvalid(connection, message, BadCall::missingClient);
        result = performOpenClient(m_environment, *id);
    } else {
        return sendInvalid(connection, message, BadCall::action);
    }
    // The failure goes out twice: as a notification for the user of a launcher and as an error
    // reply for a program. The windows are brought forward only after success.
    if (!result) {
        m_hooks.notify(result.error().message());
        return sendFailure(connection, message, result.error());
    }
    if (m_hooks.activate)
        m_hooks.activate();
    return sendReply(connection, message.createReply());
}

bool IntentsBusService::answerAsNotification(
    const QDBusMessage& message, const QDBusConnection& connection, const QString& action, const QVariantList& parameter)
{
    // The desktop actions and typed shortcuts that answer: the answer's dialog becomes a
    // notification, since a launcher shows no reply.
    if (parameter.size() > 1 || (parameter.size() == 1 && parameter.first().typeId() != QMetaType::QString))
        return sendInvalid(connection, message, BadCall::wrongArguments);
    // A missing parameter and an empty text are treated alike: revenue then means this month,
    // open-invoices the open ones. The method Revenue has no such default and refuses an empty
    // period.
    const QString raw = parameter.isEmpty() ? QString() : parameter.first().toString();
    // Only a starting value: each branch below either replaces it or returns.
    IntentResult<QString> dialog = AppIntentFailure(AppIntentFailure::storeUnavailable);
    // Tested before any figure is worked out, since the answer's text would otherwise appear as a
    // notification while the session is locked.
    if (m_hooks.sessionLocked()) {
        dialog = AppIntentFailure(AppIntentFailure::appLocked);
    } else if (action == QLatin1String("revenue")) {
        const std::optional<RevenuePeriod> period = raw.isEmpty() ? RevenuePeriod(RevenuePeriod::thisMonth) : RevenuePeriod::fromRawValue(raw);
        if (!period)
            return sendInvalid(connection, message, BadCall::period);
        const IntentResult<RevenueAnswer> answer = answerRevenue(m_environment, *period);
        dialog = answer ? IntentResult<QString>(answer->dialog) : IntentResult<QString>(answer.error());
    } else {
        const std::optional<OpenInvoiceFilter> filter = raw.isEmpty() ? OpenInvoiceFilter(OpenInvoiceFilter::open) : OpenInvoiceFilter::fromRawValue(raw);
        if (!filter)
            return sendInvalid(connection, message, BadCall::filter);
        const IntentResult<OpenInvoicesAnswer> answer = answerOpenInvoices(m_environment, *filter);
        dialog = answer ? IntentResult<QString>(answer->dialog) : IntentResult<QString>(answer.error());
    }
    if (!dialog) {
        m_hooks.notify(dialog.error().message());
        return sendFailure(connection, message, dialog.error());
    }
    m_hooks.notify(*dialog);
    return sendReply(connection, message.createReply());
}

bool IntentsBusService::handleIntents(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    const bool isAnswer = member == QLatin1String("Revenue") || member == QLatin1String("OpenInvoices")
        || member == QLatin1String("FindInvoices") || member == QLatin1String("InvoicePDF");
    // The session bus does not tell who calls: answers that hand out data wait for an unlocked session.
    if (isAnswer && m_hooks.sessionLocked())
        return sendFailure(connection, message, AppIntentFailure::appLocked);

    if (member == QLatin1String("Revenue")) {
        // The raw text has to match exactly; an unknown period is refused before the store is
        // asked.
        const std::optional<RevenuePeriod> period = RevenuePeriod::fromRawValue(arguments.at(0).toString());
        if (!period)
            return sendInvalid(connection, message, BadCall::period);
        const IntentResult<RevenueAnswer> answer = answerRevenue(m_environment, *period);
        if (!answer)
            return sendFailure(connection, message, answer.error());
        // The order of the values must follow the method's row in the table: amount, currency,
        // dialog.
        return sendReply(connection, message.createReply({ amountText(answer->amount), answer->currencyCode, answer->dialog }));
    }
    if (member == QLatin1String("OpenInvoices")) {
        const std::optional<OpenInvoiceFilter> filter = OpenInvoiceFilter::fromRawValue(arguments.at(0).toString());
        if (!filter)
            return sendInvalid(connection, message, BadCall::filter);
        const IntentResult<OpenInvoicesAnswer> answer = answerOpenInvoices(m_environment, *filter);
        if (!answer)
            return sendFailure(connection, message, answer.error());
        return sendReply(connection, message.createReply({ entityList(answer->invoices, &invoiceMap), answer->dialog }));
    }
    if (member == QLatin1String("FindInvoices")) {
        // A bus string cannot be left out, so an empty one stands for a condition that is not set.
        // A text that is given but not understood is refused, because ignoring it would return
        // more invoices than were asked for.
        FindInvoicesRequest request;
        if (const QString text = arguments.at(0).toString(); !text.isEmpty())
            request.text = text;
        if (const QString status = arguments.at(1).toString(); !status.isEmpty()) {
            request.status = InvoiceStatusFilter::fromRawValue(status);
            if (!request.status)
                return sendInvalid(connection, message, BadCall::status);
        }
        if (const QString client = arguments.at(2).toString(); !client.isEmpty()) {
            request.clientID = uuidArgument(client);
            if (!request.clientID)
                return sendInvalid(connection, message, BadCall::identifier);
        }
        // The limit runs from 1 to 500; below 1 counts as 1.
        request.limit = std::min(arguments.at(3).toInt(), 500);
        const IntentResult<QList<InvoiceEntity>> answer = answerFindInvoices(m_environment, request);
        if (!answer)
            return sendFailure(connection, message, answer.error());
        return sendReply(connection, message.createReply(entityList(*answer, &invoiceMap)));
    }
    if (member == QLatin1String("InvoicePDF")) {
        const std::optional<QUuid> id = uuidArgument(arguments.at(0).toString());
        if (!id)
            return sendInvalid(connection, message, BadCall::identifier);
        const IntentResult<InvoicePDFAnswer> answer = answerInvoicePDF(m_environment, *id);
        if (!answer)
            return sendFailure(connection, message, answer.error());
        return sendReply(connection, message.createReply({ answer->data, answer->fileName, answer->contentType }));
    }
    if (member == QLatin1String("ImportReceiptFiles"))
        return importReceipts(message, connection);

    // Entity queries: identifiers always resolve; text and suggestions are empty with the app lock on.
    const auto invoiceReply = [&](const IntentResult<QList<InvoiceEntity>>& found) {
        return found ? sendReply(connection, message.createReply(entityList(*found, &invoiceMap)))
                     : sendFailure(connection, message, found.error());
    };
    const auto clientReply = [&](const IntentResult<QList<ClientEntity>>& found) {
        return found ? sendReply(connection, message.createReply(entityList(*found, &clientMap)))
                     : sendFailure(connection, message, found.error());
    };
    // Texts that are no UUID are skipped, so one bad identifier does not fail the query: of "abc"
    // and one valid UUID only the second is looked up. The reply can therefore be shorter than the
    // request.
    const auto ids = [&]() {
        QList<QUuid> list;
        for (const QString& text : stringListArgument(arguments.at(0))) {
            if (const std::optional<QUuid> id = uuidArgument(text))
                list.append(*id);
        }
        return list;
    };
    if (member == QLatin1String("InvoiceEntities"))
        return invoiceReply(InvoiceEntityQuery::entities(m_environment, ids()));
    if (member == QLatin1String("FindInvoiceEntities"))
        return invoiceReply(InvoiceEntityQuery::entitiesMatching(m_environment, arguments.at(0).toString()));
    if (member == QLatin1String("SuggestedInvoiceEntities"))
        return invoiceReply(InvoiceEntityQuery::suggestedEntities(m_environment));
    if (member == QLatin1String("ClientEntities"))
        return clientReply(ClientEntityQuery::entities(m_environment, ids()));
    if (member == QLatin1String("FindClientEntities"))
        return clientReply(ClientEntityQuery::entitiesMatching(m_environment, arguments.at(0).toString()));
    if (member == QLatin1String("SuggestedClientEntities"))
        return clientReply(ClientEntityQuery::suggestedEntities(m_environment));
    // Reached when the table lists a method that has no branch here; a new method needs both.
    return sendInvalid(connection, message, BadCall::unknownMethod);
}

// One call of ImportReceiptFiles on the interface thread: its files as they are read, in the order
// given, and whether it was answered.
struct IntentsBusService::ReceiptCall
{
    // Held by shared pointers in the readers, the queued deliveries and the timer, so it lives
    // until the last of them is done, even after the answer. Apart from the allowance its fields
    // are used only on the service's thread and need no lock.
    ReceiptCall(QDBusMessage call, QDBusConnection bus)
        : message(std::move(call))
        , connection(std::move(bus))
    { }
    // Kept because the reply is made from the message and sent on this connection after
    // handleMessage has returned.
    QDBusMessage message;
    QDBusConnection connection;
    // One place for each file handed over; a place without a value means that the file had not
    // been read when last looked at.
    QList<std::optional<ReceivedFile>> files;
    // Files not delivered yet. It counts on after the answer, while the places in the list are no
    // longer filled.
    qsizetype pending = 0;
    // Set once; it decides whether a delivered file goes into the reply or straight to the import.
    bool answered = false;
    // Bytes the call may still take in. Atomic because the readers subtract from it at the same
    // time.
    std::atomic<qint64> left { 0 };
};

bool IntentsBusService::importReceipts(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QList<HandedFile> handed = handedFiles(message.arguments().at(0));
    // Tells Qt that the reply comes later, so that returning from the handler does not count as an
    // answer.
    message.setDelayedReply(true);
    auto call = std::make_shared<ReceiptCall>(message, connection);
    call->pending = handed.size();
    call->files.resize(handed.size());
    call->left = 4 * m_maxReceiptBytes;
    // Without files no reader would ever deliver, and the caller would wait for the timer; the
    // import decides at once what an empty list means.
    if (handed.isEmpty()) {
        answerReceipts(*call);
        return true;
    }
    // Copied here so that the readers take their limits from the lambda and do not touch the
    // service's fields from another thread.
    const qint64 bound = m_maxReceiptBytes;
    const int timeoutMs = m_receiptTimeoutMs;
    const std::shared_ptr<std::atomic<bool>> stop = m_stopReading;
    // Each file is read on its own, so that a silent source holds up none of the others; the service
    // waits for its readers before it goes, so every delivery finds it.
    for (qsizetype i = 0; i < handed.size(); ++i) {
        // The lambda's copy of the file keeps its descriptor open until the read is over, although
        // the list here is gone by then. With 20 files and an otherwise idle pool, 16 are read at
        // once and four wait for a free thread.
        m_readers.start([this, call, file = handed.at(i), i, bound, timeoutMs, stop] {
            ReceivedFile read = readFile(file, bound, timeoutMs, call->left, *stop);
            if (stop->load())
                return;
            // The queued call moves the result to the service's thread, where receiptRead and the
            // timer run one after the other. That is why the count and the answered flag need no
            // lock.
            QMetaObject::invokeMethod(this, [this, call, i, read = std::move(read)] { receiptRead(call, i, read); },
                Qt::QueuedConnection);
        });
    }
    // A client waits some 25 seconds for its answer: what is in by then is answered, what comes later
    // goes to the windows as it arrives.
    QTimer::singleShot(m_receiptAnswerMs, this, [this, call] {
        // The timer is not cancelled when all files arrive early; this test keeps it from sending
        // a second reply.
        if (!call->answered)
            answerReceipts(*call);
    });
    return true;
}

void IntentsBusService::receiptRead(const std::shared_ptr<ReceiptCall>& call, qsizetype index, const ReceivedFile& file)
{
    // Counted down for unreadable files as well, otherwise a call with one bad file would be
    // answered only by the timer.
    --call->pending;
    if (!call->answered) {
        // Stored by index, not by arrival: if three files come in as 2, 0, 1, the count falls from
        // 3 to 0 and the reply still lists them in the order given.
        call->files[index] = file;
        if (call->pending == 0)
            answerReceipts(*call);
        return;
    }
    // After the answer the file is the windows' alone: they show it, or why it was not taken.
    if (file.unreadable) {
        const QString name
            = file.name.isEmpty() ? QStringLiteral("Beleg-%1").arg(index + 1) : ShownName::shortened(file.name);
        m_hooks.notify(LocalizedStrings::text(QStringLiteral("Der Beleg „%1“ konnte nicht gelesen werden.")).arg(name));
        return;
    }
    // Gets the same number that the answer would have used: the third file without a name is
    // "Beleg-3" either way.
    ReceivedFile named = file;
    if (named.name.isEmpty())
        named.name = QStringLiteral("Beleg-%1").arg(index + 1);
    // Each late file is imported on its own. Since the reply has already gone out, a failure can
    // reach the user only as a notification; success shows none here.
    const ReceiptImportResult result = importReceiptFiles(m_environment, { named });
    if (const auto* failure = std::get_if<AppIntentFailure>(&result))
        m_hooks.notify(failure->message());
    else if (const auto* fileError = std::get_if<IntentFileError>(&result))
        m_hooks.notify(fileError->message);
}

void IntentsBusService::answerReceipts(ReceiptCall& call)
{
    // From here on, files that are delivered later take the path after the answer in receiptRead.
    call.answered = true;
    // The files in so far, in the order given; those still on their way are not named.
    QList<ReceivedFile> files;
    for (qsizetype i = 0; i < call.files.size(); ++i) {
        // A file not in yet is passed on as an empty, unreadable one, which keeps the numbering.
        // If only the first of three is in, the other two become "Beleg-2" and "Beleg-3", and two
        // are still pending.
        ReceivedFile file = call.files.at(i).value_or(ReceivedFile { {}, {}, true });
        if (file.name.isEmpty())
            file.name = QStringLiteral("Beleg-%1").arg(i + 1);
        files.append(std::move(file));
    }
    const bool arriving = call.pending > 0;
    const ReceiptImportResult result = importReceiptFiles(m_environment, files);
    if (const auto* failure = std::get_if<AppIntentFailure>(&result)) {
        // Nothing is in yet but files are still arriving: the caller learns that they are on their way.
        if (arriving && *failure == AppIntentFailure::noReceiptFiles)
            sendReply(call.connection, call.message.createErrorReply(QLatin1String(receiptsStillArriving),
                LocalizedStrings::text(QStringLiteral("Die Belege werden noch gelesen; Quorvel übernimmt sie, sobald sie angekommen sind."))));
        else
            sendFailure(call.connection, call.message, *failure);
    } else if (const auto* fileError = std::get_if<IntentFileError>(&result)) {
        sendReply(call.connection, call.message.createErrorReply(QDBusError::Failed, fileError->message));
    } else {
        // The reply carries the paths that the import returned.
        sendReply(call.connection, call.message.createReply(std::get<QStringList>(result)));
    }
}

// Asks logind for the lock state of one session, found first by the environment and otherwise
// through the user. The calls block until they are answered. If the bus, the user or the session
// cannot be reached, the result is false, the same as for an unlocked session.
bool IntentsBusService::logindSessionLocked()
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (!system.isConnected())
        return false;
    const QString login1 = QStringLiteral("org.freedesktop.login1");
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    QDBusInterface manager(login1, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"), system);
    // The session the application was started in; started by the bus, the user's graphical session.
    QString sessionPath;
    if (const QString sessionID = qEnvironmentVariable("XDG_SESSION_ID"); !sessionID.isEmpty()) {
        // If logind does not know this session, the path stays empty and the search goes on with
        // the user's session below.
        const QDBusReply<QDBusObjectPath> session = manager.call(QStringLiteral("GetSession"), sessionID);
        if (session.isValid())
            sessionPath = session.value().path();
    }
    if (sessionPath.isEmpty()) {
        // GetUser expects an unsigned 32-bit number, and the cast gives the argument exactly that
        // bus type.
        const QDBusReply<QDBusObjectPath> user = manager.call(QStringLiteral("GetUser"), quint32(::getuid()));
        if (!user.isValid())
            return false;
        QDBusInterface userProperties(login1, user.value().path(), properties, system);
        const QDBusReply<QDBusVariant> display
            = userProperties.call(QStringLiteral("Get"), QStringLiteral("org.freedesktop.login1.User"), QStringLiteral("Display"));
        if (!display.isValid())
            return false;
        QString id;
        QDBusObjectPath path;
        // The property is a pair of session identifier and object path inside a variant. As above,
        // const selects the reading overloads; only the path is used afterwards.
        const QDBusArgument argument = display.value().variant().value<QDBusArgument>();
        argument.beginStructure();
        argument >> id >> path;
        argument.endStructure();
        sessionPath = path.path();
        // An empty path or "/" means that the user has no graphical session whose lock could be
        // asked for.
        if (sessionPath.isEmpty() || sessionPath == QLatin1String("/"))
            return false;
    }
    QDBusInterface sessionProperties(login1, sessionPath, properties, system);
    const QDBusReply<QDBusVariant> locked = sessionProperties.call(
        QStringLiteral("Get"), QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint"));
    // LockedHint is what the desktop last reported to logind, so a desktop that does not set it
    // counts as unlocked.
    return locked.isValid() && locked.value().variant().toBool();
}

void IntentsBusService::showNotification(const QString& message)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The casts matter, since the notification service expects exactly these bus types. By its
    // specification 0 replaces no earlier notification, and -1 leaves the display time to the
    // server.
    notify << QStringLiteral("Quorvel") << quint32(0) << QStringLiteral("com.vorlix.Tallwick") << QStringLiteral("Quorvel") << message
           << QStringList() << QVariantMap() << qint32(-1);
    // Sent without waiting, so a slow or absent notification service does not hold up the caller;
    // a failure goes unnoticed here.
    QDBusConnection::sessionBus().call(notify, QDBus::NoBlock);
}
