// Originals of expenses, stored or pending.
#include "expenses/ExpenseOriginalSource.h"

#include "receipts/FileTypes.h"

#include "format/ByteCountText.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"

namespace {

// Answers identity, caption, kind and byte access for an original held in one variant, either a
// pointer to a stored document or a pending original by value. The accessors look at the pending
// alternative first and then at the document, whose fields are read after a validity check. Where
// the document's context or its expense is needed, `isLive` asks for more: not null, valid, not
// deleted and still in a context. `bytesReader` does its checks up front and returns a function
// that no longer touches the document.
bool isLive(const ManagedObject* object)
{
    return object && object->isValid() && !object->isDeleted() && object->managedObjectContext();
}

} // namespace

ExpenseOriginalSource ExpenseOriginalSource::stored(ExpenseDocument& document)
{
    // A new source starts with a null document pointer, the variant's first alternative, until the
    // next line sets it.
    ExpenseOriginalSource source;
    source.m_value = &document;
    return source;
}

ExpenseOriginalSource ExpenseOriginalSource::pending(PendingOriginal original)
{
    ExpenseOriginalSource source;
    source.m_value = std::move(original);
    return source;
}

// `get_if` yields a pointer to the held pointer, hence the second dereference. The result is null
// for a pending original.
ExpenseDocument* ExpenseOriginalSource::document() const
{
    const auto* document = std::get_if<ExpenseDocument*>(&m_value);
    return document ? *document : nullptr;
}

QString ExpenseOriginalSource::id() const
{
    if (const PendingOriginal* original = pendingOriginal())
        return QStringLiteral("pending-") + original->id.toString(QUuid::WithoutBraces).toUpper();
    ExpenseDocument* document = this->document();
    QString uri;
    QString digest;
    if (document && document->isValid()) {
        const ObjectID objectID = document->objectID();
        ObjectContext* context = document->managedObjectContext();
        // The context is tested before its store is asked for, so a document without a context
        // takes the temporary form instead of following a null pointer.
        if (objectID.isTemporary() || !context || !context->store())
            uri = QStringLiteral("tallwick:///ExpenseDocument/t%1").arg(objectID.temporaryNumber());
        else
            uri = context->store()->uriRepresentation(objectID);
        digest = document->sha256().value_or(QString());
    }
    return QStringLiteral("stored-") + uri + QLatin1Char('-') + digest;
}

std::optional<QString> ExpenseOriginalSource::fileName() const
{
    if (const PendingOriginal* original = pendingOriginal())
        return original->fileName;
    ExpenseDocument* document = this->document();
    return document && document->isValid() ? document->fileName() : std::nullopt;
}

std::optional<QString> ExpenseOriginalSource::contentType() const
{
    std::optional<QString> type;
    if (const PendingOriginal* original = pendingOriginal())
        type = original->contentType;
    else if (ExpenseDocument* document = this->document(); document && document->isValid())
        type = document->contentType();
    // An empty type counts as unknown, so `isXML` has no empty identifier to compare.
    if (type && type->isEmpty())
        return std::nullopt;
    return type;
}

QString ExpenseOriginalSource::caption() const
{
    // Stays 0 when there is no valid document, and the caption then shows the size text for zero
    // bytes.
    qint64 bytes = 0;
    if (const PendingOriginal* original = pendingOriginal())
        bytes = original->byteSize;
    else if (ExpenseDocument* document = this->document(); document && document->isValid())
        bytes = document->byteSize();
    const QString size = ByteCountText::fileStyle(bytes);
    const std::optional<QString> name = fileName();
    // An empty name is treated like a missing one, otherwise the caption would begin with the
    // middle dot.
    if (!name || name->isEmpty())
        return size;
    return *name + QStringLiteral(" · ") + size;
}

bool ExpenseOriginalSource::isXML() const
{
    const std::optional<QString> type = contentType();
    return type && FileTypes::conforms(*type, FileTypes::xml);
}

// The source kind is asked first because a PDF's content type doesn't tell whether it came as an
// e-invoice. Without a matching kind, the content type decides through `isXML`.
bool ExpenseOriginalSource::carriesEInvoice() const
{
    if (const PendingOriginal* original = pendingOriginal()) {
        if (original->sourceKind == ExpenseSourceKind::eInvoiceXML
            || original->sourceKind == ExpenseSourceKind::eInvoicePDF)
            return true;
        return isXML();
    }
    ExpenseDocument* document = this->document();
    if (isLive(document)) {
        Expense* expense = document->expense();
        if (isLive(expense)) {
            // A raw value that matches no known kind gives none and falls through to the content
            // type.
            const std::optional<ExpenseSourceKind> kind = ExpenseSourceKind::fromRawValue(expense->sourceKindRaw());
            if (kind && (*kind == ExpenseSourceKind::eInvoiceXML || *kind == ExpenseSourceKind::eInvoicePDF))
                return true;
        }
    }
    return isXML();
}

// Each path returns a function that can be called, even when there is nothing to read, so callers
// needn't test for an empty one. The captures are values and the store pointer, not the document,
// which belongs to its own context.
ExpenseOriginalSource::BytesReader ExpenseOriginalSource::bytesReader() const
{
    if (const PendingOriginal* original = pendingOriginal()) {
        // Captures a copy of the pending original, so the reader doesn't depend on this source
        // staying alive. A failed read becomes none and its error is dropped.
        return [original = *original]() -> std::optional<QByteArray> {
            Result<QByteArray> bytes = original.readData();
            if (!bytes)
                return std::nullopt;
            return bytes.value();
        };
    }
    ExpenseDocument* document = this->document();
    // `isLive` has already established a context, so its store can be asked for directly; swapping
    // the two tests would risk a null pointer.
    if (!isLive(document) || !document->managedObjectContext()->store())
        return [] { return std::optional<QByteArray>(); };
    const ObjectID objectID = document->objectID();
    if (objectID.isTemporary()) {
        // Not saved yet: the bytes exist only in the object itself.
        return [bytes = document->fileData()]() -> std::optional<QByteArray> {
            if (!bytes || bytes->isEmpty())
                return std::nullopt;
            return bytes;
        };
    }
    // The reader keeps the store as a plain pointer without owning it, so the store must still
    // exist when the reader runs.
    PersistentStore* store = document->managedObjectContext()->store();
    return [store, objectID]() -> std::optional<QByteArray> {
        // A context of the calling thread, with a connection of its own, for this one read.
        ObjectContext reading(store, ObjectContext::Concurrency::MainQueue);
        reading.setName(QStringLiteral("Original"));
        // The object is looked up again by its id when the reader runs, not when it is made; a
        // failed lookup gives none.
        Result<ManagedObject*> object = reading.existingObject(objectID);
        if (!object)
            return std::nullopt;
        auto* stored = dynamic_cast<ExpenseDocument*>(object.value());
        if (!stored)
            return std::nullopt;
        // Taken out as a value, because the reading context ends with this function.
        std::optional<QByteArray> bytes = stored->fileData();
        if (!bytes || bytes->isEmpty())
            return std::nullopt;
        return bytes;
    };
}

// Stored sources are equal when they point to the same document object; the digest plays no part,
// unlike in `id`. After the first test both sides are of the same kind, so the pending pointers in
// the last line can't be null.
bool ExpenseOriginalSource::operator==(const ExpenseOriginalSource& other) const
{
    if (isStored() != other.isStored())
        return false;
    if (isStored())
        return document() == other.document();
    return *pendingOriginal() == *other.pendingOriginal();
}
