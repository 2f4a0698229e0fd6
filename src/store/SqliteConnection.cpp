// One SQLite connection with its prepared statements.
#include "store/SqliteConnection.h"

#include "store/Date.h"
#include "store/SqliteFileLocks.h"
#include "store/StringFolding.h"

#include <QStringEncoder>
#include <QUrl>
#include <QUuid>

#include <mutex>

#include <sqlite3.h>

#include <cstring>

namespace {

// The largest encoded text a statement keeps its buffer for between runs.
constexpr qsizetype keptTextCapacity = 4096;

// An UUID as the store keeps it: upper-case hexadecimal digits in groups, without braces.
constexpr int uuidTextLength = 36;

// Fills exactly 36 characters, 32 digits and 4 dashes, with no terminating zero, so whoever uses
// the buffer must pass the length along.
void writeUuidText(const QUuid &uuid, char (&text)[uuidTextLength])
{
    static constexpr char digits[] = "0123456789ABCDEF";
    char *out = text;
    // Writes `count` digits, highest first, keeping leading zeros: put(0x2a, 4) shifts by 12, 8, 4
    // and 0 and writes 002A.
    auto put = [&out](quint64 value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4)
            *out++ = digits[(value >> shift) & 0xf];
    };
    put(uuid.data1, 8);
    *out++ = '-';
    put(uuid.data2, 4);
    *out++ = '-';
    put(uuid.data3, 4);
    *out++ = '-';
    // The fourth group joins two single bytes, the first one high: 0x0a and 0xbc give 0ABC.
    put(quint64(uuid.data4[0]) << 8 | uuid.data4[1], 4);
    *out++ = '-';
    // The last six bytes are gathered into one 48-bit number, first byte highest, which makes the
    // 12 digits of the final group.
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = node << 8 | uuid.data4[i];
    put(node, 12);
}

// tw_fold(text, options): the folded text used by case- and diacritic-insensitive conditions.
void foldFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    // NULL stays NULL instead of folding to empty text, so a missing value does not compare equal
    // to an empty one.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is asked for before its length: this call may convert the value to UTF-16, and the
    // byte count has to be that of the converted form. Half of it is the number of code units, so
    // 6 bytes are 3 units.
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(arguments[0]));
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const auto options = Predicate::Options(sqlite3_value_int(arguments[1]));
    const QString folded = StringFolding::fold(QStringView(text, bytes / 2), options);
    // SQLite has to copy the result, because `folded` is destroyed when this function returns.
    sqlite3_result_text16(context, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// Called by SQLite for both collations registered in open(). `kind` is not an address but the
// comparison itself, carried in the pointer's bits; the lengths are in bytes and the texts need
// not end in a zero.
int collate(void *kind, int lengthA, const void *a, int lengthB, const void *b)
{
    const auto comparison = static_cast<SortDescriptor::Comparison>(reinterpret_cast<quintptr>(kind));
    return StringFolding::compare(QStringView(static_cast<const char16_t *>(a), lengthA / 2),
                                  QStringView(static_cast<const char16_t *>(b), lengthB / 2), comparison);
}

// The operating system's reason behind a failed file operation of SQLite.
Error posixError(int number)
{
    return Error(QString::fromLatin1(ErrorDomain::POSIX), number, QString::fromLocal8Bit(std::strerror(number)));
}

// The error of a failed call on the connection, with the operating system's reason where it has one.
Error connectionError(sqlite3 *db, int resultCode, const QString &message)
{
    Error error = Error::sqlite(resultCode, message);
    // The low byte is the primary result code, so an extended code such as 266 (a failed read) is
    // handled as 10, SQLITE_IOERR.
    switch (resultCode & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        // Zero means the system reported no failure; the error then goes out without an underlying
        // one.
        if (const int number = sqlite3_system_errno(db))
            error.setUnderlying(posixError(number));
        break;
    default:
        break;
    }
    return error;
}

} // namespace

SqliteStatement::~SqliteStatement()
{
    // This runs before the members are destroyed, so the statement is gone before the buffers in
    // m_boundTexts that it may still point into.
    sqlite3_finalize(m_statement);
}

// Chooses the SQLite storage form from the type held by the variant. SQLite refuses bindings on a
// statement that has been stepped and not reset, so reset() comes before the values of the next
// run.
void SqliteStatement::bind(int index, const QVariant &value)
{
    if (!value.isValid()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        bindText(index, *static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Bool:
        bindInt64(index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        bindInt64(index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        return;
    case QMetaType::QByteArray:
        bindBlob(index, value.toByteArray());
        return;
    case QMetaType::QUuid: {
        char text[uuidTextLength];
        writeUuidText(*static_cast<const QUuid *>(value.constData()), text);
        // Copied by SQLite, since `text` goes out of scope before the statement is stepped.
        sqlite3_bind_text(m_statement, index, text, uuidTextLength, SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    // Date's type id is not a constant the switch could list, so it is compared here. It is stored
    // as a real number of seconds, the form columnValue() reads back.
    if (value.metaType() == QMetaType::fromType<Date>()) {
        bindDouble(index, value.value<Date>().secondsSinceReference());
        return;
    }
    // Other types are stored as their string form; one that has none becomes empty text, not NULL.
    bindText(index, value.toString());
}

void SqliteStatement::bindNull(int index) { sqlite3_bind_null(m_statement, index); }
void SqliteStatement::bindInt64(int index, qint64 value) { sqlite3_bind_int64(m_statement, index, value); }
void SqliteStatement::bindDouble(int index, double value) { sqlite3_bind_double(m_statement, index, value); }

void SqliteStatement::bindText(int index, const QString &text)
{
    // The store keeps UTF-8: encoding here is cheaper than letting SQLite translate UTF-16. Each
    // parameter has a buffer of its own, which SQLite reads in place until the bindings are cleared
    // and which the next run encodes into again, so a statement run row after row reuses its memory.
    if (text.isEmpty()) {
        // Null and empty strings both become empty text, not NULL. They bypass the buffers because
        // an empty buffer is the mark of one that is free to write.
        sqlite3_bind_text(m_statement, index, "", 0, SQLITE_STATIC);
        return;
    }
    // Parameter n uses buffer n - 1, so binding parameter 3 first creates three. Growing the
    // vector moves the QByteArray objects but not their character data, so the addresses already
    // given to SQLite stay valid.
    if (index >= 1 && m_boundTexts.size() < size_t(index))
        m_boundTexts.resize(size_t(index));
    // A buffer bound since the bindings were last cleared may still be read: it is never written
    // again before then, and a second text for its parameter is copied by SQLite instead.
    if (index < 1 || !m_boundTexts[size_t(index - 1)].isEmpty()) {
        const QByteArray copied = text.toUtf8();
        sqlite3_bind_text(m_statement, index, copied.constData(), int(copied.size()), SQLITE_TRANSIENT);
        return;
    }
    QByteArray &utf8 = m_boundTexts[size_t(index - 1)];
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // requiredSpace() is an upper bound, so the buffer is sized for the worst case and then cut to
    // what was written: "é" is one UTF-16 unit but ends up as two bytes.
    utf8.resize(encoder.requiredSpace(text.size()));
    char *const start = utf8.data();
    utf8.truncate(encoder.appendToBuffer(start, text) - start);
    // SQLite keeps this address instead of a copy, so the buffer must stay unchanged until reset()
    // has cleared the bindings.
    sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

void SqliteStatement::bindBlob(int index, const QByteArray &data)
{
    // A zero-length blob stays a blob, not NULL.
    sqlite3_bind_blob64(m_statement, index, data.isNull() ? "" : data.constData(), sqlite3_uint64(data.size()),
                        SQLITE_TRANSIENT);
}

int SqliteStatement::step() { return sqlite3_step(m_statement); }

void SqliteStatement::reset()
{
    // The bindings are cleared before the buffers are touched, as SQLite may read those until
    // then. sqlite3_reset() returns the error of the last step once more, which step() has already
    // given to its caller.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    // The buffers of ordinary texts are emptied for the next run, keeping their memory; a large one
    // is not held on to.
    for (QByteArray &utf8 : m_boundTexts) {
        if (utf8.isEmpty())
            continue;
        // Capacity counts, not text length: room is reserved at three bytes or more per UTF-16
        // unit, so even 1,400 plain ASCII characters, at least 4,200 bytes, exceed the limit of
        // 4,096 and are released.
        if (utf8.capacity() > keptTextCapacity)
            utf8 = QByteArray();
        else
            utf8.resize(0);
    }
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
qint64 SqliteStatement::columnInt64(int column) const { return sqlite3_column_int64(m_statement, column); }
double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(m_statement, column); }

QString SqliteStatement::columnText(int column) const
{
    // The store keeps UTF-8: decoding it once here is cheaper than letting SQLite convert first.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // Asked after the text, so that it counts the bytes of the UTF-8 form. Passing it on also
    // keeps text after an embedded zero character.
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return text ? QString::fromUtf8(text, bytes) : QString();
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const void *data = sqlite3_column_blob(m_statement, column);
    const int bytes = sqlite3_column_bytes(m_statement, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, and the column
    // type tells them apart: NULL gives a null array, an empty blob an empty but non-null one.
    if (!data)
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL ? QByteArray() : QByteArray("");
    return QByteArray(static_cast<const char *>(data), bytes);
}

QVariant SqliteStatement::columnValue(int column, AttributeType type) const
{
    // Checked first because SQLite reads NULL as 0 in the numeric calls, which would turn an
    // absent value into false, 0 or the reference date.
    if (isNull(column))
        return {};
    switch (type) {
    case AttributeType::String: return columnText(column);
    case AttributeType::Date: return QVariant::fromValue(Date(columnDouble(column)));
    case AttributeType::UUID: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const QUuid uuid = QUuid::fromString(QLatin1StringView(text, sqlite3_column_bytes(m_statement, column)));
        // Text that cannot be read as a UUID gives a null QUuid and is reported as absent, just
        // like NULL.
        return uuid.isNull() ? QVariant() : QVariant::fromValue(uuid);
    }
    case AttributeType::Binary: return columnBlob(column);
    case AttributeType::Boolean: return columnInt64(column) != 0;
    case AttributeType::Integer32: return int(columnInt64(column));
    case AttributeType::Integer64: return qlonglong(columnInt64(column));
    case AttributeType::Double: return columnDouble(column);
    }
    return {};
}

QVariant SqliteStatement::columnAny(int column) const
{
    // Goes by how the value is stored, not by an attribute type: a boolean comes back as an
    // integer, a date as a real and a UUID as text.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return qlonglong(columnInt64(column));
    case SQLITE_FLOAT: return columnDouble(column);
    case SQLITE_TEXT: return columnText(column);
    case SQLITE_BLOB: return columnBlob(column);
    default: return {};
    }
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(m_statement); }

Result<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const QString &path, const Options &options)
{
    // Before SQLite first starts up: left on, it counts every allocation of every connection under
    // one lock of the process, and connections reading side by side on their threads wait on each
    // other there. Nothing here asks for those counts.
    static std::once_flag configured;
    // sqlite3_config() is refused once the library is initialized, so nothing that starts SQLite
    // may move above this call.
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    SqliteFileLocks::install();
    sqlite3 *db = nullptr;
    // Without SQLite's own mutex on the connection, callers must keep it and its statements to one
    // thread at a time.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // SQLite accepts the create flag only together with read-write access, so readOnly wins when
    // both options are set.
    if (options.create && !options.readOnly)
        flags |= SQLITE_OPEN_CREATE;
    // In a URI, characters such as ? and # would end the path, so they are encoded while slashes
    // stay: /data/a?b.db with mode=ro becomes file:/data/a%3Fb.db?mode=ro. The parameters are
    // added as given and must already be encoded.
    const QByteArray name = options.uriParameters.isEmpty()
        ? path.toUtf8()
        : QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/") + '?' + options.uriParameters.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and the system's
        // error number. Both are read before it is closed; it is null when SQLite could not
        // allocate it.
        Error error = Error::sqlite(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        if (db && sqlite3_system_errno(db) != 0)
            error.setUnderlying(posixError(sqlite3_system_errno(db)));
        sqlite3_close_v2(db);
        return error;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // Marked deterministic, which lets SQLite reuse a result or index it, so folding must always
    // give the same output for the same text and options.
    sqlite3_create_function_v2(db, "tw_fold", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, "TW_CASEINSENSITIVE", SQLITE_UTF16,
                                reinterpret_cast<void *>(quintptr(SortDescriptor::Comparison::CaseInsensitive)),
                                collate, nullptr);
    sqlite3_create_collation_v2(db, "TW_LOCALIZED", SQLITE_UTF16,
                                reinterpret_cast<void *>(quintptr(SortDescriptor::Comparison::Localized)), collate,
                                nullptr);
    // From here the connection owns the handle, so the early returns below also close it.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db, path));
    // With synchronousFull off, SQLite does not wait for the disk, and a power failure can lose or
    // damage what was committed.
    if (!options.readOnly) {
        // Every commit reaches the disk before the save reports success.
        Status status = connection->exec(options.synchronousFull ? QStringLiteral("PRAGMA synchronous=FULL")
                                                                 : QStringLiteral("PRAGMA synchronous=OFF"));
        if (!status)
            return status.error();
    }
    // The limit belongs to this connection and is not saved in the file, so it is set at each
    // open. Growth beyond it fails with SQLITE_FULL.
    if (options.maxPageCount > 0) {
        Status status = connection->exec(QStringLiteral("PRAGMA max_page_count=%1").arg(options.maxPageCount));
        if (!status)
            return status.error();
    }
    return connection;
}

SqliteConnection::SqliteConnection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

SqliteConnection::~SqliteConnection()
{
    // Deleting the statements finalizes them before the close; an unfinalized one would keep the
    // SQLite connection alive behind the scenes. Pointers obtained from prepare() end here.
    qDeleteAll(m_statements);
    sqlite3_close_v2(m_db);
}

Status SqliteConnection::exec(const QString &sql)
{
    char *message = nullptr;
    // Runs several statements separated by semicolons, stopping at the first failure; rows they
    // return are dropped.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Error failure = connectionError(m_db, rc, message ? QString::fromUtf8(message) : QString());
        sqlite3_free(message);
        return failure;
    }
    return {};
}

Result<SqliteStatement *> SqliteConnection::prepare(const QString &sql)
{
    // The key is the exact SQL text. Preparing the same text again returns the same object and
    // resets it, which ends any reading of rows still under way through the earlier pointer.
    if (SqliteStatement *cached = m_statements.value(sql)) {
        cached->reset();
        return cached;
    }
    auto statement = prepareUncached(sql);
    if (!statement)
        return statement.error();
    // The hash holds plain pointers, so ownership passes to the connection, whose destructor
    // deletes them.
    SqliteStatement *raw = statement.value().release();
    m_statements.insert(sql, raw);
    return raw;
}

Result<std::unique_ptr<SqliteStatement>> SqliteConnection::prepareUncached(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Compiles just the first statement in the text, as the position of the rest is not asked for.
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                      nullptr);
    if (rc != SQLITE_OK)
        return error(rc);
    return std::make_unique<SqliteStatement>(statement);
}

Status SqliteConnection::begin(bool immediate)
{
    // The immediate form takes the write lock now, so waiting for another writer happens here and
    // not at the first change. The plain form takes no lock until the database is first used.
    return exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

Status SqliteConnection::commit() { return exec(QStringLiteral("COMMIT")); }

void SqliteConnection::rollback()
{
    // SQLite may already have rolled back by itself after errors such as a full disk, and a second
    // ROLLBACK would then fail.
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

Error SqliteConnection::error(int resultCode) const
{
    // The message is that of the latest call on the connection, so this has to be called before
    // another one replaces it.
    return connectionError(m_db, resultCode, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

qint64 SqliteConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }

Result<QVariant> SqliteConnection::queryValue(const QString &sql, const QVariantList &bindings)
{
    // A statement of its own leaves a cached one with the same text undisturbed, even in the
    // middle of its rows.
    auto statement = prepareUncached(sql);
    if (!statement)
        return statement.error();
    for (int i = 0; i < bindings.size(); ++i)
        statement.value()->bind(i + 1, bindings.at(i));
    const int rc = statement.value()->step();
    if (rc == SQLITE_ROW)
        return statement.value()->columnAny(0);
    // No row gives an invalid QVariant, the same as a first column holding NULL; callers cannot
    // tell the two apart.
    if (rc == SQLITE_DONE)
        return QVariant();
    return error(rc);
}
