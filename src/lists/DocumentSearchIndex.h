// The search texts of one list: the folded text of every document, read from the store on a thread
// of its own when the list opens and kept up to date from the changes of the list's context; the
// tables they are made of (line texts per document, customer numbers per client and quote numbers
// per quote id, read as plain columns); and the match of one document's search fields against a query.
#pragma once

#include "lists/DocumentSearchQuery.h"
#include "store/ObjectID.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class BackgroundReading;
class Client;
class EntityDescription;
class Invoice;
class ManagedObject;
class ObjectContext;
class QObject;
class Quote;
struct ObjectChanges;

class DocumentSearchIndex
{
public:
    enum class Kind { invoices, quotes };

    static std::optional<DocumentSearchQuery> query(const QString &searchText)
    {
        return DocumentSearchQuery::parse(searchText);
    }

    DocumentSearchIndex();
    ~DocumentSearchIndex();
    DocumentSearchIndex(const DocumentSearchIndex &) = delete;
    DocumentSearchIndex &operator=(const DocumentSearchIndex &) = delete;

    // ---- Texts kept for the list's lifetime -------------------------------------------------
    // Reads the folded text of every live document of the kind from the store on a context of its
    // own thread; `owner`, which holds this index, takes them on its own thread and then calls
    // `ready`. Until they arrive a search reads the texts from the documents themselves.
    void readInBackground(Kind kind, ObjectContext &view, QObject &owner, std::function<void()> ready = {});
    // The list's documents in their order: a read joins their texts as `matchAll` does, so that
    // the first search over this list generation finds them joined already.
    void joinInOrder(const QList<const ManagedObject *> &documents, quint64 generation);
    bool isReading() const;
    bool hasReadTexts() const { return m_textsRead; }
    // The documents a change touched (themselves, their lines, their client, an invoice's source
    // quote) have their texts read again from the objects when next searched; a change of very
    // many (a refresh of everything) reads all of them again in the background.
    void forgetChanged(const ObjectChanges &changes);
    // The folded text a document is searched in, from the texts read or else from the document.
    const QString &documentText(const ManagedObject &document);
    // The texts of all documents of the kind, made on the calling context's thread.
    static QHash<ObjectID, QString> readFoldedTexts(Kind kind, ObjectContext &context);

    // ---- Tables ------------------------------------------------------------------------------
    // Reads the tables unless they were read for this revision already. A failed fetch leaves its
    // table empty: documents are then still found by their own texts.
    void rebuild(Kind kind, int revision, ObjectContext &context);
    // Drops the tables; the next search reads them again.
    void reset();
    std::optional<int> preparedRevision() const { return m_preparedRevision; }

    // The texts a document is searched in; absent texts are left out.
    QStringList invoiceSearchFields(const Invoice &invoice) const;
    QStringList quoteSearchFields(const Quote &quote) const;
    std::optional<QString> customerNumber(const Client *client) const;

    // An amount query equal to the gross total matches; otherwise every word must be contained in a
    // field ignoring case (accents count), or, among several words, equal the total as an amount.
    static bool matches(const QStringList &fields, const DocumentSearchQuery &query, double grossTotal);
    // The same over the fields joined by line breaks and case-folded: a word holds no white space,
    // so it is contained in the joined text exactly when it is contained in one field.
    static bool matchesFolded(const QString &foldedText, const DocumentSearchQuery &query, double grossTotal);
    // The folded joined fields of a document, made once per preparation of the tables.
    const QString &foldedInvoiceText(const Invoice &invoice);
    const QString &foldedQuoteText(const Quote &quote);

    // Which of the documents match, in their order: their folded texts are joined into one text once
    // per preparation and list generation, and each word is looked for in one pass over it, or
    // only in the texts that can still match.
    // `generation` names the list of documents; a new list joins its texts again.
    QList<bool> matchAll(const QList<const ManagedObject *> &documents, const QList<double> &grossTotals,
                         const DocumentSearchQuery &query, quint64 generation);
    // Writes the texts of the documents changed since the texts were joined into them, when the
    // documents are the same in the same order, so that the next search finds them joined; a list
    // to join anew is left to that search. True when the joined texts hold for the generation.
    bool rejoin(const QList<const ManagedObject *> &documents, quint64 generation);

    // The table builders.
    static QHash<ObjectID, QString> fetchLineTexts(ObjectContext &context, const EntityDescription &lineEntity,
                                                   const QString &parentKey);
    static QHash<QUuid, QString> fetchQuoteNumbers(ObjectContext &context);
    // Customer numbers of the clients the documents of the entity name.
    static QHash<ObjectID, QString> fetchCustomerNumbers(ObjectContext &context, const EntityDescription &documentEntity);

    const QHash<ObjectID, QString> &lineTexts() const { return m_lineTexts; }
    const QHash<ObjectID, QString> &customerNumbers() const { return m_customerNumbers; }
    const QHash<QUuid, QString> &quoteNumbers() const { return m_quoteNumbers; }

private:
    struct ReadTexts
    {
        QHash<ObjectID, QString> texts;
        QString joined;
        QList<qsizetype> starts;
        std::optional<quint64> generation;
    };
    void startReading();
    void adopt(ReadTexts read);
    // Makes the joined texts of the same documents in the same order again from the old ones and
    // the texts of the documents changed since; false when the documents are not the same.
    bool rejoinChanged(const QList<const ManagedObject *> &documents);
    // Before the texts are read: reads the lines and clients of the documents whose texts are not
    // known yet, all at once.
    void readMissingTogether(const QList<const ManagedObject *> &documents) const;
    // The joined text of the document at the row, with its line break.
    QStringView joinedText(qsizetype row) const;
    // The text the row is searched in: its joined text, or the document's own while its room in
    // the joined texts is too small for it.
    QStringView rowText(qsizetype row);
    // Which joined texts hold the word, worked out once per joined list.
    const QList<bool> &wordHits(const QString &word);
    void forget(const ManagedObject *document);
    // The documents of the index's kind the objects are or belong to (their lines', their clients'),
    // and the identifiers of the quotes among them, whose invoices name them as their source.
    void touchedDocuments(const QList<ManagedObject *> &objects, QList<const ManagedObject *> &documents,
                          QList<QUuid> &sourceQuotes) const;
    QString textFromObject(const ManagedObject &document) const;

    std::optional<Kind> m_kind;
    ObjectContext *m_view = nullptr;
    QObject *m_owner = nullptr;
    std::function<void()> m_ready;
    std::unique_ptr<BackgroundReading> m_reading;
    // A reading asked for and begun at the next turn, the latest of those asked for.
    bool m_startPending = false;
    quint64 m_startNumber = 0;
    std::shared_ptr<void> m_alive = std::make_shared<char>();
    bool m_readAgain = false;
    QList<ObjectID> m_order;
    QList<const ManagedObject *> m_orderDocuments;
    std::optional<quint64> m_orderGeneration;
    bool m_textsRead = false;
    QHash<ObjectID, QString> m_texts;
    // Documents that changed while a read was under way: the read's texts of them are stale.
    QSet<ObjectID> m_changedDuringRead;
    // A change of many asked for the reading under way: its texts replace those kept, but for the
    // documents named here, whose kept texts were made from their objects since or hold unsaved
    // changes.
    bool m_readSupersedes = false;
    QSet<ObjectID> m_newerThanRead;
    QHash<ObjectID, QString> m_lineTexts;
    QHash<ObjectID, QString> m_customerNumbers;
    QHash<QUuid, QString> m_quoteNumbers;
    std::optional<int> m_preparedRevision;
    QHash<const void *, QString> m_foldedTexts;
    QString m_joined;
    QList<qsizetype> m_starts;
    std::optional<quint64> m_joinedGeneration;
    // Which joined texts hold each word searched lately. Typing on looks for a word only in the
    // texts that held its known part, and the other words of a search are not looked for again.
    QHash<QString, QList<bool>> m_wordHits;
    // The documents of the joined texts in their order, and those changed since they were joined.
    QList<const ManagedObject *> m_joinedDocuments;
    QSet<const ManagedObject *> m_changedSinceJoin;
    // Rows whose text outgrew its room in the joined texts since they were joined.
    QSet<qsizetype> m_outdatedRows;
    static constexpr qsizetype maxOutdatedRows = 256;
};
