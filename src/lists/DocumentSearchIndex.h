// The search tables of one list: line texts per document, customer numbers per client and quote
// numbers per quote id, read as plain columns once per list revision while a search is typed; and
// the match of one document's search fields against a query.
#pragma once

#include "lists/DocumentSearchQuery.h"
#include "store/ObjectID.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class Client;
class EntityDescription;
class Invoice;
class ManagedObject;
class ObjectContext;
class Quote;

class DocumentSearchIndex
{
public:
    enum class Kind { invoices, quotes };

    static std::optional<DocumentSearchQuery> query(const QString &searchText)
    {
        return DocumentSearchQuery::parse(searchText);
    }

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
    // per preparation and list generation, and each word is looked for in one pass over it.
    // `generation` names the list of documents; a new list joins its texts again.
    QList<bool> matchAll(const QList<const ManagedObject *> &documents, const QList<double> &grossTotals,
                         const DocumentSearchQuery &query, quint64 generation);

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
    QHash<ObjectID, QString> m_lineTexts;
    QHash<ObjectID, QString> m_customerNumbers;
    QHash<QUuid, QString> m_quoteNumbers;
    std::optional<int> m_preparedRevision;
    QHash<const void *, QString> m_foldedTexts;
    QString m_joined;
    QList<qsizetype> m_starts;
    std::optional<quint64> m_joinedGeneration;
    // The last search over the joined texts: typing on narrows its matches instead of scanning again.
    QStringList m_lastWords;
    QList<bool> m_lastMatched;
};
