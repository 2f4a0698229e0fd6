// A second process for the store tests: writes to a store file while the test process watches.
//   store_writer <store> rename <invoice-id> <number>   changes one invoice's number and exits; a
//                                                        failed save prints "failed: <message>" and
//                                                        "kept: <number the context holds>"
//   store_writer <store> loop                            inserts invoices one save at a time, printing
//                                                        "saved <n> <id>" after each completed save
//   store_writer <store> delete <invoice-id>             deletes one invoice (with its lines) and exits
//   store_writer <store> delete-record <entity> <id>  deletes one record an editor edits and exits
//   store_writer <store> set-record <entity> <id> <key> <text>  sets one value of it (a binary one
//                                                        given in Base64) and exits
//   store_writer <store> numbers                         prints the number of every invoice, one a line
//   store_writer <store> load-error                      prints the code and text of the load failure,
//                                                        then "files:" and the names in the store's folder
//                                                        once the store is closed again
//   store_writer <store> newer <version>                 writes a client and the schema version into
//                                                        the write-ahead log, then dies without closing
//   store_writer <store> cycle                           opens the store, saves an invoice, closes it
//                                                        with its checkpoint, and again and again,
//                                                        printing "saved <n> <id>" after each save
//   store_writer <store> die-after-log-header            saves an invoice and dies once the log's
//                                                        header is written, before its first frame
#include "model/Entities.h"
#include "model/PersistenceController.h"

#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

using PositionedWrite = ssize_t (*)(int, const void *, size_t, off_t);
PositionedWrite previousPositionedWrite = nullptr;
bool logHeaderWritten = false;

bool isLog(int fd)
{
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length > 4 && std::string_view(target, size_t(length)).ends_with("-wal");
}

// Lets the log's header reach the disk and dies at the first write behind it.
ssize_t writeUntilTheFirstFrame(int fd, const void *data, size_t count, off_t offset)
{
    if (isLog(fd)) {
        if (offset == 0 && count == 32)
            logHeaderWritten = true;
        else if (logHeaderWritten)
            std::raise(SIGKILL);
    }
    return previousPositionedWrite(fd, data, count, offset);
}

bool dieAfterTheLogHeader()
{
    sqlite3_vfs *vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3)
        return false;
    previousPositionedWrite = reinterpret_cast<PositionedWrite>(vfs->xGetSystemCall(vfs, "pwrite64"));
    return previousPositionedWrite
        && vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(writeUntilTheFirstFrame)) == SQLITE_OK;
}

// Opens, saves and closes the store again and again until it is killed.
int cycle(const QString &path, UserDefaults &defaults)
{
    for (int n = 1;; ++n) {
        auto controller = std::make_unique<PersistenceController>(false, path, &defaults);
        if (const auto &error = controller->loadState()->error()) {
            std::printf("load failed: %s\n", qPrintable(error->fullDescription()));
            return 3;
        }
        auto *invoice = controller->viewContext().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("Z-%1").arg(n));
        if (!controller->viewContext().saveIfChanged().ok())
            return 6;
        std::printf("saved %d %s\n", n, qPrintable(invoice->id().toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
        controller->closeStore();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath(QStringLiteral("defaults.ini")));
    if (args.at(2) == QLatin1String("load-error")) {
        {
            // Prints "<code> <description>" of the load failure, or nothing when the store loaded.
            PersistenceController controller(false, args.at(1), &defaults);
            if (const auto &error = controller.loadState()->error())
                std::printf("%lld %s\n", qlonglong(error->code()), qPrintable(error->description()));
        }
        // What the attempt left in the folder (a private mount of a test may be seen only from here).
        const QStringList names = QFileInfo(args.at(1)).dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        std::printf("files: %s\n", qPrintable(names.join(QLatin1Char(' '))));
        return 0;
    }
    if (args.at(2) == QLatin1String("cycle"))
        return cycle(args.at(1), defaults);
    PersistenceController controller(false, args.at(1), &defaults);
    if (controller.loadState()->error())
        return 3;
    if (args.at(2) == QLatin1String("die-after-log-header")) {
        if (!dieAfterTheLogHeader())
            return 6;
        controller.viewContext().insert<Invoice>()->setInvoiceNumber(QStringLiteral("nie gespeichert"));
        (void)controller.viewContext().saveIfChanged();
        return 7;
    }
    ObjectContext &context = controller.viewContext();
    if (args.at(2) == QLatin1String("rename") && args.size() == 5) {
        auto found = context.fetch<Invoice>(
            Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), QUuid::fromString(args.at(3)))));
        if (!found || found.value().size() != 1)
            return 4;
        Invoice *invoice = found.value().first();
        invoice->setInvoiceNumber(args.at(4));
        const Status saved = context.saveIfChanged();
        if (saved)
            return 0;
        std::printf("failed: %s\nkept: %s\n", qPrintable(saveFailureMessage(saved.error(), AfterSaveFailure::InputKept)),
                    qPrintable(invoice->invoiceNumber()));
        return 5;
    }
    if (args.at(2) == QLatin1String("delete") && args.size() == 4) {
        auto found = context.fetch<Invoice>(
            Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), QUuid::fromString(args.at(3)))));
        if (!found || found.value().size() != 1)
            return 4;
        context.deleteObject(found.value().first());
        return context.saveIfChanged().ok() ? 0 : 5;
    }
    if ((args.at(2) == QLatin1String("delete-record") && args.size() == 5)
        || (args.at(2) == QLatin1String("set-record") && args.size() == 7)) {
        // The records an editor edits, by their entity's name.
        const QList<const EntityDescription *> entities = {&Client::entityDescription(), &Supplier::entityDescription(),
                                                           &Expense::entityDescription(), &CatalogItem::entityDescription(),
                                                           &Invoice::entityDescription(), &Quote::entityDescription(),
                                                           &RecurringInvoice::entityDescription(),
                                                           &CompanyProfile::entityDescription(),
                                                           &AdditionalCompany::entityDescription()};
        const EntityDescription *entity = nullptr;
        for (const EntityDescription *candidate : entities) {
            if (candidate->name() == args.at(3))
                entity = candidate;
        }
        if (!entity)
            return 2;
        FetchRequest request(*entity);
        request.predicate = Predicate::equal(QStringLiteral("id"), QUuid::fromString(args.at(4)));
        auto found = context.fetch(request);
        if (!found || found.value().size() != 1)
            return 4;
        ManagedObject *record = found.value().first();
        if (args.at(2) == QLatin1String("delete-record"))
            context.deleteObject(record);
        else if (const PropertyDescription *property = entity->property(args.at(5));
                 property && property->type == AttributeType::Binary)
            record->setValue(args.at(5), QByteArray::fromBase64(args.at(6).toLatin1()));
        else
            record->setValue(args.at(5), args.at(6));
        return context.saveIfChanged().ok() ? 0 : 5;
    }
    if (args.at(2) == QLatin1String("numbers")) {
        auto found = context.fetch<Invoice>(Invoice::fetchRequest().sortedBy(QStringLiteral("invoiceNumber")));
        if (!found)
            return 4;
        for (Invoice *invoice : found.value())
            std::printf("%s\n", qPrintable(invoice->invoiceNumber()));
        std::fflush(stdout);
        return 0;
    }
    if (args.at(2) == QLatin1String("newer") && args.size() == 4) {
        context.insert<Client>()->setLastName(QStringLiteral("Neuer"));
        if (!context.saveIfChanged().ok())
            return 5;
        auto connection = SqliteConnection::open(args.at(1), {});
        if (!connection || !connection.value()->exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")).ok())
            return 6;
        if (!connection.value()->exec(QStringLiteral("PRAGMA user_version=%1").arg(args.at(3).toInt())).ok())
            return 7;
        // Dies with every connection open: the new version stays in the write-ahead log.
        std::raise(SIGKILL);
    }
    if (args.at(2) == QLatin1String("loop")) {
        for (int n = 1;; ++n) {
            auto *invoice = context.insert<Invoice>();
            invoice->setInvoiceNumber(QStringLiteral("L-%1").arg(n));
            // Enough bytes per save that a kill often lands inside a write.
            invoice->setFooterNote(QString(4000, QLatin1Char('x')));
            if (!context.saveIfChanged().ok())
                return 6;
            std::printf("saved %d %s\n", n, qPrintable(invoice->id().toString(QUuid::WithoutBraces)));
            std::fflush(stdout);
        }
    }
    return 2;
}
