// The search tables of one list and the match of a document against a query.
#include "lists/DocumentSearchIndex.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/BackgroundReading.h"
#include "store/BackgroundRelease.h"
#include "store/EntityDescription.h"
#include "store/ObjectContext.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <utility>

namespace {

void appendIfPresent(QStringList &fields, const std::optional<QString> &text)
{
    if (text)
        fields.append(*text);
}

// A change of more documents than this reads all texts again in the background instead of one by
// one from the objects on the interface thread.
constexpr qsizetype readAgainAbove = 500;

} // namespace

DocumentSearchIndex::DocumentSearchIndex() = default;

// A read under way is not waited for: its context goes once it is done.
DocumentSearchIndex::~DocumentSearchIndex()
{
    // The texts of every document are freed off the interface thread; the reading stays here, since
    // it ends on the interface thread.
    BackgroundRelease::release(m_order, m_orderDocuments, m_texts, m_lineTexts, m_customerNumbers, m_quoteNumbers,
        m_foldedTexts, m_joined, m_starts, m_wordHits, m_joinedDocuments, m_changedSinceJoin, m_outdatedRows);
}

bool DocumentSearchIndex::isReading() const
{
    return m_startPending || (m_reading && m_reading->isReading());
}

void DocumentSearchIndex::readInBackground(Kind kind, ObjectContext &view, QObject &owner, std::function<void()> ready)
{
    m_kind = kind;
    m_view = &view;
    m_owner = &owner;
    m_ready = std::move(ready);
    if (!view.hasLoadedStore())
        return;
    if (!m_reading)
        m_reading = std::make_unique<BackgroundReading>(view.store(), QStringLiteral("Suchtexte"));
    m_changedDuringRead.clear();
    // Begun once this turn is over: a change of many documents that asks for the reading is told
    // before its save is written, and a reading begun at once could read the store without it.
    m_startPending = true;
    QMetaObject::invokeMethod(&owner, [this, alive = std::weak_ptr<void>(m_alive), number = ++m_startNumber] {
        if (!alive.expired() && number == m_startNumber)
            startReading();
    }, Qt::QueuedConnection);
}

void DocumentSearchIndex::startReading()
{
    m_startPending = false;
    if (!m_kind || !m_reading || !m_view)
        return;
    // Told of a change of many before its save, the documents still had the changes being saved;
    // those that have changes now hold them unsaved, and keep their texts.
    if (m_readSupersedes) {
        QList<const ManagedObject *> unsaved;
        QList<QUuid> ignored;
        touchedDocuments(m_view->insertedObjects(), unsaved, ignored);
        touchedDocuments(m_view->updatedObjects(), unsaved, ignored);
        for (const ManagedObject *document : std::as_const(unsaved)) {
            if (document && m_texts.contains(document->objectID()))
                m_newerThanRead.insert(document->objectID());
        }
    }
    m_reading->start<ReadTexts>(
        [kind = *m_kind, order = m_order, generation = m_orderGeneration](ObjectContext &reader) {
            ReadTexts read;
            read.texts = readFoldedTexts(kind, reader);
            // A document the store does not hold yet (unsaved) leaves the joining to the search.
            const bool complete = std::all_of(order.cbegin(), order.cend(),
                                              [&read](const ObjectID &id) { return read.texts.contains(id); });
            if (generation && complete) {
                read.starts.reserve(order.size() + 1);
                for (const ObjectID &id : order) {
                    read.starts.append(read.joined.size());
                    read.joined += read.texts.value(id);
                    read.joined += QLatin1Char('\n');
                }
                read.starts.append(read.joined.size());
                read.generation = generation;
            }
            return read;
        },
        [this](ReadTexts read) { adopt(std::move(read)); });
}

void DocumentSearchIndex::joinInOrder(const QList<const ManagedObject *> &documents, quint64 generation)
{
    m_order.clear();
    m_order.reserve(documents.size());
    for (const ManagedObject *document : documents)
        m_order.append(document->objectID());
    m_orderDocuments = documents;
    m_orderGeneration = generation;
}

void DocumentSearchIndex::adopt(ReadTexts read)
{
    QHash<ObjectID, QString> &texts = read.texts;
    // The joined texts hold for their list generation while nothing changed during the read.
    const bool joinedHolds = read.generation && m_changedDuringRead.isEmpty();
    // Texts made from the objects meanwhile are newer than the read ones. After a change of many
    // documents the texts kept till now are older than the read ones, but for those made from the
    // objects since and those of documents with unsaved changes, which no reading of the store brings.
    if (m_readSupersedes) {
        for (const ObjectID &newer : std::as_const(m_newerThanRead)) {
            if (const auto kept = m_texts.constFind(newer); kept != m_texts.cend())
                texts.insert(newer, *kept);
        }
    } else {
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            texts.insert(it.key(), it.value());
    }
    for (const ObjectID &changed : std::as_const(m_changedDuringRead))
        texts.remove(changed);
    m_texts = std::move(texts);
    m_changedDuringRead.clear();
    m_textsRead = true;
    m_joinedGeneration.reset();
    m_joinedDocuments.clear();
    m_changedSinceJoin.clear();
    if (joinedHolds) {
        m_joined = std::move(read.joined);
        m_starts = std::move(read.starts);
        m_outdatedRows.clear();
        m_joinedGeneration = read.generation;
        m_wordHits.clear();
        if (read.generation == m_orderGeneration && m_orderDocuments.size() + 1 == m_starts.size())
            m_joinedDocuments = m_orderDocuments;
    }
    // A reading that follows was asked for by a change of many after this one began: its texts are
    // to replace these too.
    if (std::exchange(m_readAgain, false) && m_kind && m_view && m_owner) {
        readInBackground(*m_kind, *m_view, *m_owner, std::move(m_ready));
        return;
    }
    m_readSupersedes = false;
    m_newerThanRead.clear();
    // Told once: a later reading of all texts, asked for by a change of many, is no new list for the
    // owner to take.
    if (const std::function<void()> ready = std::exchange(m_ready, {}))
        ready();
}

void DocumentSearchIndex::forget(const ManagedObject *document)
{
    if (!document)
        return;
    m_texts.remove(document->objectID());
    m_newerThanRead.remove(document->objectID());
    if (isReading())
        m_changedDuringRead.insert(document->objectID());
    m_changedSinceJoin.insert(document);
}

void DocumentSearchIndex::touchedDocuments(const QList<ManagedObject *> &objects,
                                           QList<const ManagedObject *> &documents, QList<QUuid> &sourceQuotes) const
{
    const bool invoices = *m_kind == Kind::invoices;
    for (const ManagedObject *object : objects) {
        if (invoices) {
            if (const auto *invoice = ManagedObject::as<Invoice>(object))
                documents.append(invoice);
            else if (const auto *line = ManagedObject::as<InvoiceLineItem>(object))
                documents.append(line->isDeleted() ? nullptr : line->invoice());
            else if (const auto *client = ManagedObject::as<Client>(object); client && !client->isDeleted())
                for (const Invoice *invoice : client->invoices())
                    documents.append(invoice);
            else if (const auto *quote = ManagedObject::as<Quote>(object))
                sourceQuotes.append(quote->id());
        } else {
            if (const auto *quote = ManagedObject::as<Quote>(object))
                documents.append(quote);
            else if (const auto *line = ManagedObject::as<QuoteLineItem>(object))
                documents.append(line->isDeleted() ? nullptr : line->quote());
            else if (const auto *client = ManagedObject::as<Client>(object); client && !client->isDeleted())
                for (const Quote *quote : client->quotes())
                    documents.append(quote);
        }
    }
}

void DocumentSearchIndex::forgetChanged(const ObjectChanges &changes)
{
    if (!m_kind)
        return;
    QList<const ManagedObject *> documents;
    QList<QUuid> sourceQuotes;
    for (const QList<ManagedObject *> *objects : {&changes.inserted, &changes.updated, &changes.deleted, &changes.refreshed})
        touchedDocuments(*objects, documents, sourceQuotes);
    if (documents.isEmpty() && sourceQuotes.isEmpty())
        return;
    // The joined texts are made again at the next search; only the changed documents' parts of
    // them when few changed.
    m_joinedGeneration.reset();
    if (documents.size() + sourceQuotes.size() > readAgainAbove && m_view && m_owner) {
        m_joinedDocuments.clear();
        m_wordHits.clear();
        if (!std::exchange(m_readSupersedes, true))
            m_newerThanRead.clear();
        // The texts read so far serve until the new ones arrive. A read under way is not waited
        // for here: the next one starts once it has arrived.
        if (isReading())
            m_readAgain = true;
        else
            readInBackground(*m_kind, *m_view, *m_owner, std::move(m_ready));
        return;
    }
    for (const ManagedObject *document : std::as_const(documents))
        forget(document);
    if (!sourceQuotes.isEmpty() && m_view) {
        FetchRequest request = Invoice::fetchRequest();
        QVariantList ids;
        for (const QUuid &id : std::as_const(sourceQuotes))
            ids.append(id);
        request.where(Predicate::in(QStringLiteral("sourceQuoteID"), ids));
        if (const Result<QList<Invoice *>> found = m_view->fetch<Invoice>(request)) {
            for (const Invoice *invoice : found.value())
                forget(invoice);
        }
    }
}

const QString &DocumentSearchIndex::documentText(const ManagedObject &document)
{
    auto found = m_texts.find(document.objectID());
    if (found == m_texts.end()) {
        found = m_texts.insert(document.objectID(), textFromObject(document));
        if (m_readSupersedes)
            m_newerThanRead.insert(document.objectID());
    }
    return *found;
}

QString DocumentSearchIndex::textFromObject(const ManagedObject &document) const
{
    // The fields the tables give, read from the document's own objects instead.
    QStringList fields;
    auto appendLine = [&fields](const QString &name, const std::optional<QString> &description) {
        if (!name.isEmpty())
            fields.append(name);
        if (description && !description->isEmpty())
            fields.append(*description);
    };
    if (const auto *invoice = ManagedObject::as<Invoice>(&document)) {
        fields.append(invoice->invoiceNumber());
        appendIfPresent(fields, invoice->customInvoiceNumber());
        fields.append(invoice->clientNameSnapshot());
        if (const Client *client = invoice->client())
            appendIfPresent(fields, client->customerNumber());
        appendIfPresent(fields, invoice->purchaseOrderReference());
        appendIfPresent(fields, invoice->contractReference());
        appendIfPresent(fields, invoice->quoteReference());
        appendIfPresent(fields, invoice->orderConfirmationReference());
        ObjectContext *context = invoice->managedObjectContext();
        if (const std::optional<QUuid> source = invoice->sourceQuoteID(); source && context) {
            if (const Quote *quote = Quote::fetch(*source, *context))
                fields.append(quote->quoteNumber());
        }
        for (const InvoiceLineItem *line : invoice->lineItems())
            appendLine(line->name(), line->itemDescription());
    } else if (const auto *quote = ManagedObject::as<Quote>(&document)) {
        fields.append(quote->quoteNumber());
        fields.append(quote->clientNameSnapshot());
        if (const Client *client = quote->client())
            appendIfPresent(fields, client->customerNumber());
        appendIfPresent(fields, quote->purchaseOrderReference());
        appendIfPresent(fields, quote->contractReference());
        appendIfPresent(fields, quote->orderConfirmationNumber());
        for (const QuoteLineItem *line : quote->lineItems())
            appendLine(line->name(), line->itemDescription());
    }
    return fields.join(QLatin1Char('\n')).toCaseFolded();
}

QHash<ObjectID, QString> DocumentSearchIndex::readFoldedTexts(Kind kind, ObjectContext &context)
{
    DocumentSearchIndex tables;
    tables.rebuild(kind, 0, context);
    FetchRequest request = kind == Kind::invoices ? Invoice::fetchRequest() : Quote::fetchRequest();
    request.where(Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
    request.returnsObjectsAsFaults = false;
    QHash<ObjectID, QString> texts;
    const Result<QList<ManagedObject *>> documents = context.fetch(request);
    if (!documents)
        return texts;
    texts.reserve(documents.value().size());
    for (const ManagedObject *document : documents.value()) {
        const QStringList fields = kind == Kind::invoices
            ? tables.invoiceSearchFields(*static_cast<const Invoice *>(document))
            : tables.quoteSearchFields(*static_cast<const Quote *>(document));
        texts.insert(document->objectID(), fields.join(QLatin1Char('\n')).toCaseFolded());
    }
    return texts;
}

void DocumentSearchIndex::rebuild(Kind kind, int revision, ObjectContext &context)
{
    if (m_preparedRevision == revision)
        return;
    m_preparedRevision = revision;
    m_foldedTexts.clear();
    m_joinedGeneration.reset();
    m_joinedDocuments.clear();
    m_wordHits.clear();
    if (kind == Kind::quotes) {
        m_lineTexts = fetchLineTexts(context, QuoteLineItem::entityDescription(), QStringLiteral("quote"));
        m_quoteNumbers.clear();
        m_customerNumbers = fetchCustomerNumbers(context, Quote::entityDescription());
    } else {
        m_lineTexts = fetchLineTexts(context, InvoiceLineItem::entityDescription(), QStringLiteral("invoice"));
        m_quoteNumbers = fetchQuoteNumbers(context);
        m_customerNumbers = fetchCustomerNumbers(context, Invoice::entityDescription());
    }
}

void DocumentSearchIndex::reset()
{
    m_preparedRevision.reset();
    m_foldedTexts = {};
    m_joined = QString();
    m_starts = {};
    m_outdatedRows.clear();
    m_joinedGeneration.reset();
    m_joinedDocuments.clear();
    m_wordHits.clear();
    m_lineTexts = {};
    m_customerNumbers = {};
    m_quoteNumbers = {};
}

std::optional<QString> DocumentSearchIndex::customerNumber(const Client *client) const
{
    if (!client)
        return std::nullopt;
    const auto found = m_customerNumbers.constFind(client->objectID());
    return found == m_customerNumbers.cend() ? std::nullopt : std::optional<QString>(*found);
}

QStringList DocumentSearchIndex::invoiceSearchFields(const Invoice &invoice) const
{
    QStringList fields;
    fields.reserve(10);
    fields.append(invoice.invoiceNumber());
    appendIfPresent(fields, invoice.customInvoiceNumber());
    fields.append(invoice.clientNameSnapshot());
    appendIfPresent(fields, customerNumber(invoice.client()));
    appendIfPresent(fields, invoice.purchaseOrderReference());
    appendIfPresent(fields, invoice.contractReference());
    appendIfPresent(fields, invoice.quoteReference());
    appendIfPresent(fields, invoice.orderConfirmationReference());
    if (const std::optional<QUuid> source = invoice.sourceQuoteID()) {
        const auto found = m_quoteNumbers.constFind(*source);
        if (found != m_quoteNumbers.cend())
            fields.append(*found);
    }
    const auto lines = m_lineTexts.constFind(invoice.objectID());
    if (lines != m_lineTexts.cend())
        fields.append(*lines);
    return fields;
}

QStringList DocumentSearchIndex::quoteSearchFields(const Quote &quote) const
{
    QStringList fields;
    fields.reserve(7);
    fields.append(quote.quoteNumber());
    fields.append(quote.clientNameSnapshot());
    appendIfPresent(fields, customerNumber(quote.client()));
    appendIfPresent(fields, quote.purchaseOrderReference());
    appendIfPresent(fields, quote.contractReference());
    appendIfPresent(fields, quote.orderConfirmationNumber());
    const auto lines = m_lineTexts.constFind(quote.objectID());
    if (lines != m_lineTexts.cend())
        fields.append(*lines);
    return fields;
}

bool DocumentSearchIndex::matches(const QStringList &fields, const DocumentSearchQuery &query, double grossTotal)
{
    if (query.amount && query.amount->matches(grossTotal))
        return true;
    const bool severalWords = query.words.size() > 1;
    for (const QString &word : query.words) {
        if (severalWords) {
            if (const std::optional<SearchAmount> amount = SearchAmount::parse(word); amount && amount->matches(grossTotal))
                continue;
        }
        const bool found = std::any_of(fields.cbegin(), fields.cend(),
                                       [&word](const QString &field) { return field.contains(word, Qt::CaseInsensitive); });
        if (!found)
            return false;
    }
    return true;
}

bool DocumentSearchIndex::matchesFolded(const QString &foldedText, const DocumentSearchQuery &query, double grossTotal)
{
    if (query.amount && query.amount->matches(grossTotal))
        return true;
    for (qsizetype i = 0; i < query.foldedWords.size(); ++i) {
        const std::optional<SearchAmount> &amount = query.wordAmounts.value(i);
        if (amount && amount->matches(grossTotal))
            continue;
        if (!foldedText.contains(query.foldedWords.at(i)))
            return false;
    }
    return true;
}

const QString &DocumentSearchIndex::foldedInvoiceText(const Invoice &invoice)
{
    auto found = m_foldedTexts.find(&invoice);
    if (found == m_foldedTexts.end())
        found = m_foldedTexts.insert(&invoice, invoiceSearchFields(invoice).join(QLatin1Char('\n')).toCaseFolded());
    return *found;
}

const QString &DocumentSearchIndex::foldedQuoteText(const Quote &quote)
{
    auto found = m_foldedTexts.find(&quote);
    if (found == m_foldedTexts.end())
        found = m_foldedTexts.insert(&quote, quoteSearchFields(quote).join(QLatin1Char('\n')).toCaseFolded());
    return *found;
}

QList<bool> DocumentSearchIndex::matchAll(const QList<const ManagedObject *> &documents, const QList<double> &grossTotals,
                                          const DocumentSearchQuery &query, quint64 generation)
{
    const qsizetype count = documents.size();
    if (!rejoin(documents, generation)) {
        readMissingTogether(documents);
        m_joined.clear();
        m_starts.clear();
        m_starts.reserve(count + 1);
        m_joinedDocuments = documents;
        for (const ManagedObject *document : documents) {
            m_starts.append(m_joined.size());
            m_joined += documentText(*document);
            // Words hold no line break, so no match runs from one document into the next.
            m_joined += QLatin1Char('\n');
        }
        m_starts.append(m_joined.size());
        m_outdatedRows.clear();
        m_wordHits.clear();
        m_changedSinceJoin.clear();
        m_joinedGeneration = generation;
    }
    QList<bool> matched(count, true);
    qsizetype remaining = count;
    // Words whose texts are known first: they narrow the rows the other words are looked for in.
    QList<qsizetype> order;
    for (qsizetype word = 0; word < query.foldedWords.size(); ++word) {
        if (m_wordHits.contains(query.foldedWords.at(word)))
            order.prepend(word);
        else
            order.append(word);
    }
    for (const qsizetype word : std::as_const(order)) {
        const QString &needle = query.foldedWords.at(word);
        const std::optional<SearchAmount> &amount = query.wordAmounts.value(word);
        const auto drop = [&](qsizetype row) {
            if (amount && amount->matches(grossTotals.at(row)))
                return;
            matched[row] = false;
            --remaining;
        };
        if (!m_wordHits.contains(needle) && remaining * 8 < count) {
            // Few rows are left: the word is looked for in their texts alone.
            for (qsizetype row = 0; row < count; ++row) {
                if (matched.at(row) && !rowText(row).contains(needle))
                    drop(row);
            }
            continue;
        }
        const QList<bool> &hits = wordHits(needle);
        for (qsizetype row = 0; row < count; ++row) {
            if (matched.at(row) && !hits.at(row))
                drop(row);
        }
    }
    if (query.amount) {
        for (qsizetype row = 0; row < count; ++row) {
            if (!matched.at(row) && query.amount->matches(grossTotals.at(row)))
                matched[row] = true;
        }
    }
    return matched;
}

void DocumentSearchIndex::readMissingTogether(const QList<const ManagedObject *> &documents) const
{
    // A search typed before the texts were read, into the newest documents a list shows meanwhile,
    // makes their texts from the documents: their lines and clients are read for all of them in a
    // few statements, not in two for each document. Once the texts are read, only the few changed
    // since are missing, and the documents are not gone through again for them.
    if (m_textsRead)
        return;
    QList<ManagedObject *> missing;
    for (const ManagedObject *document : documents) {
        if (!m_texts.contains(document->objectID()))
            missing.append(const_cast<ManagedObject *>(document));
    }
    if (missing.size() < 2)
        return;
    ObjectContext *context = missing.first()->managedObjectContext();
    if (!context)
        return;
    (void)context->prefetchRelationship(missing, QStringLiteral("lineItems"));
    (void)context->prefetchRelationship(missing, QStringLiteral("client"));
}

bool DocumentSearchIndex::rejoin(const QList<const ManagedObject *> &documents, quint64 generation)
{
    if (m_joinedGeneration == generation && m_starts.size() == documents.size() + 1)
        return true;
    if (!rejoinChanged(documents))
        return false;
    m_changedSinceJoin.clear();
    m_joinedGeneration = generation;
    return true;
}

bool DocumentSearchIndex::rejoinChanged(const QList<const ManagedObject *> &documents)
{
    const qsizetype count = documents.size();
    if (m_joinedDocuments.size() != count || m_starts.size() != count + 1)
        return false;
    if (documents != m_joinedDocuments)
        return false;
    QList<qsizetype> changed;
    if (!m_changedSinceJoin.isEmpty()) {
        for (qsizetype row = 0; row < count; ++row) {
            if (m_changedSinceJoin.contains(documents.at(row)))
                changed.append(row);
        }
    }
    if (changed.isEmpty())
        return true;
    if (m_outdatedRows.size() + changed.size() > maxOutdatedRows)
        return false;
    // The same documents in the same order: each changed text is written where its old one stood,
    // the room left filled with line breaks, which no word holds. A text longer than its room
    // leaves its room blank and is read from the document, until so many are that joining all
    // again is cheaper. Nothing else of the joined texts moves.
    QChar* joined = m_joined.data();
    for (const qsizetype row : std::as_const(changed)) {
        const QString& text = documentText(*documents.at(row));
        const qsizetype room = m_starts.at(row + 1) - m_starts.at(row);
        QChar* place = joined + m_starts.at(row);
        const bool fits = text.size() < room;
        if (fits)
            std::copy(text.cbegin(), text.cend(), place);
        std::fill(place + (fits ? text.size() : 0), place + room, QLatin1Char('\n'));
        if (fits)
            m_outdatedRows.remove(row);
        else
            m_outdatedRows.insert(row);
    }
    // The words looked for lately are looked for again in the changed texts alone.
    for (auto it = m_wordHits.begin(); it != m_wordHits.end(); ++it) {
        for (const qsizetype row : std::as_const(changed))
            (*it)[row] = rowText(row).contains(it.key());
    }
    return true;
}

QStringView DocumentSearchIndex::rowText(qsizetype row)
{
    if (!m_outdatedRows.isEmpty() && m_outdatedRows.contains(row))
        return documentText(*m_joinedDocuments.at(row));
    return joinedText(row);
}

QStringView DocumentSearchIndex::joinedText(qsizetype row) const
{
    return QStringView(m_joined).mid(m_starts.at(row), m_starts.at(row + 1) - m_starts.at(row));
}

const QList<bool> &DocumentSearchIndex::wordHits(const QString &word)
{
    auto known = m_wordHits.constFind(word);
    if (known != m_wordHits.constEnd())
        return *known;
    const qsizetype count = m_starts.size() - 1;
    QList<bool> hits(count, false);
    // Only the texts holding a known part of the word can hold the word.
    const QList<bool> *within = nullptr;
    qsizetype withinLength = 0;
    for (auto it = m_wordHits.cbegin(); it != m_wordHits.cend(); ++it) {
        if (it.key().size() > withinLength && word.contains(it.key())) {
            within = &it.value();
            withinLength = it.key().size();
        }
    }
    if (word.isEmpty()) {
        hits.fill(true);
    } else if (within) {
        for (qsizetype row = 0; row < count; ++row)
            hits[row] = within->at(row) && rowText(row).contains(word);
    } else {
        // One pass over all texts; the hits come in order, so the text of each is found by walking on.
        qsizetype position = 0;
        qsizetype row = 0;
        while ((position = m_joined.indexOf(word, position)) >= 0) {
            while (m_starts.at(row + 1) <= position)
                ++row;
            hits[row] = true;
            position = m_starts.at(row + 1);
        }
        for (const qsizetype outdated : std::as_const(m_outdatedRows))
            hits[outdated] = rowText(outdated).contains(word);
    }
    // The words of a few searches are kept; a long session of typing starts afresh now and then.
    if (m_wordHits.size() >= 64)
        m_wordHits.clear();
    return *m_wordHits.insert(word, std::move(hits));
}

QHash<ObjectID, QString> DocumentSearchIndex::fetchLineTexts(ObjectContext &context, const EntityDescription &entity,
                                                             const QString &parentKey)
{
    QHash<ObjectID, QString> table;
    FetchRequest request(entity);
    request.where(Predicate::notEqual(parentKey, QVariant()));
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("name")),
                                 FetchExpression::property(QStringLiteral("itemDescription")),
                                 FetchExpression::property(parentKey)};
    // Row by row into the table: the lines of ten years held as rows first took more memory than
    // the whole list.
    const Status read = context.fetchValues(request, [&table](const QVariantList &row) {
        const QVariant &parent = row.at(2);
        if (parent.metaType() != QMetaType::fromType<ObjectID>())
            return;
        const QString name = row.at(0).toString();
        const QString description = row.at(1).toString();
        if (name.isEmpty() && description.isEmpty())
            return;
        QString &entry = table[parent.value<ObjectID>()];
        if (!name.isEmpty())
            entry += QLatin1Char('\n') + name;
        if (!description.isEmpty())
            entry += QLatin1Char('\n') + description;
    });
    if (!read)
        return {};
    return table;
}

QHash<QUuid, QString> DocumentSearchIndex::fetchQuoteNumbers(ObjectContext &context)
{
    QHash<QUuid, QString> table;
    FetchRequest request(Quote::entityDescription());
    request.where(Predicate::all({Predicate::notEqual(QStringLiteral("quoteNumber"), QVariant()),
                                  Predicate::notEqual(QStringLiteral("quoteNumber"), QString())}));
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("id")),
                                 FetchExpression::property(QStringLiteral("quoteNumber"))};
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows)
        return table;
    for (const QVariantMap &row : rows.value()) {
        const QVariant id = row.value(QStringLiteral("id"));
        const QVariant number = row.value(QStringLiteral("quoteNumber"));
        if (id.metaType() == QMetaType::fromType<QUuid>() && number.metaType() == QMetaType::fromType<QString>())
            table.insert(id.toUuid(), number.toString());
    }
    return table;
}

QHash<ObjectID, QString> DocumentSearchIndex::fetchCustomerNumbers(ObjectContext &context,
                                                                   const EntityDescription &documentEntity)
{
    // Read through the documents' client link, which carries the client's identity as a column.
    QHash<ObjectID, QString> table;
    FetchRequest request(documentEntity);
    request.where(Predicate::notEqual(QStringLiteral("client"), QVariant()));
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("client")),
                                 FetchExpression::property(QStringLiteral("client.customerNumber"))};
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows)
        return table;
    for (const QVariantMap &row : rows.value()) {
        const QVariant client = row.value(QStringLiteral("client"));
        const QString number = row.value(QStringLiteral("client.customerNumber")).toString();
        if (client.metaType() == QMetaType::fromType<ObjectID>() && !number.isEmpty())
            table.insert(client.value<ObjectID>(), number);
    }
    return table;
}
