// The backup export over a snapshot of the store file.
#include "backup/BackupExporter.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "backup/ZipArchiveWriter.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "backup/AccountingOriginals.h"
#include "export/ArchiveFileNames.h"
#include "model/CompanyProfile.h"
#include "model/InvoiceAttachmentList.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "store/PersistentStore.h"
#include "store/SqliteConnection.h"
#include "tax/TextTrimming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>
#include <QSysInfo>
#include <QUuid>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>

namespace {

// Writes a backup archive from a frozen copy of the store. run() takes the snapshot, and
// writeArchive() walks it entity by entity: the keys first, then the rows in key ranges, which
// ArchiveRun turns into JSON records while it writes large binaries and readable copies straight
// into the archive. RecordCollector holds the records of one entity until they can be sorted by id
// and written as a single entry. The manifest lists the entities written, so it follows them, and
// the readme comes last. An error after the archive was created removes the unfinished archive.
QString textOf(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// A null flag means that the run cannot be cancelled.
bool isCancelled(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load();
}

// The columns read for one entity: its attributes (large ones from the side table), the record
// ids the to-one relationships point to, and the row's own key.
struct EntityQuery
{
    QList<const PropertyDescription*> attributes;
    QList<const PropertyDescription*> relationships;
    // Column of each attribute and relationship in the select list.
    QString sql;
    // When false, column 1 of the select list is NULL and recordID() derives the id from the store
    // and the row key.
    bool hasIDColumn = false;
};

EntityQuery queryFor(const EntityDescription& entity)
{
    EntityQuery query;
    query.attributes = BackupCoding::storedAttributes(entity);
    query.relationships = BackupCoding::storedRelationships(entity);
    const PropertyDescription* idAttribute = entity.property(u"id");
    // A lazy attribute lies in the side table and not in the entity's own, so a lazy id could not
    // be selected as a column of t.
    query.hasIDColumn = idAttribute && idAttribute->isAttribute() && idAttribute->type == AttributeType::UUID
        && !idAttribute->isLazy;
    // encodeRow() reads by position, so this order is a contract: key, id, one column per
    // attribute, two per relationship. With 3 attributes and 2 relationships, the relationships
    // begin at column 5 and the list has 9 columns.
    QStringList columns { QStringLiteral("t.Z_PK"),
        query.hasIDColumn ? QStringLiteral("t.\"id\"") : QStringLiteral("NULL") };
    for (const PropertyDescription* attribute : query.attributes) {
        // A scalar subquery and not a join: a row without a large value stays in the result, with
        // NULL in this place.
        if (attribute->isLazy)
            columns.append(QStringLiteral("(SELECT x.value FROM %1 AS x WHERE x.owner = t.Z_PK AND x.attribute = '%2')")
                               .arg(PersistentStore::largeDataTableName(entity), attribute->name));
        else
            columns.append(QStringLiteral("t.") + PersistentStore::quoted(attribute->name));
    }
    for (const PropertyDescription* relationship : query.relationships) {
        const QString column = QStringLiteral("t.") + PersistentStore::quoted(relationship->name);
        columns.append(column);
        const EntityDescription* destination = relationship->destination;
        const PropertyDescription* destinationID = destination ? destination->property(u"id") : nullptr;
        // The target's id comes along with its key, so that a record can name its target without a
        // second query. A target without a usable id column gets NULL here, which keeps the step
        // of two columns per relationship.
        if (destinationID && destinationID->isAttribute() && destinationID->type == AttributeType::UUID && !destinationID->isLazy)
            columns.append(QStringLiteral("(SELECT d.\"id\" FROM %1 AS d WHERE d.Z_PK = %2)")
                               .arg(PersistentStore::tableName(*destination), column));
        else
            columns.append(QStringLiteral("NULL"));
    }
    // The two bounds are keys taken from keysOf(), bound anew for each batch by writeArchive().
    query.sql = QStringLiteral("SELECT %1 FROM %2 AS t WHERE t.Z_PK >= ? AND t.Z_PK <= ? ORDER BY t.Z_PK")
                    .arg(columns.join(QStringLiteral(", ")), PersistentStore::tableName(entity));
    return query;
}

// Whether the text is a UUID as uuidText() writes it: upper case, with hyphens, no braces.
bool isUuidText(QStringView text)
{
    // A check of the shape alone, cheaper than parsing. A lower-case id fails it and is parsed and
    // rewritten by recordID().
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

// Paths given to readable copies in this run, compared without regard to case.
struct UsedPaths
{
    QSet<QString> paths;

    // Gives out a path once and counts up from 2 on a clash: with "a/R-1.pdf" taken, the next
    // claim of the same stem gets "a/R-1-2.pdf", then "a/R-1-3.pdf". Names that differ only in
    // case count as a clash, since they would overwrite each other when unpacked on a file system
    // that ignores case.
    QString claim(const QString& stem, const QString& extension)
    {
        QString candidate = stem + QLatin1Char('.') + extension;
        for (int n = 2; paths.contains(candidate.toLower()); ++n)
            candidate = stem + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + extension;
        paths.insert(candidate.toLower());
        return candidate;
    }
};

// The state of one archive being written: the target, the paths given out and the buffers reused
// from row to row. The writer and the options are held by reference and must outlive it.
class ArchiveRun
{
public:
    ArchiveRun(ZipArchiveWriter& zip, const BackupExporter::Options& options, QString storeIdentifier)
        : m_zip(zip)
        , m_options(options)
        , m_storeIdentifier(std::move(storeIdentifier))
        , m_documentsFolder(ArchiveFileNames::safeFileName(textOf("backup.folder.documents"), BackupExporter::folderNameLimit))
        , m_invoicesFolder(ArchiveFileNames::safeFileName(textOf("backup.folder.invoices"), BackupExporter::folderNameLimit))
    {
    }

    const QString& documentsFolder() const { return m_documentsFolder; }
    // The readable copy of each expense original, by the row of its document.
    void setDocumentCopies(QHash<qint64, QString> copies) { m_documentCopies = std::move(copies); }

    // Stamps the entry with the time of the run and not the current time, so the entries added
    // here share one timestamp.
    Status add(const QString& name, QByteArrayView data, bool compress)
    {
        return m_zip.addEntry(name, data, m_options.now, compress);
    }

    // A row's own record and the relationships that point to it both get their id here, from the
    // same key and id value. Changing the rule for one of them alone would break the links between
    // records.
    QString recordID(const EntityDescription& entity, qint64 key, const QVariant& idValue) const
    {
        // The store keeps ids as the record writes them; only another form is read and written anew.
        if (idValue.isValid() && isUuidText(idValue.toString()))
            return idValue.toString();
        const QUuid id = idValue.isValid() ? QUuid::fromString(idValue.toString()) : QUuid();
        if (!id.isNull())
            return BackupCoding::uuidText(id);
        // Without a readable id, the name to derive from is made of the store identifier, the
        // entity and the row key, for example ending in "Invoice/p12" for row 12 of Invoice.
        return BackupCoding::uuidText(BackupCoding::derivedID(
            QStringLiteral("tallwick://%1/%2/p%3").arg(m_storeIdentifier, entity.name()).arg(key)));
    }

    // One row into its record (`json`); binaries over the inline limit go out as entries at once.
    Status encodeRow(const EntityDescription& entity, const EntityQuery& query, SqliteStatement& row, QString& id,
        QByteArray& json)
    {
        const qint64 key = row.columnInt64(0);
        id = recordID(entity, key, row.isNull(1) ? QVariant() : QVariant(row.columnText(1)));
        const bool isInvoice = entity.name() == QLatin1String("Invoice");
        const bool isDocument = entity.name() == QLatin1String("ExpenseDocument");
        QVariantHash invoiceValues;
        // Sized before the loop, because m_attributes collects pointers into this vector. Letting
        // it grow inside the loop could move the values and leave those pointers dangling.
        m_values.resize(size_t(query.attributes.size()));
        m_attributes.clear();
        // Columns 0 and 1 are the key and the id.
        int column = 2;
        for (qsizetype i = 0; i < query.attributes.size(); ++i) {
            const PropertyDescription* attribute = query.attributes[i];
            // The column advances here, ahead of the `continue` below, so that a value left out
            // does not shift the ones after it.
            const QVariant value = row.columnValue(column++, attribute->type);
            // Kept in its raw form, since the encoded value may be swapped for a file path further
            // down.
            if (isInvoice && invoiceCopyAttributes().contains(attribute->name))
                invoiceValues.insert(attribute->name, value);
            // No encoded value means that the attribute is left out of the record.
            std::optional<BackupValue> encoded = BackupCoding::encodeValue(value, attribute->type);
            if (!encoded)
                continue;
            // cend() stands for "no readable copy". Only the fileData of an ExpenseDocument is
            // looked up, and a document that has a copy goes out as a file however small it is.
            const auto copy = encoded->kind == BackupValue::Kind::base64 && isDocument && attribute->name == QLatin1String("fileData")
                ? m_documentCopies.constFind(key)
                : m_documentCopies.cend();
            if (copy != m_documentCopies.cend() || (encoded->kind == BackupValue::Kind::base64
                    && encoded->bytes.size() > BackupExporter::inlineBinaryLimit)) {
                // An expense's original lies once, as its readable copy; other large values beside the records.
                const QString path = copy != m_documentCopies.cend()
                    ? *copy
                    : QStringLiteral("data/files/%1/%2_%3").arg(entity.name(), id, attribute->name);
                // The bytes have to be written before the next step replaces them with the path.
                // Up to the compression limit they are compressed, beyond it they are stored as
                // they are.
                if (Status added = add(path, encoded->bytes, encoded->bytes.size() <= BackupExporter::compressionLimit); !added)
                    return added;
                encoded = BackupValue::ofFile(path);
            }
            m_values[size_t(i)] = std::move(*encoded);
            // The attributes come sorted by name, as the record lists them.
            m_attributes.append({ attribute->name, &m_values[size_t(i)] });
        }
        // Sized up front like the values: m_relationships holds views into these strings, and they
        // have to stay in place until the record is written.
        m_relationshipIDs.resize(query.relationships.size());
        m_relationships.clear();
        for (qsizetype i = 0; i < query.relationships.size(); ++i) {
            const PropertyDescription* relationship = query.relationships[i];
            const int keyColumn = column;
            // Both columns are passed before the check, so an unset relationship does not shift
            // the following ones.
            column += 2;
            if (row.isNull(keyColumn) || !relationship->destination)
                continue;
            // A target whose id is NULL still gets a name, since recordID() then derives one from
            // its key.
            const QVariant targetID = row.isNull(keyColumn + 1) ? QVariant() : QVariant(row.columnText(keyColumn + 1));
            m_relationshipIDs[i] = recordID(*relationship->destination, row.columnInt64(keyColumn), targetID);
            m_relationships.append({ relationship->name, m_relationshipIDs[i] });
        }
        // An invoice's readable copies come on top of its record and do not replace anything in
        // it. A failure to write them ends the export, as with any other entry.
        if (isInvoice)
            if (Status copied = addInvoiceCopies(id, invoiceValues); !copied)
                return copied;
        BackupCoding::writeRecordJson(json, id, m_attributes, m_relationships);
        return {};
    }

private:
    // What the readable copies of an invoice read of its row.
    static const QSet<QString>& invoiceCopyAttributes()
    {
        // A value that addInvoiceCopies() reads must be listed here. Otherwise encodeRow() does
        // not keep it and it looks as if it were not set.
        static const QSet<QString> names { QStringLiteral("documentArchiveData"), QStringLiteral("invoiceDate"),
            QStringLiteral("invoiceNumber"), QStringLiteral("attachmentsData") };
        return names;
    }

    // The archived PDF of an issued invoice in its year's folder, with the attachments of the time of
    // issue beside it.
    Status addInvoiceCopies(const QString& id, const QVariantHash& values)
    {
        const QVariant archiveData = values.value(QStringLiteral("documentArchiveData"));
        if (!archiveData.isValid())
            return {};
        const std::optional<InvoiceArchive> archive = InvoiceArchive::fromPropertyList(archiveData.toByteArray());
        // An archive that cannot be read or has no PDF is no error: the invoice goes without a
        // readable copy, and its record is written as usual.
        if (!archive || archive->pdf.isEmpty())
            return {};
        const QVariant day = values.value(QStringLiteral("invoiceDate"));
        // The year is that of the local day. An invoice without a date goes into the folder "0".
        const int year = day.isValid() ? day.value<Date>().localDay().year() : 0;
        QString name = ArchiveFileNames::safeFileName(values.value(QStringLiteral("invoiceNumber")).toString(),
            BackupExporter::itemNameLimit);
        // An invoice without a usable number is named by the first eight characters of its record
        // id.
        if (name.isEmpty())
            name = id.left(8);
        const QString prefix = m_documentsFolder + QLatin1Char('/') + m_invoicesFolder + QLatin1Char('/')
            + QString::number(year) + QLatin1Char('/');
        // Two invoices of a year can end up with the same file name, for example when their
        // numbers become equal once made fit for file names. The second one then gets "-2" before
        // the extension.
        const QString pdfPath = m_used.claim(prefix + name, QStringLiteral("pdf"));
        if (Status added = add(pdfPath, archive->pdf, false); !added)
            return added;

        const QVariant attachmentsData = values.value(QStringLiteral("attachmentsData"));
        if (!attachmentsData.isValid())
            return {};
        // Cuts ".pdf" off the claimed path and not off the wished one, so attachments follow their
        // own invoice: beside "R-7-2.pdf" they begin with "R-7-2-" and the infix.
        const QString base = pdfPath.chopped(4);
        const QString infix = textOf("backup.attachmentInfix");
        for (const InvoiceAttachment& attachment :
            InvoiceArchive::attachmentList(InvoiceAttachmentList::fromPropertyList(attachmentsData.toByteArray()), *archive)) {
            QString stem = ArchiveFileNames::safeFileName(attachment.name, BackupExporter::itemNameLimit);
            // An attachment without a usable name takes the first eight characters of its id.
            if (stem.isEmpty())
                stem = BackupCoding::uuidText(attachment.id).left(8);
            const std::optional<InvoiceAttachment::Kind> kind = attachment.kind();
            const QString extension = kind ? kind->fileExtension() : attachment.fileExtension();
            const QString path = m_used.claim(base + QLatin1Char('-') + infix + QLatin1Char('-') + stem, extension);
            if (Status added = add(path, attachment.data, attachment.data.size() <= BackupExporter::compressionLimit); !added)
                return added;
        }
        return {};
    }

    ZipArchiveWriter& m_zip;
    const BackupExporter::Options& m_options;
    QString m_storeIdentifier;
    QString m_documentsFolder;
    QString m_invoicesFolder;
    // Lives as long as the run, so that clashes are found across invoices and not just within one.
    UsedPaths m_used;
    // Keyed by the row key of the ExpenseDocument, not of the expense. Stays empty when documents
    // are not part of the export.
    QHash<qint64, QString> m_documentCopies;
    // The pieces of the record being written, kept from row to row.
    std::vector<BackupValue> m_values;
    // Points into m_values and is valid until the next call of encodeRow().
    QList<std::pair<QStringView, const BackupValue*>> m_attributes;
    QList<QString> m_relationshipIDs;
    // Views of the names in the model and of the strings in m_relationshipIDs, valid until the
    // next call of encodeRow().
    QList<std::pair<QStringView, QStringView>> m_relationships;
};

// One entity's records, to be written sorted by id as one JSON array. They stay in memory while
// they are few; past a limit they go to a file in the work folder, so that an entity of any size
// needs only its ids in memory.
class RecordCollector
{
public:
    // 8 << 20 is 8,388,608 bytes, counted over the records of one entity.
    static constexpr qsizetype memoryLimit = 8 << 20;

    explicit RecordCollector(QString folder)
        : m_folder(std::move(folder))
    {
    }
    // Covers the early returns too: when an export fails halfway through an entity, the spool file
    // goes with the collector.
    ~RecordCollector() { discard(); }

    Status add(QString id, QByteArrayView record)
    {
        // Counted before the check, so the record that crosses the limit already goes to the
        // spool. With 8,388,000 bytes held, a record of 1,000 bytes opens the file.
        m_bytes += record.size();
        if (!m_spool.isOpen() && m_bytes > memoryLimit) {
            if (Status opened = openSpool(); !opened)
                return opened;
        }
        if (!m_spool.isOpen()) {
            // The size before the append is the offset of the new record, so the order of these
            // two steps matters.
            m_records.push_back({ std::move(id), m_inMemory.size(), record.size() });
            m_inMemory.append(record);
            return {};
        }
        // Writes go one after another, so the position before this write is where the record
        // begins.
        m_records.push_back({ std::move(id), m_spool.pos(), record.size() });
        if (m_spool.write(record.data(), record.size()) != record.size())
            return writeFailure(m_spool);
        return {};
    }

    // Adds the array as the archive entry `name`, compressed.
    Status addTo(ZipArchiveWriter& zip, const QString& name, const QDateTime& modified)
    {
        // Moves just the references. The record bytes stay where they were added and are picked up
        // by offset, in either form of storage.
        std::sort(m_records.begin(), m_records.end(), [](const Ref& a, const Ref& b) { return a.id < b.id; });
        if (!m_spool.isOpen()) {
            QByteArray json;
            // Room for the records, a comma each and two brackets: 3 records of 100 bytes reserve
            // 305 bytes and use 304. An entity without records becomes "[]".
            json.reserve(m_inMemory.size() + qsizetype(m_records.size()) + 2);
            json += '[';
            for (size_t i = 0; i < m_records.size(); ++i) {
                if (i > 0)
                    json += ',';
                json += QByteArrayView(m_inMemory).sliced(m_records[i].offset, m_records[i].length);
            }
            json += ']';
            return zip.addEntry(name, json, modified, true);
        }
        // readSpool() reads through the file handle, past QFile's own buffer, so bytes still
        // waiting in that buffer would be missing.
        if (!m_spool.flush())
            return writeFailure(m_spool);
        QFile array(m_folder + QStringLiteral("/records-%1.json").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        // The joined file is needed just for the call of addFileEntry() below, which must be done
        // reading it when it returns. The guard removes it on failures as well.
        const auto removeArray = qScopeGuard([&array] { array.remove(); });
        if (!array.open(QIODevice::WriteOnly))
            return writeFailure(array);
        // The records are read back in the order of their ids, from all over the spool: a seek and
        // read each through the file's buffer would refill the buffer for every record.
        QByteArray record;
        array.write("[", 1);
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (i > 0)
                array.write(",", 1);
            record.resize(m_records[i].length);
            if (!readSpool(record.data(), m_records[i].length, m_records[i].offset))
                return writeFailure(m_spool);
            if (array.write(record) != record.size())
                return writeFailure(array);
        }
        if (array.write("]", 1) != 1 || !array.flush())
            return writeFailure(array);
        // Closed before the archive writer takes the file over by its name.
        array.close();
        return zip.addFileEntry(name, array.fileName(), modified, true);
    }

private:
    // Where a record lies: in m_inMemory at first, in the spool once that is open. The numbers are
    // the same in both, see openSpool().
    struct Ref
    {
        QString id;
        qint64 offset = 0;
        qint64 length = 0;
    };

    bool readSpool(char* into, qint64 length, qint64 offset)
    {
        qint64 got = 0;
        while (got < length) {
            // pread() may return less than asked for, so the loop goes on from what has arrived.
            // If 300 of 1,000 bytes came, the next call asks for 700 at offset + 300.
            const ssize_t read = ::pread(m_spool.handle(), into + got, size_t(length - got), off_t(offset + got));
            if (read < 0 && errno == EINTR)
                continue;
            // Zero is the end of the file before the record is complete, which counts as a failure
            // just like an error does.
            if (read <= 0)
                return false;
            got += read;
        }
        return true;
    }

    Status openSpool()
    {
        m_spool.setFileName(m_folder + QStringLiteral("/records-%1.spool").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        if (!m_spool.open(QIODevice::ReadWrite | QIODevice::Truncate))
            return writeFailure(m_spool);
        // The buffer goes to the very start of the file, so the offsets noted while the records
        // were in memory hold unchanged in the spool.
        if (m_spool.write(m_inMemory) != m_inMemory.size())
            return writeFailure(m_spool);
        // Assigning a new array gives the memory back. From here on add() writes to the file.
        m_inMemory = QByteArray();
        return {};
    }

    static Error writeFailure(const QFile& file)
    {
        return Error::rule(textOf("backup.error.cannotCreateFile") + QLatin1Char(' ') + file.errorString());
    }

    void discard()
    {
        // Closed first, then removed by name. Without an open spool there is nothing to clean up.
        if (m_spool.isOpen()) {
            m_spool.close();
            m_spool.remove();
        }
    }

    QString m_folder;
    std::vector<Ref> m_records;
    QByteArray m_inMemory;
    qint64 m_bytes = 0;
    QFile m_spool;
};

// Reads the keys ahead of the rows, for two uses: their number is the measure for the progress,
// and they give the bounds of the batches. They cost eight bytes per row in memory.
Result<QList<qint64>> keysOf(SqliteConnection& connection, const EntityDescription& entity)
{
    auto statement = connection.prepareUncached(
        QStringLiteral("SELECT Z_PK FROM %1 ORDER BY Z_PK").arg(PersistentStore::tableName(entity)));
    if (!statement)
        return statement.error();
    QList<qint64> keys;
    int step = SQLITE_ROW;
    while ((step = statement.value()->step()) == SQLITE_ROW)
        keys.append(statement.value()->columnInt64(0));
    // The loop ends on an error as well as on the last row. This check tells the two apart, so a
    // list cut short is not taken for a complete one.
    if (step != SQLITE_DONE)
        return connection.error(step);
    return keys;
}

// Where each expense's original lies as a readable copy: in the accountant export's expenses folder
// inside the documents folder, by the row of the original's document.
Result<QHash<qint64, QString>> documentCopies(SqliteConnection& connection, const ObjectModel& model,
    const QString& documentsFolder)
{
    const EntityDescription* expenseEntity = model.entity(u"Expense");
    const EntityDescription* documentEntity = model.entity(u"ExpenseDocument");
    const EntityDescription* supplierEntity = model.entity(u"Supplier");
    // A model without one of these entities gets no readable copies. Document files then follow
    // the size limit in encodeRow() like other binaries.
    if (!expenseEntity || !documentEntity || !supplierEntity)
        return QHash<qint64, QString>();

    // The original of an expense is the one imported first.
    QHash<ObjectID, OriginalFileInfo> originals;
    // Sorted by import time and then by row key, so documents imported at the same moment reach
    // keepFirstImported() in a fixed order.
    auto documents = connection.prepareUncached(
        QStringLiteral("SELECT Z_PK, \"expense\", \"id\", \"fileName\", \"contentType\", \"sha256\", \"byteSize\", "
                       "\"importedAt\" FROM %1 WHERE \"expense\" IS NOT NULL AND \"roleRaw\" = 'original' "
                       "ORDER BY \"importedAt\", Z_PK")
            .arg(PersistentStore::tableName(*documentEntity)));
    if (!documents)
        return documents.error();
    int step = SQLITE_ROW;
    while ((step = documents.value()->step()) == SQLITE_ROW) {
        SqliteStatement& row = *documents.value();
        // Keeps NULL apart from an empty text.
        const auto text = [&row](int column) { return row.isNull(column) ? std::nullopt : std::optional(row.columnText(column)); };
        OriginalFileInfo info;
        info.documentID = ObjectID::permanent(*documentEntity, row.columnInt64(0));
        info.expenseID = ObjectID::permanent(*expenseEntity, row.columnInt64(1));
        if (const QUuid uuid = QUuid::fromString(row.columnText(2)); !uuid.isNull())
            info.documentUUID = uuid;
        info.fileName = text(3);
        info.contentType = text(4);
        info.sha256 = text(5);
        info.byteSize = row.isNull(6) ? 0 : row.columnInt64(6);
        if (!row.isNull(7))
            info.importedAt = row.columnValue(7, AttributeType::Date).value<Date>();
        AccountingExporter::keepFirstImported(originals, info);
    }
    if (step != SQLITE_DONE)
        return connection.error(step);
    if (originals.isEmpty())
        return QHash<qint64, QString>();

    // Each expense named as its screens show it: its seller, else its supplier, else (while it awaits
    // review) its original's file name.
    QList<AccountingExporter::ExpenseNaming> expenses;
    // The left join keeps expenses without a supplier. Column 5 is 1 while an expense has no
    // review date and 0 afterwards.
    auto rows = connection.prepareUncached(
        QStringLiteral("SELECT e.Z_PK, e.\"id\", e.\"invoiceDate\", e.\"internalNumber\", e.\"sellerName\", "
                       "e.\"reviewedAt\" IS NULL, s.\"name\" FROM %1 AS e LEFT JOIN %2 AS s ON s.Z_PK = e.\"supplier\"")
            .arg(PersistentStore::tableName(*expenseEntity), PersistentStore::tableName(*supplierEntity)));
    if (!rows)
        return rows.error();
    while ((step = rows.value()->step()) == SQLITE_ROW) {
        SqliteStatement& row = *rows.value();
        AccountingExporter::ExpenseNaming naming;
        naming.expenseID = ObjectID::permanent(*expenseEntity, row.columnInt64(0));
        // An expense without an original needs no path and is left out of the naming.
        const auto original = originals.constFind(naming.expenseID);
        if (original == originals.cend())
            continue;
        naming.id = QUuid::fromString(row.columnText(1));
        if (!row.isNull(2))
            naming.invoiceDate = row.columnValue(2, AttributeType::Date).value<Date>();
        if (!row.isNull(3))
            naming.internalNumber = row.columnText(3);
        naming.sellerDisplayName = TextTrimming::trimmed(row.columnText(4));
        if (naming.sellerDisplayName.isEmpty() && !row.isNull(6))
            naming.sellerDisplayName = TextTrimming::trimmed(row.columnText(6));
        if (naming.sellerDisplayName.isEmpty() && row.columnInt64(5) != 0) {
            const QString name = original->fileName.value_or(QString());
            const qsizetype slash = name.lastIndexOf(u'/');
            const qsizetype dot = name.lastIndexOf(u'.');
            // Takes off the extension: "scan.2024.pdf" gives "scan.2024". The dot must come after
            // the last slash, so "a.b/scan" stays whole, and so does a name without a dot. For
            // ".pdf" nothing is left and the title for untitled expenses steps in.
            naming.sellerDisplayName = dot > slash ? name.left(dot) : name;
        }
        if (naming.sellerDisplayName.isEmpty())
            naming.sellerDisplayName = textOf("expense.untitled");
        expenses.append(naming);
    }
    if (step != SQLITE_DONE)
        return connection.error(step);

    QHash<qint64, QString> copies;
    const QHash<ObjectID, QString> paths = AccountingExporter::originalPaths(expenses, originals, QTimeZone::systemTimeZone());
    // The paths come by expense, but encodeRow() looks them up by document, so each is filed under
    // the row key of the expense's original.
    for (auto path = paths.cbegin(); path != paths.cend(); ++path)
        copies.insert(originals.value(path.key()).documentID.primaryKey(), documentsFolder + QLatin1Char('/') + path.value());
    return copies;
}

// One name per company: the main profile first (oldest), then the further companies by creation.
Result<QStringList> companyNames(SqliteConnection& connection, const ObjectModel& model)
{
    QStringList names;
    for (const char* entityName : { "CompanyProfile", "AdditionalCompany" }) {
        const EntityDescription* entity = model.entity(QString::fromLatin1(entityName));
        if (!entity)
            continue;
        // Of the main profile one row is read at most, of the further companies every one. As the
        // main profile is queried first, its name leads the list when there is one.
        const bool main = entity->name() == QLatin1String("CompanyProfile");
        auto statement = connection.prepareUncached(
            QStringLiteral("SELECT \"companyName\", \"ownerFirstName\", \"ownerLastName\", \"ownerAcademicTitle\" FROM %1 "
                           "ORDER BY \"createdAt\", \"id\"%2")
                .arg(PersistentStore::tableName(*entity), main ? QStringLiteral(" LIMIT 1") : QString()));
        if (!statement)
            return statement.error();
        int step = SQLITE_ROW;
        while ((step = statement.value()->step()) == SQLITE_ROW) {
            SqliteStatement& row = *statement.value();
            const QString company = row.columnText(0);
            const std::optional<QString> title = row.isNull(3) ? std::nullopt : std::optional(row.columnText(3));
            // A company without a name of its own goes by the name of its owner, so a row adds one
            // entry either way.
            names.append(company.isEmpty()
                    ? CompanyProfile::ownerName(row.columnText(1), row.columnText(2), title, true)
                    : company);
        }
        if (step != SQLITE_DONE)
            return connection.error(step);
    }
    return names;
}

QString readmeText(const BackupManifest& manifest, const QString& documentsFolder)
{
    const QString date = QLocale(LocalizedStrings::interfaceLanguage())
                             .toString(manifest.createdAt.toLocalTime(), QStringLiteral("d. MMMM yyyy 'um' HH:mm"));
    // A backup of master data alone has a text of its own, which is not given the documents
    // folder.
    QString text = manifest.isMasterDataOnly()
        ? LocalizedStrings::format(QStringLiteral("backup.readme.masterData %@ %@"), { date, manifest.appVersion })
        : LocalizedStrings::format(QStringLiteral("backup.readme %@ %@ %@"), { date, manifest.appVersion, documentsFolder });
    // Reduced to plain line feeds first. Without this step a text that already has "\r\n" would
    // end up with "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString prettyHostName()
{
    QFile info(QStringLiteral("/etc/machine-info"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (!line.startsWith("PRETTY_HOSTNAME="))
                continue;
            // The key and its equals sign take 16 characters. A line with "Office PC" in double
            // quotes gives Office PC without them, and an empty value lets the search go on to the
            // system's host name.
            QString value = QString::fromUtf8(line.mid(16)).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            if (!value.isEmpty())
                return value;
        }
    }
    return QSysInfo::machineHostName();
}

} // namespace

// Gathers what describes this run and machine. The choice of entities and the counter store flag
// keep their defaults here and are left to the caller.
BackupExporter::Options BackupExporter::Options::make(bool isAutomatic, const QDateTime& now)
{
    Options options;
    options.now = now;
    options.isAutomatic = isAutomatic;
    options.platform = QStringLiteral("Linux");
    options.deviceName = prettyHostName();
    if (options.deviceName.isEmpty())
        options.deviceName = QStringLiteral("Linux");
    options.appVersion = QCoreApplication::applicationVersion();
    // The build is a property of the application object, so without one it stays empty.
    if (QCoreApplication* app = QCoreApplication::instance())
        options.appBuild = app->property("applicationBuild").toString();
    return options;
}

Result<QString> BackupExporter::takeSnapshot(const PersistentStore& store, const QString& workFolder)
{
    // A random name keeps runs that share a work folder apart. It also matters to VACUUM INTO,
    // which refuses a target file that already has content.
    const QString path = QDir(workFolder).filePath(QStringLiteral("snapshot-%1.sqlite")
                                                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    auto connection = store.openConnection();
    if (!connection)
        return connection.error();
    // Copies the database as one consistent state into a new file, so that changes made to the
    // store during the export do not reach the archive.
    auto statement = connection.value()->prepareUncached(QStringLiteral("VACUUM INTO ?"));
    if (!statement)
        return statement.error();
    statement.value()->bindText(1, path);
    const int step = statement.value()->step();
    if (step != SQLITE_DONE) {
        // The error is taken from the connection first, then whatever part of the copy was written
        // is removed.
        Error error = connection.value()->error(step);
        QFile::remove(path);
        return error;
    }
    return path;
}

Result<BackupExportResult> BackupExporter::run(const QString& filePath, const PersistentStore& store,
    const QString& workFolder, const Options& options, const Progress& progress, const std::atomic<bool>* cancelled)
{
    if (!QDir().mkpath(workFolder))
        return ZipArchiveWriter::error(ZipArchiveWriter::WriteError::cannotCreateFile);
    Result<QString> snapshot = takeSnapshot(store, workFolder);
    if (!snapshot)
        return snapshot.error();
    Result<BackupExportResult> result = writeArchive(filePath, *snapshot, store.model(), options, progress, cancelled);
    // The connection to the snapshot was local to writeArchive(), so the file can go now, whether
    // the export succeeded or not.
    QFile::remove(*snapshot);
    return result;
}

Result<BackupExportResult> BackupExporter::writeArchive(const QString& filePath, const QString& snapshotPath,
    const ObjectModel& model, const Options& options, const Progress& progress, const std::atomic<bool>* cancelled)
{
    SqliteConnection::Options readOnly;
    readOnly.readOnly = true;
    readOnly.create = false;
    readOnly.synchronousFull = false;
    auto opened = SqliteConnection::open(snapshotPath, readOnly);
    if (!opened)
        return opened.error();
    SqliteConnection& connection = *opened.value();

    QList<const EntityDescription*> entities;
    // Sets the order of the entity files in the archive and of the list in the manifest. Without a
    // choice in the options, everything but the excluded entities is exported.
    for (const EntityDescription* entity : BackupCoding::orderedEntities(model)) {
        if (BackupCoding::excludedEntities().contains(entity->name()))
            continue;
        if (options.entities && !options.entities->contains(entity->name()))
            continue;
        entities.append(entity);
    }

    auto created = ZipArchiveWriter::create(filePath, true);
    if (!created)
        return created.error();
    std::unique_ptr<ZipArchiveWriter> zip = std::move(created).value();
    // From here on failures must leave through this, or a partial archive would remain at the
    // target path. The writer is finished and destroyed before the file is removed, and the result
    // of finish() does not matter for an archive that is thrown away.
    const auto fail = [&](const Error& error) -> Result<BackupExportResult> {
        (void)zip->finish();
        zip.reset();
        QFile::remove(filePath);
        return error;
    };

    auto identifier = connection.queryValue(QStringLiteral("SELECT value FROM Z_METADATA WHERE key='storeIdentifier'"));
    if (!identifier)
        return fail(identifier.error());
    QHash<QString, QList<qint64>> keys;
    qint64 total = 0;
    // Counted for all entities before the first row is exported, as the progress needs the total
    // from the start.
    for (const EntityDescription* entity : entities) {
        Result<QList<qint64>> entityKeys = keysOf(connection, *entity);
        if (!entityKeys)
            return fail(entityKeys.error());
        total += entityKeys->size();
        keys.insert(entity->name(), std::move(entityKeys).value());
    }
    total = std::max<qint64>(total, 1);

    BackupManifest manifest;
    manifest.createdAt = options.now.toUTC();
    // Cuts the time to whole seconds: 14:05:09.731 becomes 14:05:09.
    manifest.createdAt.setTime(QTime(manifest.createdAt.time().hour(), manifest.createdAt.time().minute(),
        manifest.createdAt.time().second()));
    manifest.appVersion = options.appVersion;
    manifest.appBuild = options.appBuild;
    manifest.platform = options.platform;
    manifest.deviceName = options.deviceName;
    manifest.isAutomatic = options.isAutomatic;
    manifest.usesCounterStore = options.usesCounterStore;
    // Read from the whole model and not from the chosen entities, so the manifest names the
    // companies even when their records are not exported.
    Result<QStringList> names = companyNames(connection, model);
    if (!names)
        return fail(names.error());
    if (model.entity(u"CompanyProfile") && !names->isEmpty()) {
        // The first name is the main profile's when there is one.
        auto profiles = connection.queryValue(QStringLiteral("SELECT count(*) FROM \"CompanyProfile\""));
        // Without a main profile the first name belongs to a further company, and companyName
        // stays unset. It also stays unset if the count fails, which does not end the export.
        if (profiles && profiles->toLongLong() > 0)
            manifest.companyName = names->first();
    }
    if (!names->isEmpty())
        manifest.companyNames = *names;

    ArchiveRun archive(*zip, options, identifier->toString().toUpper());
    const bool withDocuments = std::any_of(entities.cbegin(), entities.cend(),
        [](const EntityDescription* entity) { return entity->name() == QLatin1String("ExpenseDocument"); });
    // Must be set before the first row is encoded, since encodeRow() decides by this map where an
    // original goes.
    if (withDocuments) {
        Result<QHash<qint64, QString>> copies = documentCopies(connection, model, archive.documentsFolder());
        if (!copies)
            return fail(copies.error());
        archive.setDocumentCopies(std::move(copies).value());
    }
    qint64 processed = 0;
    for (const EntityDescription* entity : entities) {
        const EntityQuery query = queryFor(*entity);
        auto statement = connection.prepareUncached(query.sql);
        if (!statement)
            return fail(statement.error());
        const QList<qint64>& entityKeys = keys.value(entity->name());
        // Its temporary files go beside the snapshot, in the work folder.
        RecordCollector records(QFileInfo(snapshotPath).absolutePath());
        QByteArray record;
        // Steps through the key list, not through the key values, so gaps in the keys do not make
        // batches smaller. With a batch size of 100, 250 keys would give the positions 0 to 99,
        // 100 to 199 and 200 to 249. An entity without rows skips the loop and still gets its
        // file.
        for (qsizetype start = 0; start < entityKeys.size(); start += batchSize) {
            if (isCancelled(cancelled))
                return fail(BackupError::cancelled());
            const qsizetype end = std::min<qsizetype>(start + batchSize, entityKeys.size());
            SqliteStatement& row = *statement.value();
            // SQLite takes new bindings only on a statement that has been reset, and this one is
            // reused for each batch.
            row.reset();
            row.bindInt64(1, entityKeys.at(start));
            // The upper bound is the last key of the batch itself, matching the inclusive
            // comparison in the query.
            row.bindInt64(2, entityKeys.at(end - 1));
            int step = SQLITE_ROW;
            while ((step = row.step()) == SQLITE_ROW) {
                QString id;
                if (Status encoded = archive.encodeRow(*entity, query, row, id, record); !encoded)
                    return fail(encoded.error());
                if (Status kept = records.add(std::move(id), record); !kept)
                    return fail(kept.error());
            }
            if (step != SQLITE_DONE)
                return fail(connection.error(step));
            processed += end - start;
            // Held below the cap, because the records still have to be sorted and written and the
            // archive finished. 1.0 is reported at the very end.
            if (progress)
                progress(std::min(progressCap, double(processed) / double(total)));
        }
        const QString file = QStringLiteral("data/") + entity->name() + QStringLiteral(".json");
        // Large binaries and readable copies of this entity are in the archive by now. Its records
        // follow as one sorted file.
        if (Status added = records.addTo(*zip, file, options.now); !added)
            return fail(added.error());
        BackupManifest::EntityInfo info;
        info.name = entity->name();
        info.file = file;
        info.count = entityKeys.size();
        // Lists what was queried, in the order of the query, including attributes that had no
        // value in some or all records.
        for (const PropertyDescription* attribute : query.attributes)
            info.attributes.append(attribute->name);
        for (const PropertyDescription* relationship : query.relationships)
            info.relationships.append(relationship->name);
        manifest.entities.append(info);
    }

    // Added after the loop, since each entity enters the manifest once its records are written.
    if (Status added = archive.add(QStringLiteral("manifest.json"), manifest.toJson(), true); !added)
        return fail(added.error());
    const QString readmeName = ArchiveFileNames::safeFileName(textOf("backup.readme.fileName"), folderNameLimit)
        + QStringLiteral(".txt");
    if (Status added = archive.add(readmeName, readmeText(manifest, archive.documentsFolder()).toUtf8(), true); !added)
        return fail(added.error());
    // Has to succeed before the export counts as done, and before the size of the file is taken
    // for the result.
    if (Status finished = zip->finish(); !finished)
        return fail(finished.error());
    if (progress)
        progress(1.0);
    return BackupExportResult { filePath, QFileInfo(filePath).size(), manifest };
}
